/*
 * Builds the airspace settings page and moves its values between the controls and the map page
 * being edited. One set of controls serves all airspace types: m_shownType says whose values they
 * hold, FillType loads that type and StoreType writes it back. A change of type therefore stores
 * the old type before it loads the new one, and Store has just the shown type left to write.
 * Writes to the map page are made under the settings' write lock. The templates come from a table
 * of rows and are then made taller where needed.
 */
#include "settings/airspace/PageAirspace.h"

#include <cwchar>
#include <string>

#include "app/ui/ComboTable.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/buttons/ThicknessPicker.h"
#include "app/ui/controls/ZoomScaleCombo.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "settings/common/FillRows.h"
#include "settings/common/PageForm.h"

using pageform::Kind;

namespace {

constexpr pageform::Templates kTemplates{142, 10008, 11008};
constexpr int kShow = 1075;
constexpr int kType = 1023;
constexpr int kVisible = 1024;
constexpr int kBorder = 1028;
constexpr int kWidth = 1077;
constexpr int kColour = 1026;
constexpr int kFill = 1025;
constexpr int kLabels = 1071;
constexpr int kFillWarned = 1078;
constexpr int kHideInactive = 1076;
constexpr int kHideAbove = 1275;
constexpr int kDefaults = 1260;
constexpr uint32_t kAirspaceDisplay = 0x20;
// "Aerial sporting and recreation area" beside the type combo's arrow.
constexpr int kLongestType = 104;

// Where the page has room the check box says what it hides in full.
pageform::Row HideInactiveRow() {
  pageform::Row row{Kind::kCheck, kHideInactive, L"Hide inactive airspaces"};
  row.roomyLabel = L"Hide disabled airspaces";
  return row;
}

const pageform::Row kRows[] = {
    {Kind::kCheck, kShow, L"Show airspace"},
    {.kind = Kind::kDropList, .id = kType, .label = L"Type", .choiceUnits = kLongestType},
    {Kind::kDropList, kVisible, L"Visible until"},
    {Kind::kDropList, kBorder, L"Border until"},
    {Kind::kPicker, kWidth, L"Width"},
    {Kind::kPicker, kColour, L"Color"},
    {Kind::kDropList, kFill, L"Fill"},
    {Kind::kCheck, kLabels, L"Show airspace labels"},
    {Kind::kCheck, kFillWarned, L"Fill alarmed airspaces"},
    HideInactiveRow(),
    {Kind::kDropList, kHideAbove, L"Hide airspace above"},
    {Kind::kButton, kDefaults, L"Defaults"},
};

// In the order the page lists them; value: the type id.
const ComboTableRow kTypes[] = {
    {0, 45050, L"Class A", 0},
    {1, 45051, L"Class B", 1},
    {2, 45052, L"Class C", 2},
    {3, 45053, L"Class D", 3},
    {4, 45054, L"Class E", 4},
    {5, 45055, L"Class F", 5},
    {6, 45056, L"Control zone", 6},
    {7, 45057, L"Restricted zone", 7},
    {8, 45058, L"Prohibited zone", 8},
    {9, 45059, L"Dangerous zone", 9},
    {10, 45060, L"Glider sector", 10},
    {11, 45061, L"Airway", 11},
    {12, 45062, L"Transponder mandatory zone", 12},
    {13, 45063, L"Military zone", 13},
    {14, 45080, L"Radio mandatory zone", 15},
    {15, 46071, L"NOTAM", 16},
    {16, 46160, L"Advisory area", 17},
    {17, 46161, L"Air defense ident. zone", 18},
    {18, 46162, L"Flight information region", 19},
    {19, 46163, L"Delegated FIR", 20},
    {20, 46164, L"Traffic information area", 21},
    {21, 46165, L"Special rules zone", 22},
    {22, 46166, L"Temporary flight restriction", 23},
    {23, 46167, L"Aerodrome traffic zone", 24},
    {24, 46168, L"Flight info service area", 25},
    {25, 46169, L"Aerial sporting and recreation area", 26},
    {26, 46170, L"Transponder recommended zone", 27},
    {27, 46171, L"VFR route", 28},
    {28, 46172, L"Alert", 29},
    {29, 46173, L"Temporary reserved", 30},
    {30, 46174, L"Warning", 31},
    {31, 46175, L"Other", 14},
    {-1, 0, nullptr, 0},
};


// The fill, the index lookup and the read-back of both scale combos go through this one table, so
// that an index means the same scale in each of them.
ZoomScaleRow* ZoomTable() { return GetBuiltinZoomTable(kThresholdTable); }

plat::HWND Handle(CWnd* window) { return window ? window->m_hWnd : nullptr; }

// Texts of the run-time rows live as long as the program: a handful of short strings.
const wchar_t* KeptText(const std::wstring& text) {
  // The table rows hold bare character pointers. Each string has its own allocation, so its
  // address stays good while the vector grows. A text already kept is handed out again, so opening
  // the page repeatedly adds nothing new.
  static std::vector<std::unique_ptr<std::wstring>> kept;
  for (const auto& k : kept)
    if (*k == text) return k->c_str();
  kept.push_back(std::make_unique<std::wstring>(text));
  return kept.back()->c_str();
}

}  // namespace

