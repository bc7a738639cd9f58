/*
 * Builds the map settings page, loads the edited map page into its controls and writes them back.
 * Opening takes the values from the page object under a read lock, fills the scheme list and keeps
 * a snapshot of the styles and scheme row as they were loaded. Scheme changes and the properties
 * dialog then work only on m_working, so the page object stays as it was until Store copies
 * everything under a write lock. The templates must be registered before a page is opened.
 */
#include "settings/map/PageMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ui/ComboTable.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/PageTables.h"
#include "config/settings/Settings.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/trackbar_channel.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"
#include "settings/map/SchemeDialogs.h"

using namespace plat;

namespace {

constexpr int kPageMapPortrait = 141;
constexpr int kPageMapLandscape = 10007;
constexpr int kPageMapTall = 11007;
constexpr int kPageMapTerrain = 1068;
constexpr int kPageMapScheme = 1023;
constexpr int kPageMapBackground = 1321;
constexpr int kShade = 1071;
constexpr int kSurface = 1072;
constexpr int kProperties = 1083;
constexpr int kShowMap = 1082;
constexpr int kQuickPan = 1084;
constexpr int kDefaultScheme = 2;
// Written to shadowDir when shading is ticked; -1 is written when it is not. On loading, 0 or more
// counts as ticked.
constexpr int32_t kShadowOn = 135;
constexpr uint32_t kPageMapMapDisplay = 0x200;

// Lays the page out for width cx, in dialog units. At 150 a field is 150 - 72 - 4 = 74 wide and
// the check boxes take four rows, y 79, 92, 105 and 118, giving a height of 132. At 208 they pair
// up in two rows and the height is 106.
DialogTemplate PageMapPageTemplate(int id, int cx) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  constexpr int kLabel = 72;
  const int field = cx - kLabel - 4;
  const int half = (cx - 6) / 2;
  const int quarter = (cx - 4) / 4;
  std::vector<DialogItemTemplate> items = {
      {-1, L"STATIC", L"Terrain", 2, 2, cx - 4, 9, kShown | SS_LEFT, 0},
      {kPageMapTerrain, L"msctls_trackbar32", L"", 2, 12, cx - 4, 12, kTab, 0},
  };
  // The marks must directly follow the slider in the item list, in the order of its positions,
  // because PlaceTerrainMarks finds them by walking on from the slider window. The quarter-width
  // places given here are provisional.
  const wchar_t* const marks[] = {L"Off", L"Low", L"Medium", L"High"};
  for (int i = 0; i < 4; ++i)
    items.push_back({-1, L"STATIC", marks[i], 2 + i * quarter, 25, quarter, 9, kShown | SS_LEFT, 0});
  const std::vector<DialogItemTemplate> rest = {
      {-1, L"STATIC", L"Scheme", 2, 39, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kPageMapScheme, L"COMBOBOX", L"", 2 + kLabel, 37, field, 90, kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
      {kProperties, L"BUTTON", L"Properties...", 2 + kLabel, 51, field, 12, kTab | BS_PUSHBUTTON, 0},
      {-1, L"STATIC", L"Background color", 2, 67, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kPageMapBackground, L"BUTTON", L"", 2 + kLabel, 65, field, 12, kTab, 0},
  };
  items.insert(items.end(), rest.begin(), rest.end());
  // Two check boxes a row; a narrow page gives each its own row: side by side their texts are cut.
  const bool narrow = cx < 200;
  const struct {
    int id;
    const wchar_t* text;
  } checks[] = {{kShade, L"Shade map"}, {kSurface, L"Draw surface objects"}, {kShowMap, L"Show map"}, {kQuickPan, L"Quick pan"}};
  int y = 79;
  for (size_t i = 0; i < std::size(checks); ++i) {
    const bool right = !narrow && i % 2 == 1;
    if (i > 0 && !right) y += 13;
    items.push_back({checks[i].id, L"BUTTON", checks[i].text, right ? 4 + half : 2, y, narrow ? cx - 4 : half, 12,
                     kTab | BS_AUTOCHECKBOX, 0});
  }
  return FontDialogTemplate(id, WS_CHILD, L"Map", cx, y + 14, std::move(items));
}

// The marks after the terrain slider stand each under its position, within the slider's width.
void PlaceTerrainMarks(CWnd& page) {
  auto* slider = static_cast<CSliderCtrl*>(page.GetDlgItem(kPageMapTerrain));
  // An empty range ends the work here, which also keeps steps from being zero in the division
  // below. The slider's range must therefore be set before this call.
  if (!slider || slider->GetRangeMax() <= slider->GetRangeMin()) return;
  const int steps = slider->GetRangeMax() - slider->GetRangeMin();
  RECT channel{};
  // The channel is the groove the thumb runs in, given in the slider's own client coordinates, so
  // box.left is added later to reach page coordinates.
  slider->SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  RECT box{};
  slider->GetWindowRect(&box);
  page.ScreenToClient(&box);
  HWND mark = GetWindow(slider->m_hWnd, GW_HWNDNEXT);
  // A range of 0 to 3 has 3 steps but 4 marks, hence the <=.
  for (int i = 0; i <= steps && mark; ++i, mark = GetWindow(mark, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(mark, &r);
    page.ScreenToClient(&r);
    const auto font = reinterpret_cast<HFONT>(SendMessage(mark, WM_GETFONT, 0, 0));
    // Capping the width at the slider's own keeps the upper bound of the clamp below from falling
    // under its lower bound.
    const int width = std::min<int>(MeasureText(font, GetWindowText(mark)).cx + 2, box.Width());
    // With a channel 90 pixels wide and 3 steps, the middles lie 0, 30, 60 and 90 pixels from its
    // left end. The clamp then pulls the outer marks back inside the slider.
    const int middle = box.left + channel.left + i * channel.Width() / steps;
    const int left = std::clamp<int>(middle - width / 2, box.left, box.right - width);
    MoveWindow(mark, left, r.top, width, r.Height(), TRUE);
  }
}

// Both arrays must hold kElementStyles entries; nothing here checks their length.
void CopyStyles(ZoomStyle* to, const ZoomStyle* from) {
  for (int i = 0; i < CMapPage::kElementStyles; ++i) to[i] = from[i];
}

}  // namespace

void RegisterMapTemplates() {
  RegisterDialogTemplate(PageMapPageTemplate(kPageMapPortrait, 150));
  RegisterDialogTemplate(PageMapPageTemplate(kPageMapTall, 150));
  RegisterDialogTemplate(PageMapPageTemplate(kPageMapLandscape, 208));
  RegisterSchemeTemplates();
}

BEGIN_MESSAGE_MAP(CPageMap, CSettingsPage)
  ON_CBN_SELCHANGE(kPageMapScheme, OnSchemeChanged)
  ON_BN_CLICKED(kProperties, OnProperties)
END_MESSAGE_MAP()

CPageMap::CPageMap(CSettings& settings)
    : CSettingsPage(settings, kPageMapPortrait, kPageMapLandscape, kPageMapTall, 29002, L"Map"),
      m_background(std::make_unique<CColourPicker>()) {}

// Defined here, where CColourPicker is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CPageMap::~CPageMap() = default;

void CPageMap::DoDataExchange(CDataExchange* dx) {
  DDX_CBIndex(dx, kPageMapScheme, m_scheme);
  DDX_Check(dx, kShade, m_shade);
  DDX_Check(dx, kSurface, m_surface);
  DDX_Check(dx, kShowMap, m_showMap);
  DDX_Check(dx, kQuickPan, m_quickPan);
  // The slider is moved by hand in both directions. If it is missing, m_terrain keeps its value.
  auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kPageMapTerrain));
  if (!slider) return;
  if (dx->m_bSaveAndValidate)
    m_terrain = slider->GetPos();
  else
    slider->SetPos(m_terrain);
}

