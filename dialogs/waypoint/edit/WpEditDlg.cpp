/*
 * Edits one waypoint in a modal dialog whose templates are built in code, working on a private
 * copy until the pilot accepts. The constructor copies the shared point; OnInitDialogBody turns
 * the copy into field texts, and Validate turns the texts back into the copy. Apply runs Validate
 * and then writes the copy into the point under an exclusive lock, so OK and Goto both pass
 * through it. m_field remembers the focused number field, which the step buttons and the arrow
 * keys change. RunNewPointCommand wraps the dialog for a point that is not yet in the container.
 */
#include "dialogs/waypoint/edit/WpEditDlg.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>
#include <vector>

#include "app/ui/layout/DialogLayout.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/TerrainElevation.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "dialogs/waypoint/detail/WpDetailDlg.h"
#include "dialogs/waypoint/edit/WpEditSteps.h"
#include "dialogs/waypoint/utm/UtmDlg.h"
#include "input/clock/GpsClock.h"
#include "mapscreen/view/MapView.h"
#include "platform/os/thread/clock.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpBase.h"
#include "waypoints/target/TargetEnvironment.h"

using namespace plat;

namespace {

constexpr int kWpEditDlgPortrait = 249;
constexpr int kWpEditDlgLandscape = 10062;
constexpr int kWpEditDlgTall = 11062;
constexpr double kWpEditDlgUnset = CWpBase::kUnset;
// Focus on one of these makes the step buttons and arrow keys act on it. An id added here also
// needs a step in StepWpEditField, which returns false for ids it does not handle.
constexpr int kStepFields[] = {kWpEditElevationId, kWpEditLongitudeId, kWpEditLatitudeId, kWpEditRunwayDirectionId,
                               kWpEditRunwayLengthId, kWpEditFrequencyId, kWpEditRunwayWidthId};
// How long the write-back waits for readers of the point to let go.
constexpr int kWriteTries = 100;

DialogTemplate EditTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  const DWORD edit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD button = kShown | WS_TABSTOP | BS_PUSHBUTTON;
  std::vector<DialogItemTemplate> items;
  // Both layouts have ten labelled rows, so the labels take the ids 1232 to 1241; no other control
  // of the dialog may use them.
  int labelId = 1232;
  // Two columns of label and field; landscape puts the rows side by side more.
  const int half = cx / 2, label = landscape ? 40 : 36;
  // Puts a label and its field into one row and fills in the field's position and width. At x 2
  // with width 100 and label 40 the field starts at 43 and is 57 wide, ending 2 units short of the
  // next column at 102.
  auto row = [&](int x, int y, int width, const wchar_t* text, DialogItemTemplate field) {
    items.push_back({labelId++, L"STATIC", text, x, y + 2, label, 10, kShown | SS_LEFT, 0});
    field.x = x + label + 1;
    field.y = y;
    field.cx = width - label - 3;
    items.push_back(field);
  };
  auto field = [&](int fid, DWORD style, int height = 13) { return DialogItemTemplate{fid, L"EDIT", L"", 0, 0, 0, height, style, 0}; };
  // For a combo box the height counts the dropped-down list too, so 80 does not push the next row
  // away.
  const DialogItemTemplate name{kWpEditNameId, L"COMBOBOX", L"", 0, 0, 0, 80, kShown | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 0};
  const DialogItemTemplate style{kWpEditStyleId, L"COMBOBOX", L"", 0, 0, 0, 80, kShown | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0};
  const DialogItemTemplate description{kWpEditDescriptionId, L"EDIT", L"", 0, 0, 0, 0, edit | ES_MULTILINE | WS_VSCROLL, 0};
  const wchar_t* texts[4] = {L"+", L"+", L"-", L"-"};
  // k is the index into kWpEditStepIds and also the WpEditStep value, so the texts must stay in
  // the order large up, small up, small down, large down.
  auto step = [&](int k, int x, int y, int w, int h) { items.push_back({kWpEditStepIds[k], L"BUTTON", texts[k], x, y, w, h, button, 0}); };
  if (landscape) {
    // Position on the left, runway and radio in the middle, the steps down the right edge.
    const int left = 100, middle = 80, mx = 2 + left;
    row(2, 2, left, L"Name", name);
    row(2, 16, left, L"Code", field(kWpEditCodeId, edit));
    row(2, 30, left, L"Style", style);
    row(2, 44, left, L"Elevation", field(kWpEditElevationId, edit));
    row(2, 58, left, L"Latitude", field(kWpEditLatitudeId, edit));
    row(2, 72, left, L"Longitude", field(kWpEditLongitudeId, edit));
    row(mx, 2, middle, L"RwyDir", field(kWpEditRunwayDirectionId, edit));
    row(mx, 16, middle, L"RwyLen", field(kWpEditRunwayLengthId, edit));
    row(mx, 30, middle, L"RwyWidth", field(kWpEditRunwayWidthId, edit));
    row(mx, 44, middle, L"Frequency", field(kWpEditFrequencyId, edit));
    items.push_back({kWpEditUtmId, L"BUTTON", L"UTM...", mx, 58, middle / 2 - 1, 13, button, 0});
    items.push_back({kWpEditDeleteId, L"BUTTON", L"Del", mx + middle / 2, 58, middle / 2 - 2, 13, button, 0});
    DialogItemTemplate text = description;
    text.x = mx;
    text.y = 72;
    text.cx = middle - 2;
    text.cy = cy - 74;
    items.push_back(text);
    // With a height of 100 the pitch is (100 - 4) / 4 = 24: the buttons stand at 2, 26, 50 and 74,
    // each 22 high.
    const int sx = mx + middle, pitch = (cy - 4) / 4;
    for (int k = 0; k < 4; ++k) step(k, sx, 2 + k * pitch, cx - sx - 2, pitch - 2);
  } else {
    // The style's names want a whole row in the fields' larger font.
    row(2, 2, cx - 2, L"Name", name);
    row(2, 17, cx - 2, L"Style", style);
    row(2, 32, half, L"Code", field(kWpEditCodeId, edit));
    row(half, 32, half, L"Elevation", field(kWpEditElevationId, edit));
    row(2, 47, cx - 36, L"Latitude", field(kWpEditLatitudeId, edit));
    items.push_back({kWpEditUtmId, L"BUTTON", L"UTM", cx - 34, 47, 32, 13, button, 0});
    row(2, 62, cx - 36, L"Longitude", field(kWpEditLongitudeId, edit));
    items.push_back({kWpEditDeleteId, L"BUTTON", L"Del", cx - 34, 62, 32, 13, button, 0});
    row(2, 77, half, L"RwyDir", field(kWpEditRunwayDirectionId, edit));
    row(half, 77, half, L"RwyLen", field(kWpEditRunwayLengthId, edit));
    row(2, 92, half, L"Frequency", field(kWpEditFrequencyId, edit));
    row(half, 92, half, L"RwyWidth", field(kWpEditRunwayWidthId, edit));
    // The step row keeps the bottom 24 units and the description gets what is left: 146 - 109 = 37
    // units at height 170, 67 at height 200. The lower bound of 12 keeps one line visible in a
    // shorter template.
    const int stepsTop = cy - 24;
    DialogItemTemplate text = description;
    text.x = 2;
    text.y = 107;
    text.cx = cx - 4;
    text.cy = std::max(12, stepsTop - 109);
    items.push_back(text);
    // Large down, small down, small up, large up from the left.
    const int order[4] = {3, 2, 1, 0};
    // At width 150 this is 146 / 4 = 36, so the buttons start at 2, 38, 74 and 110 and are 34
    // wide.
    const int width = (cx - 4) / 4;
    for (int i = 0; i < 4; ++i) step(order[i], 2 + i * width, stepsTop, width - 2, 22);
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Point edit", cx, cy, std::move(items));
}

// May be null, so callers check it before they format or parse. Field does not check and relies on
// Validate having done so.
CUnitConverter* WpEditDlgUnits() { return g_activeUnits; }

std::wstring Trimmed(std::wstring text) {
  TrimString(text);
  return text;
}

// A runway or elevation text that says "no value".
bool NoValue(const std::wstring& text) {
  // Empty, blank and dashes only, such as "---", count as no value; "-5" does not, as it holds
  // another character.
  const std::wstring t = Trimmed(text);
  return t.empty() || t.find_first_not_of(L'-') == std::wstring::npos;
}

// True when a waypoint other than point carries the name.
bool NameTaken(const std::wstring& name, const CWpBase* point) {
  // FindByName hands the point over share-locked and with a reference, so both are given back here
  // on every path that found one. With a null point any holder of the name counts as another.
  CWpItem* found = GetWpContainer()->FindByName(name);
  if (!found) return false;
  const bool other = found != point;
  found->Unlock(ITF_LOCK_SHARED);
  found->Release();
  return other;
}

// The prefix and the local hours and minutes of the program clock: the
// receiver's time, or the replay's, not the machine's.
std::wstring LocalTimeName(const wchar_t* prefix) {
  const double local = GetLocalGpsTime(g_activeUnits ? g_activeUnits->GetUtcOffset() : 0.0);
  // A whole minute held as days lies a hair below it.
  const auto minute = static_cast<int64_t>(std::floor(local * 1440.0 + 1e-6));
  // The double remainder keeps the minute of the day in 0 to 1439 for a negative time as well: -30
  // gives (-30 + 1440) % 1440 = 1410, shown as 23:30.
  const auto ofDay = static_cast<int32_t>((minute % 1440 + 1440) % 1440);
  return FormattedText(L"%ls%02d:%02d", prefix, ofDay / 60, ofDay % 60);
}

// The map's cursor: where the last tap on the map was lifted (the add-waypoint
// tap), else the pan centre while the map is panned, else the aircraft.
bool CursorPosition(double& longitude, double& latitude) {
  CMapView* view = GetMapView();
  if (!view) return false;
  // Both values must be set; a tap with only one of them falls through to the fix below.
  if (view->GetUpLongitude() != kWpEditDlgUnset && view->GetUpLatitude() != kWpEditDlgUnset) {
    longitude = view->GetUpLongitude();
    latitude = view->GetUpLatitude();
    return true;
  }
  // The outputs are written before they are checked, so after a false result they may hold the
  // unset value. Without a map view they stay as the caller passed them.
  longitude = view->GetCurrentFix().longitude;
  latitude = view->GetCurrentFix().latitude;
  int32_t index = 0;
  CMapPage* page = nullptr;
  if (g_settings && g_settings->GetCurrentPageAndIndex(index, page) && page && page->mapOrientation == kPanMode) {
    longitude = page->panLon;
    latitude = page->panLat;
  }
  return longitude != kWpEditDlgUnset && latitude != kWpEditDlgUnset;
}

}  // namespace

