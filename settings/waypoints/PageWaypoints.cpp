/*
 * Edits how waypoints are drawn on one map page, plus two program-wide choices: the cursor sort
 * and selection by code. The label fields show one style at a time: ShowStyle loads the entry
 * numbered m_shownStyle and StoreStyle writes the fields back to it. A change of style therefore
 * has to store the old one before m_shownStyle moves on. These style edits enter the map page at
 * once, while the other fields wait for Store. m_page may be null, in which case the page still
 * opens but its map page values are neither read nor written.
 */
#include "settings/waypoints/PageWaypoints.h"

#include <cmath>

#include "app/ui/ComboTable.h"
#include "app/ui/controls/ZoomScaleCombo.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/message_box.h"
#include "settings/common/PageForm.h"
#include "settings/common/WholeNumber.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kPageWaypointsTemplates{171, 10024, 11024};
constexpr int kPageWaypointsShow = 1073;
constexpr int kPageWaypointsDefaults = 1086;
constexpr int kPageWaypointsStyle = 1023;
constexpr int kPageWaypointsZoom = 1118;
constexpr int kLabel1 = 1115;
constexpr int kPageWaypointsLength = 1116;
constexpr int kLabel2 = 1119;
constexpr int kColour1 = 1072;
constexpr int kColour2 = 1074;
constexpr int kSingleLine = 1075;
constexpr int kByCode = 1076;
constexpr int kDeclutterLandables = 1071;
constexpr int kDeclutterOthers = 1070;
constexpr int kMaxVisible = 1085;
constexpr int kSort = 1024;
constexpr uint32_t kPageWaypointsWaypointDisplay = 0x8000;
// The refusal text in Store names this limit as 10000, so both have to change together.
constexpr int32_t kMostSymbols = 10000;

const pageform::Row kPageWaypointsRows[] = {
    {Kind::kCheck, kPageWaypointsShow, L"Show waypoints"},
    {Kind::kButton, kPageWaypointsDefaults, L"Defaults"},
    {Kind::kDropList, kPageWaypointsStyle, L"Style"},
    {Kind::kDropList, kPageWaypointsZoom, L"Zoom"},
    {Kind::kDropList, kLabel1, L"Label one"},
    {Kind::kDropList, kPageWaypointsLength, L"Length"},
    {Kind::kDropList, kLabel2, L"Label two"},
    {Kind::kCheck, kColour1, L"Colorize label one"},
    {Kind::kCheck, kColour2, L"Colorize label two"},
    {Kind::kCheck, kSingleLine, L"Single line label"},
    {Kind::kCheck, kByCode, L"Select wpt by code"},
    {Kind::kCheck, kDeclutterLandables, L"Declutter landables"},
    {Kind::kCheck, kDeclutterOthers, L"Declutter non-landables"},
    {Kind::kEdit, kMaxVisible, L"Max. visible symbols", -1, 0, nullptr, nullptr, true},
    {Kind::kDropList, kSort, L"Cursor sort"},
};