// Builds a table in the same form as the constant ones: numbered rows, then a closing row with
// index -1. The row texts come from KeptText, so the pointers stay good after the local buffer is
// gone and when the vector is moved.
std::vector<ComboTableRow> HideAirspaceAboveRows(bool feet) {
  std::vector<ComboTableRow> rows{{0, 45676, L"None", kSettingsNoValue}};
  const auto add = [&rows](int shown, const wchar_t* unit, double metres) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%d %ls", shown, unit);
    // The current size serves as the next row number: "None" holds 0, so the first altitude gets
    // 1. The text shows the chosen unit while the value is in metres, so 5000 ft is stored as
    // 1524.
    rows.push_back(ComboTableRow{static_cast<int32_t>(rows.size()), 0, KeptText(text), metres});
  };
  if (feet) {
    for (int ft = 4000; ft <= 18000; ft += 1000) add(ft, L"ft", ft * 0.3048);
  } else {
    // The steps widen with height: 1000 to 2000 m by 200 gives six rows, then 2500 to 5500 m by
    // 500 gives seven.
    for (int m = 1000; m <= 2000; m += 200) add(m, L"m", m);
    for (int m = 2500; m <= 5500; m += 500) add(m, L"m", m);
  }
  rows.push_back(ComboTableRow{-1, 0, nullptr, 0});
  return rows;
}

namespace {

// The airspace page measures the page font fitted to a larger screen: its
// landscape and tall templates are as tall as the tallest page of their
// layout, so that every page fits at that font.
constexpr int kTallestLandscapePage = 135;
constexpr int kTallestTallPage = 200;

// Raises a registered template to at least cy and never shrinks one; an unknown id is ignored. The
// change is made on a copy, which is then registered with the same id.
void GrowTemplate(int32_t id, int cy) {
  auto found = plat::FindDialogTemplate(id);
  if (!found || found->cy >= cy) return;
  plat::DialogTemplate taller = *found;
  taller.cy = cy;
  plat::RegisterDialogTemplate(std::move(taller));
}

}  // namespace

void RegisterAirspaceTemplates() {
  pageform::RegisterPage(kTemplates, L"Airspace", kRows);
  // Has to follow RegisterPage, since GrowTemplate does nothing for a template it can't find. The
  // portrait template keeps its own height.
  GrowTemplate(kTemplates.landscape, kTallestLandscapePage);
  GrowTemplate(kTemplates.tall, kTallestTallPage);
}

CPageAirspace::CPageAirspace(CSettings& settings, CUnitConverter& units)
    : CSettingsPage(settings, kTemplates.portrait, kTemplates.landscape, kTemplates.tall, 29003, L"Airspace"),
      m_units(units),
      m_colour(std::make_unique<CColourPicker>()),
      m_width(std::make_unique<CThicknessPicker>()) {}