// The ids must be those the constructor passes to SetTemplate and SetMenuBarId. The tall template
// differs from the portrait one only in its height, which goes to the description.
void RegisterWpEditTemplates() {
  RegisterDialogTemplate(EditTemplate(kWpEditDlgPortrait, 150, 170, false));
  RegisterDialogTemplate(EditTemplate(kWpEditDlgTall, 150, 200, false));
  RegisterDialogTemplate(EditTemplate(kWpEditDlgLandscape, 208, 100, true));
  RegisterMenuResource(kWpEditMenuBar, {MenuItemTemplate{L"  OK  ", IDOK, 0, {}},
                                        MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                        MenuItemTemplate{L"  Goto  ", kWpEditGotoCommand, 0, {}},
                                        MenuItemTemplate{L"  Keyb  ", 32091, 0, {}}});
}

CWpEditDlg::CWpEditDlg(CWnd* parent, CWpBase* point) : CVtxDialog(kWpEditDlgPortrait, parent, L"wpedit"), m_point(point) {
  // SetTemplate returns the id it chose; MakeFonts needs to know later whether that was the
  // landscape one.
  m_landscape = SetTemplate(kWpEditDlgPortrait, kWpEditDlgLandscape, kWpEditDlgTall) == kWpEditDlgLandscape;
  SetMenuBarId(kWpEditMenuBar);
  if (m_point) {
    // The copy is taken while the caller's shared lock still holds, and only then is the lock
    // dropped. Keeping it while the dialog is open would stand in the way of the exclusive lock
    // Apply asks for. A null point leaves the copy as constructed.
    m_copy.CopyFrom(*m_point);
    m_point->Unlock(ITF_LOCK_SHARED);
  }
}