bool CPageMap::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  GetCurrentSettingsPageObject(m_page);
  // The range has to come first: the marks are spaced by it, and the position set by UpdateData at
  // the end must fall within it.
  if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kPageMapTerrain))) slider->SetRange(0, 3);
  PlaceTerrainMarks(*this);
  m_background->SubclassDlgItem(kPageMapBackground, this);
  m_background->SetSelectionMode(CColourPicker::kPickBackground);
  double scheme = kDefaultScheme;
  if (m_page) {
    auto lock = m_settings.ReadLock();
    // The sign is kept apart from the size, since the slider shows only 0 to 3. A stored -2
    // appears as 2 with m_terrainNegative set.
    m_terrainNegative = m_page->terrainResolution < 0;
    m_terrain = std::abs(m_page->terrainResolution);
    scheme = m_page->currentScheme;
    m_showMap = m_page->showMap ? 1 : 0;
    m_quickPan = m_page->mapQuickPan ? 1 : 0;
    CopyStyles(m_working, m_page->elementStyles);
    m_surface = m_page->surfaceObjects ? 1 : 0;
    m_shade = m_page->shadowDir >= 0 ? 1 : 0;
    m_background->SetColour(m_page->backgroundColor);
  } else {
    // Without a page object the dialog still opens, showing the default scheme and its styles.
    InitDefaultStyles(m_working, kDefaultScheme);
  }
  if (auto* schemes = static_cast<CComboBox*>(GetDlgItem(kPageMapScheme)))
    FillComboNearestValue(g_terrainSchemeTable, *schemes, scheme, &m_scheme, true);
  // Taken after the combo is filled, because m_scheme gets its row there. OnSchemeChanged and
  // Store compare against these three values.
  CopyStyles(m_atFill, m_working);
  m_schemeAtFill = m_scheme;
  m_terrainAtFill = m_terrain;
  UpdateData(false);
  return true;
}