CPageAirspace::~CPageAirspace() = default;

BEGIN_MESSAGE_MAP(CPageAirspace, CSettingsPage)
  ON_CBN_SELCHANGE(kType, OnTypeChanged)
  ON_BN_CLICKED(kDefaults, OnDefaults)
END_MESSAGE_MAP()

void CPageAirspace::DoDataExchange(CDataExchange* dx) {
  // The colour and width pickers are absent here: FillType and StoreType talk to them directly.
  // The scale, border and fill indexes belong to the shown type, the rest to the whole page.
  DDX_Check(dx, kShow, m_show);
  DDX_CBIndex(dx, kType, m_typeIndex);
  DDX_CBIndex(dx, kVisible, m_visibleIndex);
  DDX_CBIndex(dx, kBorder, m_borderIndex);
  DDX_CBIndex(dx, kFill, m_fillIndex);
  DDX_Check(dx, kLabels, m_labels);
  DDX_Check(dx, kFillWarned, m_fillWarned);
  DDX_Check(dx, kHideInactive, m_hideInactive);
  DDX_CBIndex(dx, kHideAbove, m_hideAboveIndex);
}

// The order matters: the map page, the altitude rows and both pickers must be ready before
// FillPage uses them. The type combo is filled just this once, as its rows don't depend on the
// settings.
bool CPageAirspace::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  GetCurrentSettingsPageObject(m_page);
  m_hideAbove = HideAirspaceAboveRows(m_units.Quantity(EQuantity::Altitude).unitName == L"ft");
  m_colour->SubclassDlgItem(kColour, this);
  m_colour->SetSelectionMode(CColourPicker::kPickBackground);
  m_width->SubclassDlgItem(kWidth, this);
  // Both limits fit the uint8_t that StoreType casts the thickness to.
  m_width->SetRange(1, 8);
  if (auto* types = static_cast<CComboBox*>(GetDlgItem(kType))) FillComboFromTable(kTypes, *types, L"Class A", &m_typeIndex, true);
  FillPage();
  return true;
}

// Steps 2 to 5 of the fill; also after "Defaults".
void CPageAirspace::FillPage() {
  // Goes back to the first type in the list and reads its id from the table, so that index and id
  // agree. The members set here reach the controls through the UpdateData(false) at the end of
  // FillType.
  m_typeIndex = 0;
  m_shownType = static_cast<int32_t>(kTypes[0].value);
  m_show = m_page && m_page->showAirspace ? 1 : 0;
  m_labels = m_page && m_page->showAsLabels ? 1 : 0;
  m_fillWarned = m_page && m_page->fillWarnAirspace ? 1 : 0;
  m_hideInactive = m_page && m_page->hideOffAirspace ? 1 : 0;
  if (auto* hide = static_cast<CComboBox*>(GetDlgItem(kHideAbove)))
    FillComboNearestValue(m_hideAbove.data(), *hide, m_settings.warnings.hideAirspaceAbove, &m_hideAboveIndex, true);
  FillType();
}

// Loads the controls from the type in m_shownType. Without a map page it falls back to scale 0,
// fill alpha 255, colour 0 and width 1. The indexes are set before UpdateData, which copies them
// to the combos.
void CPageAirspace::FillType() {
  const ZoomStyle* style = m_page ? &m_page->airspaceStyles[m_shownType] : nullptr;
  const double visible = style ? style->zoom : 0;
  const double border = m_page ? m_page->airspaceInsetZoom[m_shownType] : 0;
  FillZoomScaleCombo(Handle(GetDlgItem(kVisible)), visible, m_visibleIndex, false, ZoomTable());
  m_visibleIndex = FindZoomScaleIndex(visible, ZoomTable());
  FillZoomScaleCombo(Handle(GetDlgItem(kBorder)), border, m_borderIndex, false, ZoomTable());
  m_borderIndex = FindZoomScaleIndex(border, ZoomTable());
  if (auto* fill = static_cast<CComboBox*>(GetDlgItem(kFill)))
    FillComboNearestValue(kFillRows, *fill, style ? style->pen.GetFillAlpha() : 255, &m_fillIndex, true);
  m_colour->SetColour(style ? style->pen.GetPenColor() : 0);
  m_width->SetThickness(style ? style->pen.GetPenWidth() : 1);
  // This writes every exchanged member, the page-wide check boxes too, so those members must be
  // current. OnTypeChanged reads the controls first for that reason; otherwise ticks made since
  // the last exchange would be lost.
  UpdateData(false);
}