CWpEditDlg::~CWpEditDlg() = default;

bool CWpEditDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // The layout comes before MakeFonts, because the fonts are fitted to the heights of the
  // controls.
  CDialogLayout layout(m_hWnd, kWpEditDescriptionId, true, false);
  layout.Apply();
  MakeFonts();
  FillNames();
  FillStyles();
  ShowFields();
  m_field = -1;
  return true;
}

// Large "+" and "-" for a gloved finger, the fields and the other buttons
// between them; landscape has less height for them. Each font as large as
// its control's height holds, so no text is cut.
void CWpEditDlg::MakeFonts() {
  // The factors are relative: the large steps get 4 in portrait and 2 in landscape, the fields num
  // / den, that is 7/4 or 1.
  const int large = m_landscape ? 2 : 4;
  const int num = m_landscape ? 1 : 7, den = m_landscape ? 1 : 4;
  const HFONT big = m_fonts.Make(*this, kWpEditCodeId, large, 1, 0, kWpEditStepIds[0]);
  const HFONT fields = m_fonts.Make(*this, kWpEditCodeId, num, den, 0, kWpEditNameId);  // the lowest field
  // Only the two large steps get the big font. The small ones share the fields' font below, which
  // tells the step sizes apart although both pairs read "+" and "-".
  CScaledFonts::Apply(*this, big, {kWpEditStepIds[0], kWpEditStepIds[3]});
  CScaledFonts::Apply(*this, fields,
                      {kWpEditStepIds[1], kWpEditStepIds[2], kWpEditDeleteId, kWpEditNameId, kWpEditCodeId, kWpEditStyleId,
                       kWpEditDescriptionId, kWpEditElevationId, kWpEditLongitudeId, kWpEditLatitudeId,
                       kWpEditRunwayDirectionId, kWpEditRunwayLengthId, kWpEditFrequencyId, kWpEditRunwayWidthId});
}