void CPageMap::OnSchemeChanged() {
  auto* schemes = static_cast<CComboBox*>(GetDlgItem(kPageMapScheme));
  const int row = schemes ? schemes->GetCurSel() : -1;
  if (row < 0) return;
  // Going back to the row loaded at the start restores the snapshot, while any other row loads
  // that scheme's defaults and drops edits made under the scheme just left.
  if (row == m_schemeAtFill)
    CopyStyles(m_working, m_atFill);
  else
    InitDefaultStyles(m_working, static_cast<int32_t>(std::lround(GetTableValueAt(g_terrainSchemeTable, row))));
}

void CPageMap::OnProperties() {
  CSchemePropDlg dialog(this, m_working);
  if (dialog.DoModal() != IDOK) return;
  auto* schemes = static_cast<CComboBox*>(GetDlgItem(kPageMapScheme));
  // Accepted edits go into the snapshot only while the originally loaded scheme is selected, so
  // another scheme's styles can't replace the page's own.
  if (schemes && schemes->GetCurSel() == m_schemeAtFill) CopyStyles(m_atFill, m_working);
}

bool CPageMap::Store() {
  if (m_page) {
    auto lock = m_settings.WriteLock();
    // A negative resolution survives as long as the slider stands where it was loaded: -2 stays
    // -2, but moving to 3 stores 3. Clearing the flag makes later calls store plain positive
    // values, even back at 2.
    if (m_terrainNegative && m_terrain != m_terrainAtFill) m_terrainNegative = false;
    if (!m_terrainNegative) m_page->terrainResolution = m_terrain;
    // With no scheme selected, the page's styles, scheme and palette are left alone.
    if (m_scheme >= 0) {
      CopyStyles(m_page->elementStyles, m_working);
      m_page->currentScheme = static_cast<int32_t>(std::lround(GetTableValueAt(g_terrainSchemeTable, m_scheme)));
      m_page->SelectTerrainPalette();
    }
    m_page->surfaceObjects = m_surface != 0;
    m_page->shadowDir = m_shade ? kShadowOn : -1;
    m_page->backgroundColor = m_background->GetColour();
    m_page->showMap = m_showMap != 0;
    m_page->mapQuickPan = m_quickPan != 0;
  }
  // Reached after the write lock has gone out of scope, and also when there is no page object.
  m_settings.AddPendingChanges(kPageMapMapDisplay);
  return true;
}
