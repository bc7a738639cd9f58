/*
 * Edits the default observation zones one type at a time, together with the pens the map page
 * draws zones and task with. ShowZone turns the zone of m_shownType into field texts and remembers
 * them in m_shown; StoreZone compares the fields with those texts and writes back only what was
 * changed. Choosing another type stores the shown zone first, and a refused field puts the old
 * type back. Store runs the same check before it touches the page's pens, so a bad zone field
 * stops the whole page from being stored.
 */
#include "settings/task/PageTask.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "app/ui/ComboTable.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/buttons/ThicknessPicker.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "settings/common/FillRows.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"

using pageform::Kind;

namespace {

// Used both to register the forms and to construct the page, so the two cannot drift apart.
constexpr pageform::Templates kPageTaskTemplates{213, 10046, 11046};
constexpr int kPageTaskType = 1026;
constexpr int kLineOnly = 1169;
constexpr int kDirection = 1170;
constexpr int kA12 = 1175;
constexpr int kR1 = 1172;
constexpr int kA1 = 1173;
constexpr int kR2 = 1174;
constexpr int kA2 = 1171;
constexpr int kA12Label = 1143;
constexpr int kA1Label = 1140;
constexpr int kR2Label = 1141;
constexpr int kA2Label = 1142;
constexpr int kZoneColour = 1168;
constexpr int kZoneWidth = 1176;
constexpr int kPageTaskFill = 1027;
constexpr int kShowTask = 1075;
constexpr int kTaskColour = 1084;
constexpr int kTaskWidth = 1085;
constexpr uint32_t kPageTaskTaskDisplay = 0x80000;
constexpr double kDegree = 3.14159265358979323846 / 180;
constexpr int32_t kNoZoneValue = -16384;
// Taken off each of red, green and blue for the darker companion of the zone pen.
constexpr int kDarker = 64;

const pageform::Row kPageTaskRows[] = {
    {Kind::kDropList, kPageTaskType, L"Type"},
    {Kind::kCheck, kLineOnly, L"Line only"},
    {Kind::kDropList, kDirection, L"Direction"},
    {Kind::kEdit, kA12, L"Angle12", kA12Label},
    {Kind::kEdit, kR1, L"Radius1"},
    {Kind::kComboEdit, kA1, L"Angle1", kA1Label},
    {Kind::kEdit, kR2, L"Radius2", kR2Label},
    {Kind::kComboEdit, kA2, L"Angle2", kA2Label},
    {Kind::kPickerPair, kZoneColour, L"Zone color, width", -1, kZoneWidth},
    {Kind::kDropList, kPageTaskFill, L"Zone fill"},
    {Kind::kLabelCheck, kShowTask, L"Task", -1, 0, nullptr, L"Show"},
    {Kind::kPickerPair, kTaskColour, L"Task color, width", -1, kTaskWidth},
};

// Item data: the zone default each row edits.
const ComboTableRow kPageTaskTypes[] = {{kZoneStart, 45197, L"Start", 0}, {kZonePoint, 45198, L"Point", 1},
                                {kZoneFinish, 45199, L"Finish", 2}, {-1, 0, nullptr, 0}};
// Item data: the zone's direction style.
const ComboTableRow kDirections[] = {{0, 45119, L"Fixed", 0},    {1, 45120, L"Symmetric", 1}, {2, 45121, L"Next", 2},
                                     {3, 45122, L"Previous", 3}, {4, 45123, L"Start", 4},     {-1, 0, nullptr, 0}};

// These two texts tell the user what a refused field accepts, so they must follow the parsing in
// StoreZone.
const wchar_t* const kAngle = L"an angle in degrees";
const wchar_t* const kRadius = L"a distance, with km, nm, mi, m or ft or in the page's unit";

CComboBox* Combo(CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); }

bool OnlyDashes(const std::wstring& text) {
  return !text.empty() && text.find_first_not_of(L'-') == std::wstring::npos;
}