// Offers two names made from the time and, for each stem, the first number not in use: with Point1
// and Point2 taken the list gets Point3.
void CWpEditDlg::FillNames() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kWpEditNameId));
  combo->ResetContent();
  combo->AddString(LocalTimeName(L"TH_"));
  combo->AddString(LocalTimeName(L"FL_"));
  for (const wchar_t* stem : {L"Point", L"Therm", L"Field"}) {
    for (int n = 1; n < 100000; ++n) {
      const std::wstring name = stem + std::to_wstring(n);
      // The null point makes the edited waypoint's own name count as taken too, so it is not
      // offered as a new one.
      if (NameTaken(name, nullptr)) continue;
      combo->AddString(name);
      break;
    }
  }
  // Comes last, so the box opens with the point's present name and the suggestions stay in the
  // list.
  SetDlgItemText(kWpEditNameId, std::wstring(m_copy.GetName()));
}

void CWpEditDlg::FillStyles() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kWpEditStyleId));
  int selected = -1;
  for (int32_t style = 0; style < kStyleCount; ++style) {
    const int row = combo->AddString(GetStyleText(style));
    // Validate reads the style from the item data, so the row numbers need not equal the style
    // numbers.
    combo->SetItemData(row, static_cast<uintptr_t>(style));
    if (style == m_copy.style) selected = row;
  }
  // A style outside the known range selects the first row, and Validate then stores that row's
  // style.
  combo->SetCurSel(selected >= 0 ? selected : 0);
}