// Row position and id are equal throughout this table, and must stay so: OnStyleChanged uses the
// combo index directly as an index into waypointLabels.
const ComboTableRow kPageWaypointsStyles[] = {
    {0, 45451, L"Unknown", 0},        {1, 45452, L"Waypoint", 1},       {2, 45453, L"Mountain top", 2},
    {3, 45454, L"Grass airfield", 3}, {4, 45455, L"Outlanding", 4},     {5, 45456, L"Glider site", 5},
    {6, 45457, L"Solid airfield", 6}, {7, 45458, L"Mountain pass", 7},  {8, 45459, L"Sender", 8},
    {9, 45460, L"Vor", 9},            {10, 45461, L"Ndb", 10},          {11, 45462, L"Cooling tower", 11},
    {12, 45463, L"Dam", 12},          {13, 45464, L"Tunnel", 13},       {14, 45465, L"Bridge", 14},
    {15, 45466, L"Power plant", 15},  {16, 45467, L"Castle", 16},       {17, 45468, L"Intersection", 17},
    {18, 46130, L"Marker", 18},       {19, 46131, L"Control point", 19}, {20, 46132, L"Takeoff (PG)", 20},
    {21, 46133, L"Landing (PG)", 21}, {-1, 0, nullptr, 0},
};
// Here ids and rows differ: "Elevation" has id 3 but sits in row 5. The map page stores the id, so
// the code converts with PageWaypointsRowOf when showing and IdAt when storing.
const ComboTableRow kPageWaypointsLabels[] = {
    {0, 45470, L"None", 0},          {1, 45471, L"Name", 1},          {2, 45472, L"Code", 2},
    {10, 45993, L"Name+Code", 10},   {11, 45994, L"Code+Name", 11},   {3, 45473, L"Elevation", 3},
    {4, 45474, L"Arrival Alt", 4},   {5, 45475, L"Required Alt", 5},  {6, 45476, L"Required Mc", 6},
    {7, 45477, L"Required L/D", 7},  {8, 45530, L"Team code", 8},     {9, 45563, L"Frequency", 9},
    {-1, 0, nullptr, 0},
};
// The ids are the lengths themselves and have gaps, so row 5 means 6 and row 8 means 16.
const ComboTableRow kLengths[] = {{0, 45478, L"Complete", 0}, {1, 0, L"1", 1}, {2, 0, L"2", 2},  {3, 0, L"3", 3},
                                  {4, 0, L"4", 4},            {6, 0, L"6", 6}, {8, 0, L"8", 8},  {12, 0, L"12", 12},
                                  {16, 0, L"16", 16},         {-1, 0, nullptr, 0}};
// The setting holds the last number, not the id: "Code" is row 2 but stores 7, and "Style" is row
// 3 but stores 2.
const ComboTableRow kSorts[] = {{0, 45603, L"(as in goto dialog)", 0}, {1, 45604, L"Name", 1}, {2, 45605, L"Code", 7},
                                {3, 45606, L"Style", 2},   {4, 45607, L"Course", 3},      {5, 45608, L"Distance", 4},
                                {6, 45609, L"Arrival Alt", 5}, {7, 45610, L"Required L/D", 6}, {-1, 0, nullptr, 0}};

// The style row shown last, for the next opening while the program runs.
int g_lastStyle = 0;

ZoomScaleRow* PageWaypointsZoomTable() { return GetBuiltinZoomTable(kThresholdTable); }
plat::HWND PageWaypointsHandle(CWnd* window) { return window ? window->m_hWnd : nullptr; }

// The combo row whose item is the id; -1 for none.
int PageWaypointsRowOf(const ComboTableRow* table, int32_t id) { return FindTableIndexById(table, id); }
// Gives -1 when no row is chosen or the control does not exist.
int32_t IdAt(const ComboTableRow* table, CWnd* combo, int row) {
  return row < 0 || !combo ? -1 : GetComboItemId(table, *static_cast<CComboBox*>(combo), row);
}

}  // namespace

void RegisterWaypointsTemplates() { pageform::RegisterPage(kPageWaypointsTemplates, L"Wpts", kPageWaypointsRows); }

CPageWaypoints::CPageWaypoints(CSettings& settings)
    : CSettingsPage(settings, kPageWaypointsTemplates.portrait, kPageWaypointsTemplates.landscape, kPageWaypointsTemplates.tall, 29004, L"Waypoints") {}

BEGIN_MESSAGE_MAP(CPageWaypoints, CSettingsPage)
  ON_CBN_SELCHANGE(kPageWaypointsStyle, OnStyleChanged)
  ON_BN_CLICKED(kPageWaypointsDefaults, OnDefaults)
END_MESSAGE_MAP()