plat::COLORREF Darker(plat::COLORREF c) {
  // Stops at 0, because a negative value would wrap in the cast: 30 - 64 = -34 would become a
  // bright 222.
  const auto down = [](int v) { return std::max(0, v - kDarker); };
  return plat::RGB(static_cast<uint8_t>(down(plat::GetRValue(c))), static_cast<uint8_t>(down(plat::GetGValue(c))),
                   static_cast<uint8_t>(down(plat::GetBValue(c))));
}

CZoneDefaults Zone(const CSettings& settings, int type) {
  // Returns a copy made under the lock, so callers can work on it without holding the lock.
  auto lock = settings.ReadLock();
  return settings.zones[type];
}

}  // namespace

std::wstring FormatZoneDegrees(double radians, int decimals) {
  // The value is rounded to the decimals asked for: 1 radian is "57.3°" with one decimal and "57°"
  // with none.
  wchar_t text[32];
  std::swprintf(text, 32, L"%.*f\u00b0", decimals, radians / kDegree);
  return text;
}

bool ParseZoneDegrees(std::wstring text, double& radians) {
  TrimString(text);
  // One degree sign at the end is dropped, so "45" and "45°" both give about 0.7854 radians.
  if (!text.empty() && text.back() == L'\u00b0') text.pop_back();
  if (text.empty() || OnlyDashes(text)) return false;
  bool bad = false;
  const double degrees = ParseDoublePlain(text, 0, &bad);
  // Both ends, 0 and 360, are accepted. On any refusal radians keeps its old value, which lets
  // callers pass a field of the zone directly.
  if (bad || degrees < 0 || degrees > 360) return false;
  radians = degrees * kDegree;
  return true;
}

void RegisterTaskTemplates() { pageform::RegisterPage(kPageTaskTemplates, L"Task", kPageTaskRows); }

CPageTask::CPageTask(CSettings& settings, CUnitConverter& units)
    : CSettingsPage(settings, kPageTaskTemplates.portrait, kPageTaskTemplates.landscape, kPageTaskTemplates.tall, 29006, L"Task"),
      m_units(units),
      m_zoneColour(std::make_unique<CColourPicker>()),
      m_taskColour(std::make_unique<CColourPicker>()),
      m_zoneWidth(std::make_unique<CThicknessPicker>()),
      m_taskWidth(std::make_unique<CThicknessPicker>()) {}

// Defined here, where the picker classes are complete, as the unique_ptr members need for
// deletion.
CPageTask::~CPageTask() = default;

BEGIN_MESSAGE_MAP(CPageTask, CSettingsPage)
  ON_CBN_SELCHANGE(kPageTaskType, OnTypeChanged)
  ON_CBN_SELCHANGE(kDirection, OnDirectionChanged)
  ON_BN_CLICKED(kLineOnly, OnLineOnly)
END_MESSAGE_MAP()

void CPageTask::DoDataExchange(CDataExchange* dx) {
  // The colour and thickness pickers are not exchanged here; Store asks them directly.
  DDX_CBIndex(dx, kPageTaskType, m_typeIndex);
  DDX_Check(dx, kLineOnly, m_lineOnly);
  DDX_CBIndex(dx, kDirection, m_directionIndex);
  DDX_Text(dx, kA12, m_a12);
  DDX_Text(dx, kR1, m_r1);
  DDX_Text(dx, kA1, m_a1);
  DDX_Text(dx, kR2, m_r2);
  DDX_Text(dx, kA2, m_a2);
  DDX_CBIndex(dx, kPageTaskFill, m_fillIndex);
  DDX_Check(dx, kShowTask, m_showTask);
}