// Validate reads these texts back through Field, so each format used here must be one the matching
// parser understands. Without units the fields stay empty, and Validate refuses.
void CWpEditDlg::ShowFields() {
  CUnitConverter* units = WpEditDlgUnits();
  if (!units) return;
  std::wstring text;
  SetDlgItemText(kWpEditCodeId, std::wstring(m_copy.GetCode()));
  SetDlgItemText(kWpEditElevationId, units->FormatAltitude(text, L"%.0f", m_copy.elevation, true));
  SetDlgItemText(kWpEditLatitudeId, units->FormatLatitude(text, m_copy.latitude));
  SetDlgItemText(kWpEditLongitudeId, units->FormatLongitude(text, m_copy.longitude));
  SetDlgItemText(kWpEditRunwayDirectionId, units->FormatBearing(text, m_copy.GetRunwayDirection(), true, true, false));
  SetDlgItemText(kWpEditRunwayLengthId, units->FormatDistanceAuto(text, m_copy.GetRunwayLength(), true));
  SetDlgItemText(kWpEditRunwayWidthId, units->FormatDistanceAuto(text, m_copy.GetRunwayWidth(), true));
  SetDlgItemText(kWpEditFrequencyId, std::wstring(m_copy.GetFrequency()));
  SetDlgItemText(kWpEditDescriptionId, std::wstring(m_copy.GetDescription()));
}

// One number field into value; kind 0 altitude, 1 longitude, 2 latitude, 3 angle, 4 distance.
bool CWpEditDlg::Field(int id, double& value, int kind) {
  CUnitConverter& units = *WpEditDlgUnits();
  const std::wstring text = GetDlgItemText(id);
  bool bad = false;
  double parsed = kWpEditDlgUnset;
  // The position goes to the parsers without the "no value" test, since a waypoint must have one.
  // The other kinds may be left empty or dashed and then store the unset value.
  if (kind == 1) parsed = units.ParseLongitude(text, &bad);
  else if (kind == 2) parsed = units.ParseLatitude(text, &bad);
  else if (NoValue(text)) parsed = kWpEditDlgUnset;
  else if (kind == 3) parsed = units.ParseAngle(text, 180.0 / M_PI, &bad);
  else parsed = units.ParseDistance(text, units.Quantity(kind == 0 ? EQuantity::Altitude : EQuantity::Distance).factor, &bad);
  // A position that parses to the unset value is refused like a parse error. On refusal value
  // keeps its old content and the focus shows the pilot which field is meant.
  if (bad || ((kind == 1 || kind == 2) && parsed == kWpEditDlgUnset)) {
    GetDlgItem(id)->SetFocus();
    return false;
  }
  value = parsed;
  return true;
}