void CPageWaypoints::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kPageWaypointsShow, m_show);
  DDX_CBIndex(dx, kPageWaypointsStyle, m_styleIndex);
  DDX_CBIndex(dx, kPageWaypointsZoom, m_zoomIndex);
  DDX_CBIndex(dx, kLabel1, m_label1Index);
  DDX_CBIndex(dx, kPageWaypointsLength, m_lengthIndex);
  DDX_CBIndex(dx, kLabel2, m_label2Index);
  DDX_Check(dx, kColour1, m_colour1);
  DDX_Check(dx, kColour2, m_colour2);
  DDX_Check(dx, kSingleLine, m_singleLine);
  DDX_Check(dx, kByCode, m_byCode);
  DDX_Check(dx, kDeclutterLandables, m_declutterLandables);
  DDX_Check(dx, kDeclutterOthers, m_declutterOthers);
  DDX_Text(dx, kMaxVisible, m_maxVisible);
  DDX_CBIndex(dx, kSort, m_sortIndex);
}

bool CPageWaypoints::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  GetCurrentSettingsPageObject(m_page);
  // The fill calls want a place for an index, but ShowStyle works out the selected rows later.
  int unused = -1;
  if (auto* styles = static_cast<CComboBox*>(GetDlgItem(kPageWaypointsStyle))) FillComboFromTable(kPageWaypointsStyles, *styles, nullptr, &unused, true);
  if (auto* labels = static_cast<CComboBox*>(GetDlgItem(kLabel1))) FillComboFromTable(kPageWaypointsLabels, *labels, nullptr, &unused, true);
  if (auto* labels = static_cast<CComboBox*>(GetDlgItem(kLabel2))) FillComboFromTable(kPageWaypointsLabels, *labels, nullptr, &unused, true);
  if (auto* lengths = static_cast<CComboBox*>(GetDlgItem(kPageWaypointsLength))) FillComboFromTable(kLengths, *lengths, nullptr, &unused, true);
  FillZoomScaleCombo(PageWaypointsHandle(GetDlgItem(kPageWaypointsZoom)), 0, m_zoomIndex, false, PageWaypointsZoomTable());
  // Comes after the combos are filled, because a row can be selected only once it exists.
  FillPage();
  return true;
}

// Reloads the whole page, so edits that have not been stored are replaced by what the settings
// hold. Without a map page the count shows as 0 and its boxes are clear.
void CPageWaypoints::FillPage() {
  m_styleIndex = g_lastStyle;
  m_shownStyle = g_lastStyle;
  {
    auto lock = m_settings.ReadLock();
    m_maxVisible = std::to_wstring(m_page ? m_page->waypointMaxVisible : 0);
    m_show = m_page && m_page->showWp ? 1 : 0;
    m_declutterLandables = m_page && m_page->declutterLandables ? 1 : 0;
    m_declutterOthers = m_page && m_page->declutterNonlandables ? 1 : 0;
    m_byCode = m_settings.system.wpByCode ? 1 : 0;
  }
  if (auto* sorts = static_cast<CComboBox*>(GetDlgItem(kSort)))
    FillComboNearestValue(kSorts, *sorts, m_settings.Read(&CSettings::dialogs).gotoPrevNextSort, &m_sortIndex, true);
  ShowStyle();
}

void CPageWaypoints::ShowStyle() {
  if (m_page) {
    const WaypointLabels& s = m_page->waypointLabels[m_shownStyle];
    m_zoomIndex = FindZoomScaleIndex(s.zoom, PageWaypointsZoomTable());
    // An id missing from the table gives -1 and no selection. StoreStyle then leaves the stored
    // number alone, so a length of 5 survives although the list does not offer it.
    m_label1Index = PageWaypointsRowOf(kPageWaypointsLabels, s.label1);
    m_lengthIndex = PageWaypointsRowOf(kLengths, s.length);
    m_label2Index = PageWaypointsRowOf(kPageWaypointsLabels, s.label2);
    m_colour1 = s.column1 ? 1 : 0;
    m_colour2 = s.column2 ? 1 : 0;
    m_singleLine = s.singleLine ? 1 : 0;
  }
  UpdateData(false);
}