bool CPageTask::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  GetCurrentSettingsPageObject(m_page);
  int unused = -1;
  if (CComboBox* types = Combo(*this, kPageTaskType)) FillComboFromTable(kPageTaskTypes, *types, L"Start", &m_typeIndex, true);
  if (CComboBox* directions = Combo(*this, kDirection)) FillComboFromTable(kDirections, *directions, nullptr, &unused, true);
  // These are only suggestions for the two editable lists; any angle from 0 to 360 can be typed.
  for (int id : {kA1, kA2}) {
    CComboBox* angles = Combo(*this, id);
    if (!angles) continue;
    angles->ResetContent();
    for (double a : {180.0, 90.0, 45.0}) angles->AddString(FormatZoneDegrees(a * kDegree, 0));
    // Needs one decimal, or the half degree would be lost from the text.
    angles->AddString(FormatZoneDegrees(22.5 * kDegree, 1));
  }
  // The pickers are attached even without a map page; they then just get no starting colour or
  // width.
  const auto pick = [this](CColourPicker& colour, CThicknessPicker& width, int colourId, int widthId, TaskPen pen) {
    colour.SubclassDlgItem(colourId, this);
    colour.SetSelectionMode(CColourPicker::kPickBackground);
    width.SubclassDlgItem(widthId, this);
    width.SetRange(1, 8);
    if (!m_page) return;
    colour.SetColour(m_page->taskPens[pen].GetPenColor());
    width.SetThickness(m_page->taskPens[pen].GetPenWidth());
  };
  pick(*m_zoneColour, *m_zoneWidth, kZoneColour, kZoneWidth, kOzFill);
  pick(*m_taskColour, *m_taskWidth, kTaskColour, kTaskWidth, kTaskColor);
  m_showTask = m_page && m_page->showTask ? 1 : 0;
  if (CComboBox* fill = Combo(*this, kPageTaskFill))
    FillComboNearestValue(kFillRows, *fill, m_page ? m_page->taskPens[kOzFill].GetFillAlpha() : 255, &m_fillIndex, true);
  // ShowZone sends every exchanged member to the controls, so the type, fill and task values above
  // must be set before it runs.
  m_shownType = kZoneStart;
  ShowZone();
  return true;
}

void CPageTask::ShowZone() {
  const CZoneDefaults zone = Zone(m_settings, m_shownType);
  // The list position is used directly as an index into kDirections, so the list and the table
  // must keep the same order.
  m_directionIndex = FindTableIndexById(kDirections, zone.style);  // none for a style not set
  m_a12 = FormatZoneDegrees(zone.a12, 1);
  m_a1 = FormatZoneDegrees(zone.a1, 0);
  m_a2 = FormatZoneDegrees(zone.a2, 0);
  m_units.FormatDistanceAuto(m_r1, zone.r1, true);
  m_units.FormatDistanceAuto(m_r2, zone.r2, true);
  m_lineOnly = zone.lineOnly ? 1 : 0;
  // Same order as the fields of m_shown, with both radii last. Taken before the user can type, so
  // a later difference means an edit.
  m_shown = {m_a12, m_a1, m_a2, m_r1, m_r2};
  UpdateData(false);
  EnableFields();
}

void CPageTask::EnableFields() {
  // The index can be -1, so it is tested before the table is read. Angle12 can be edited only with
  // the direction "Fixed".
  const bool fixed = m_directionIndex >= 0 && kDirections[m_directionIndex].id == 0;
  for (int id : {kA12, kA12Label})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(fixed);
  // With "Line only" the second radius and both angles are greyed out; Radius1 stays open because
  // it is still needed.
  for (int id : {kA1, kA2, kR2, kA1Label, kA2Label, kR2Label})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_lineOnly == 0);
}

void CPageTask::OnDirectionChanged() {
  // EnableFields looks at the members and not at the controls, so the new choice has to be fetched
  // first.
  UpdateData(true);
  EnableFields();
}

void CPageTask::OnLineOnly() {
  UpdateData(true);
  EnableFields();
}