// Writes the controls to the type in m_shownType, not to the one selected in the combo. The caller
// must hold the write lock and have read the controls into the members. A combo with no selection
// has index -1 and leaves its stored value alone.
void CPageAirspace::StoreType() {
  if (!m_page) return;
  ZoomStyle& style = m_page->airspaceStyles[m_shownType];
  if (m_visibleIndex >= 0) style.zoom = GetZoomScaleComboValue(Handle(GetDlgItem(kVisible)), m_visibleIndex, ZoomTable());
  if (m_fillIndex >= 0) style.pen.SetFillAlpha(static_cast<int>(GetTableValueAt(kFillRows, m_fillIndex)));
  style.pen.SetColor(m_colour->GetColour(), true, true);
  style.pen.SetPenWidth(static_cast<uint8_t>(m_width->GetThickness()));
  if (m_borderIndex >= 0)
    m_page->airspaceInsetZoom[m_shownType] = GetZoomScaleComboValue(Handle(GetDlgItem(kBorder)), m_borderIndex, ZoomTable());
}

void CPageAirspace::OnTypeChanged() {
  // After this m_typeIndex is already the new type while m_shownType is still the old one, so
  // StoreType puts the edits where they belong.
  UpdateData(true);
  {
    // The map page is live: the "Map" thread draws from it.
    auto lock = m_settings.WriteLock();
    StoreType();
  }
  if (m_typeIndex < 0) return;
  // List position and type id are not the same number: row 14, "Radio mandatory zone", has id 15,
  // and row 31, "Other", has id 14. The styles are indexed by id, so the position must go through
  // the table.
  m_shownType = static_cast<int32_t>(GetTableValueAt(kTypes, m_typeIndex));
  FillType();
}

void CPageAirspace::OnDefaults() {
  if (!m_page) return;
  if (AfxMessageBox(TranslatedText(45326, L"Are you sure?"), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
  {
    auto lock = m_settings.WriteLock();
    m_page->SetAirspaceDefaults();
  }
  // Setting the selection from code sends no CBN_SELCHANGE, so OnTypeChanged doesn't run and can't
  // store the old controls over the new defaults. FillPage has to be called to show them.
  if (auto* types = static_cast<CComboBox*>(GetDlgItem(kType))) types->SetCurSel(0);
  FillPage();
}

bool CPageAirspace::Store() {
  auto lock = m_settings.WriteLock();
  // Types visited earlier were stored when they were left, so the shown one is the last to write.
  StoreType();
  if (m_page) {
    m_page->showAirspace = m_show != 0;
    m_page->showAsLabels = m_labels != 0;
    m_page->fillWarnAirspace = m_fillWarned != 0;
    m_page->hideOffAirspace = m_hideInactive != 0;
  }
  // This value belongs to the settings and not to the map page, so it is stored even when there is
  // no page. Row 0, "None", gives kSettingsNoValue.
  if (m_hideAboveIndex >= 0) m_settings.warnings.hideAirspaceAbove = GetTableValueAt(m_hideAbove.data(), m_hideAboveIndex);
  // Released by hand so that AddPendingChanges runs outside the lock.
  lock.unlock();
  m_settings.AddPendingChanges(kAirspaceDisplay);
  return true;
}