// The caller must hold the write lock, as both callers do. It writes to m_shownStyle, not
// m_styleIndex, because after a change of selection the fields still belong to the former style.
void CPageWaypoints::StoreStyle() {
  if (!m_page) return;
  WaypointLabels& s = m_page->waypointLabels[m_shownStyle];
  if (m_zoomIndex >= 0) s.zoom = GetZoomScaleComboValue(PageWaypointsHandle(GetDlgItem(kPageWaypointsZoom)), m_zoomIndex, PageWaypointsZoomTable());
  if (m_label1Index >= 0) s.label1 = IdAt(kPageWaypointsLabels, GetDlgItem(kLabel1), m_label1Index);
  if (m_lengthIndex >= 0) s.length = IdAt(kLengths, GetDlgItem(kPageWaypointsLength), m_lengthIndex);
  if (m_label2Index >= 0) s.label2 = IdAt(kPageWaypointsLabels, GetDlgItem(kLabel2), m_label2Index);
  s.column1 = m_colour1 != 0;
  s.column2 = m_colour2 != 0;
  s.singleLine = m_singleLine != 0;
}

void CPageWaypoints::OnStyleChanged() {
  // Brings in all the fields, not just the style, since ShowStyle writes them all back and would
  // otherwise undo edits such as the symbol count. Going from style 3 to 6, this sets m_styleIndex
  // to 6 while m_shownStyle is still 3, so the edits land in entry 3.
  UpdateData(true);
  {
    // The map page is live: the "Map" thread draws from it.
    auto lock = m_settings.WriteLock();
    StoreStyle();
  }
  // With nothing selected the shown style stays, which keeps m_shownStyle a valid index.
  if (m_styleIndex < 0) return;
  m_shownStyle = m_styleIndex;
  ShowStyle();
}

void CPageWaypoints::OnDefaults() {
  if (!m_page) return;
  if (AfxMessageBox(TranslatedText(45326, L"Are you sure?"), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
  {
    auto lock = m_settings.WriteLock();
    // Takes effect on the map page right after the question, without waiting for Store.
    m_page->SetWaypointDefaults();
  }
  // FillPage starts from g_lastStyle, so without this line the page would jump away from the style
  // being edited.
  g_lastStyle = m_shownStyle;
  FillPage();
}

bool CPageWaypoints::Store() {
  // Checked before the lock is taken, so a refusal changes nothing and its message does not hold
  // up threads waiting for the settings. Without a map page the count is not checked, as it is not
  // stored either.
  int32_t maxVisible = 0;
  if (m_page && !ParseWholeNumber(m_maxVisible, 0, kMostSymbols, maxVisible))
    return Refuse(kMaxVisible, L"Max. visible symbols", L"a whole number from 0 to 10000");
  // One lock covers the style, the map page and the two program-wide values, so they change
  // together.
  auto lock = m_settings.WriteLock();
  StoreStyle();
  g_lastStyle = m_shownStyle;
  if (m_page) {
    m_page->showWp = m_show != 0;
    m_page->waypointMaxVisible = maxVisible;
    m_page->declutterLandables = m_declutterLandables != 0;
    m_page->declutterNonlandables = m_declutterOthers != 0;
  }
  // An index of -1 keeps the stored sort order.
  if (m_sortIndex >= 0)
    m_settings.dialogs.gotoPrevNextSort = static_cast<int32_t>(std::lround(GetTableValueAt(kSorts, m_sortIndex)));
  m_settings.system.wpByCode = m_byCode != 0;
  // Released by hand so that the pending change is announced outside the lock, with all values in
  // place.
  lock.unlock();
  m_settings.AddPendingChanges(kPageWaypointsWaypointDisplay);
  return true;
}