bool CPageTask::StoreZone() {
  // Starts from the whole stored zone, so whatever this page does not show is kept.
  CZoneDefaults zone = Zone(m_settings, m_shownType);
  if (m_directionIndex >= 0 && GetDlgItem(kDirection) && GetDlgItem(kDirection)->IsWindowEnabled())
    zone.style = kDirections[m_directionIndex].id;
  // A field left as it was shown keeps its value: the shown text is rounded.
  const auto angle = [](const std::wstring& text, const std::wstring& shown, double& value) {
    // Parsing a rounded text would shift the value: 1 radian shows as "57°", which reads back as
    // about 0.9948.
    return text == shown || ParseZoneDegrees(text, value);
  };
  const double factor = m_units.Quantity(EQuantity::Distance).factor;
  // A number without a unit is taken in the page's distance unit. The limit is tested before
  // rounding to whole metres, so with a least of 1 an entry of 0.6 m is refused and not rounded
  // up.
  const auto radius = [&](const std::wstring& text, const std::wstring& shown, int32_t& value, double least) {
    if (text == shown) return true;
    bool bad = false;
    const double metres = m_units.ParseDistance(text, factor, &bad);
    if (bad || !StartsWithNumber(text) || metres < least) return false;
    value = static_cast<int32_t>(std::lround(metres));
    return true;
  };
  if (!angle(m_a12, m_shown.a12, zone.a12)) return Refuse(kA12, L"Angle12", kAngle);
  if (!angle(m_a1, m_shown.a1, zone.a1)) return Refuse(kA1, L"Angle1", kAngle);
  if (!radius(m_r2, m_shown.r2, zone.r2, 0)) return Refuse(kR2, L"Radius2", kRadius);
  if (!angle(m_a2, m_shown.a2, zone.a2)) return Refuse(kA2, L"Angle2", kAngle);
  zone.lineOnly = m_lineOnly ? 1 : 0;
  // Radius1 must be at least 1 m, while Radius2 above may be 0.
  if (!radius(m_r1, m_shown.r1, zone.r1, 1)) return Refuse(kR1, L"Radius1", kRadius);
  // Locked only now that every field has passed; until here the changes were in the local copy,
  // and the refusals above show their message without this lock.
  auto lock = m_settings.WriteLock();
  m_settings.zones[m_shownType] = zone;
  return true;
}

void CPageTask::OnTypeChanged() {
  // Keeps the handler from running inside itself while it stores, resets the list or shows a
  // message.
  if (m_changingType) return;
  m_changingType = true;
  const int previous = m_shownType;
  // Fetches the new type along with the fields, but those fields still belong to m_shownType, and
  // StoreZone files them there.
  UpdateData(true);
  const int chosen = m_typeIndex;
  if (!StoreZone()) {
    // The bad field keeps its zone on the page.
    if (CComboBox* types = Combo(*this, kPageTaskType)) types->SetCurSel(FindTableIndexById(kPageTaskTypes, previous));
    // The member is set back as well as the list, so that the next exchange does not bring the
    // refused choice back.
    m_typeIndex = FindTableIndexById(kPageTaskTypes, previous);
  } else if (chosen >= 0) {
    // The row's id, not its position, is the index into the settings' zones.
    m_shownType = kPageTaskTypes[chosen].id;
    ShowZone();
  }
  m_changingType = false;
}

bool CPageTask::Store() {
  if (!StoreZone()) return false;
  if (m_page) {
    // StoreZone has released its own lock by now; this one covers the page's pens and ends before
    // the change is announced.
    auto lock = m_settings.WriteLock();
    CPenBrush& zones = m_page->taskPens[kOzFill];
    // Without a chosen row the pen keeps its present transparency.
    if (m_fillIndex >= 0) zones.SetFillAlpha(static_cast<int>(GetTableValueAt(kFillRows, m_fillIndex)));
    zones.SetColor(m_zoneColour->GetColour(), true, true);
    zones.SetPenWidth(static_cast<uint8_t>(m_zoneWidth->GetThickness()));
    CPenBrush& darker = m_page->taskPens[kTaskSpare];
    // Copied after the zone pen is complete, so that the new width and fill carry over; then line
    // and fill are each darkened from their own colour.
    darker = zones;
    darker.SetColor(Darker(zones.GetPenColor()), true, false);
    darker.SetColor(Darker(zones.GetBrushColor()), false, true);
    m_page->showTask = m_showTask != 0;
    CPenBrush& task = m_page->taskPens[kTaskColor];
    task.SetColor(m_taskColour->GetColour(), true, true);
    task.SetPenWidth(static_cast<uint8_t>(m_taskWidth->GetThickness()));
  }
  m_settings.AddPendingChanges(kPageTaskTaskDisplay);
  return true;
}