bool CWpEditDlg::Validate(bool checkDuplicates) {
  if (!WpEditDlgUnits()) return false;
  const std::wstring name = Trimmed(GetDlgItemText(kWpEditNameId));
  // The check runs before anything is written to the copy, so a duplicate name leaves the copy as
  // it was.
  if (checkDuplicates && NameTaken(name, m_point)) {
    MessageBox(m_hWnd, TranslatedText(45527, L"Duplicate waypoint name!"), GetWindowText(), MB_OK | MB_ICONERROR);
    return false;
  }
  m_copy.SetName(name);
  m_copy.SetCode(Trimmed(GetDlgItemText(kWpEditCodeId)));
  auto* styles = static_cast<CComboBox*>(GetDlgItem(kWpEditStyleId));
  const int row = styles->GetCurSel();
  m_copy.style = row >= 0 ? static_cast<int32_t>(styles->GetItemData(row)) : 0;
  // The runway values pass through locals because the copy takes them by setters; they are stored
  // once all six numbers have parsed. Elevation and position go straight into the copy, so a later
  // field that fails leaves them changed there, though not in the point.
  double direction = m_copy.GetRunwayDirection(), length = m_copy.GetRunwayLength(), width = m_copy.GetRunwayWidth();
  if (!Field(kWpEditElevationId, m_copy.elevation, 0) || !Field(kWpEditLongitudeId, m_copy.longitude, 1) ||
      !Field(kWpEditLatitudeId, m_copy.latitude, 2) || !Field(kWpEditRunwayDirectionId, direction, 3) ||
      !Field(kWpEditRunwayLengthId, length, 4) || !Field(kWpEditRunwayWidthId, width, 4))
    return false;
  m_copy.SetRunwayDirection(direction);
  m_copy.SetRunwayLength(length);
  m_copy.SetRunwayWidth(width);
  // Has to follow the setters, so that it judges the new length and width.
  m_copy.UnsetLengthsOutOfRange();
  m_copy.SetFrequency(Trimmed(GetDlgItemText(kWpEditFrequencyId)));
  m_copy.SetDescription(Trimmed(GetDlgItemText(kWpEditDescriptionId)));
  GetWpContainer()->SetModified(true);
  return true;
}

bool CWpEditDlg::Apply() {
  if (!Validate(true)) return false;
  if (m_point) {
    // Readers hold the point only briefly: wait for them rather than write under them.
    int tries = 0;
    while (!m_point->Lock(ITF_LOCK_EXCLUSIVE) && ++tries < kWriteTries) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The count reaches 100 only if no attempt got the lock, after 99 sleeps of 10 ms, about a
    // second. The point is then unchanged and the dialog stays open, so OK can be pressed again.
    if (tries >= kWriteTries) return false;
    // The point stays in its file and keeps its marks (the copy has neither).
    const int32_t file = m_point->fileIndex;
    // Both values must be read before CopyFrom and put back before the lock is released, so no
    // reader sees the point without them.
    const uint8_t marks = m_point->GetMarks();
    m_point->CopyFrom(m_copy);
    m_point->fileIndex = file;
    m_point->SetMarks(marks);
    m_point->Unlock(ITF_LOCK_EXCLUSIVE);
  }
  GetWpContainer()->SetModified(true);
  GetWpContainer()->Touch();
  return true;
}

// The dialog closes only after a successful write; otherwise it stays open with the pilot's
// entries.
void CWpEditDlg::OnOK() {
  if (Apply()) CVtxDialog::OnOK();
}

void CWpEditDlg::Step(int kind) {
  // m_field is -1 while the focus is in a field without steps, such as the name or the
  // description.
  if (m_field < 0 || !WpEditDlgUnits()) return;
  std::wstring out;
  // A text that cannot be stepped is left as typed.
  if (!StepWpEditField(m_field, GetDlgItemText(m_field), kind, *WpEditDlgUnits(), out)) return;
  SetDlgItemText(m_field, out);
  // Clicking a step button takes the focus away; giving it back lets the pilot go on with the
  // keyboard.
  GetDlgItem(m_field)->SetFocus();
}

void CWpEditDlg::Delete() {
  if (MessageBox(m_hWnd, TranslatedText(45326, L"Are you sure?"), GetWindowText(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CWpContainerBase* container = GetWpContainer();
  // The array stays locked from Find to RemoveAt, so the index cannot shift in between. A new
  // point not yet in the container gives -1 and nothing is removed.
  container->LockArray();
  const int32_t index = m_point ? container->Find(m_point) : -1;
  if (index >= 0) container->RemoveAt(index);
  container->UnlockArray();
  // The dialog ends with the same result as Cancel, so IsDeleted is how a caller tells the two
  // apart. For RunNewPointCommand that result means the new point is dropped.
  m_deleted = true;
  EndDialog(IDCANCEL);
}

void CWpEditDlg::Utm() {
  CUtmDlg utm(nullptr);
  // Starts from the copy rather than the field texts. OnCommand keeps the two in step by
  // validating when a position field loses the focus.
  utm.latitude = m_copy.latitude;
  utm.longitude = m_copy.longitude;
  if (utm.DoModal() != IDOK || !WpEditDlgUnits()) return;
  m_copy.latitude = utm.latitude;
  m_copy.longitude = utm.longitude;
  std::wstring text;
  // The texts must follow the copy, because the next Validate reads the position from the fields
  // and would bring the old one back.
  SetDlgItemText(kWpEditLatitudeId, WpEditDlgUnits()->FormatLatitude(text, m_copy.latitude));
  SetDlgItemText(kWpEditLongitudeId, WpEditDlgUnits()->FormatLongitude(text, m_copy.longitude));
}

bool CWpEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == EN_SETFOCUS || code == CBN_SETFOCUS) {
    // Focus moving to a button sends neither of these codes, so m_field survives the click on "+"
    // or "-".
    m_field = std::find(std::begin(kStepFields), std::end(kStepFields), id) != std::end(kStepFields) ? id : -1;
    return CVtxDialog::OnCommand(wParam, lParam);
  }
  // Brings a typed position into the copy, without the duplicate check so that no message box
  // appears in the middle of editing. Validate goes through the other numbers too, and the focus
  // moves to the first that fails.
  if (code == EN_KILLFOCUS && (id == kWpEditLongitudeId || id == kWpEditLatitudeId)) {
    Validate(false);
    return true;
  }
  // The loop index is passed on as the step, so kWpEditStepIds has to keep the order of
  // WpEditStep.
  for (int kind = 0; kind < 4; ++kind)
    if (id == kWpEditStepIds[kind] && code == BN_CLICKED) {
      Step(kind);
      return true;
    }
  if (code == BN_CLICKED && id == kWpEditDeleteId) {
    Delete();
    return true;
  }
  if (code == BN_CLICKED && id == kWpEditUtmId) {
    Utm();
    return true;
  }
  if (id == kWpEditGotoCommand) {
    // The point is written before it becomes the target, so the navigation starts from the edited
    // position. If Apply fails the dialog stays open.
    if (Apply()) {
      GoToPoint(m_point);
      EndDialog(kWpDetailGoto);
    }
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

bool CWpEditDlg::PreTranslateMessage(MSG* msg) {
  // Up and Down make a small step. The window is compared because m_field keeps its value while a
  // button has the focus, and the arrows must then keep their usual meaning.
  if (msg->message == WM_KEYDOWN && m_field >= 0 && (msg->wParam == VK_UP || msg->wParam == VK_DOWN) &&
      msg->hwnd == GetDlgItem(m_field)->m_hWnd) {
    Step(msg->wParam == VK_UP ? kStepSmallUp : kStepSmallDown);
    return true;
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

bool RunNewPointCommand(CWnd* parent) {
  auto* point = new CWpItem;  // born exclusively locked
  point->SetName(LocalTimeName(L"AP_"));
  // With wpByCode set the code gets the same generated name.
  if (g_settings && g_settings->Read(&CSettings::system).wpByCode) point->SetCode(point->GetName());
  point->style = kStyleMarker;
  CursorPosition(point->longitude, point->latitude);
  // The cursor may give no position, so the terrain is asked only when the point has one;
  // otherwise the elevation stays unset by this step.
  if (const ITerrainElevation* terrain = GetTargetTerrain(); terrain && point->HasPosition())
    point->elevation = terrain->GetElevation(point->longitude, point->latitude);
  // Swaps the lock for the shared one that the dialog's constructor gives back.
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  point->Lock(ITF_LOCK_SHARED);
  CWpEditDlg edit(parent, point);
  const intptr_t result = edit.DoModal();
  // Covers Del as well. The point never reached the container, so the reference from its creation
  // is released here.
  if (result == IDCANCEL) {
    point->Release();
    return false;
  }
  GetWpContainer()->Add(point);  // the container takes the reference
  GetWpContainer()->SetModified(true);
  return true;
}
