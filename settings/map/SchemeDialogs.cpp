/*
 * Runs the two scheme dialogs: one edits a caller's style table, the other returns a chosen scheme
 * number. The property dialog lists the object kinds that the registered source reports, and a
 * list row leads through m_kinds to a kind, which is also the index into the style table. One set
 * of controls serves all kinds, so the values shown are stored under the old row before another
 * row is displayed. Copying from a scheme replaces the table's styles and then refreshes the
 * controls. The kind source must be set before the property dialog opens, or its list is empty.
 */
#include "settings/map/SchemeDialogs.h"

#include <cmath>
#include <cstdlib>

#include "app/ui/ComboTable.h"
#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/buttons/ThicknessPicker.h"
#include "app/ui/controls/ZoomScaleCombo.h"
#include "app/ui/layout/DialogLayout.h"
#include "core/locale/Localization.h"
#include "config/mappage/MapPage.h"
#include "config/mappage/PageTables.h"
#include "config/zoom/ZoomScales.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"
#include "settings/common/FillRows.h"

using namespace plat;


namespace {

constexpr int kObject = 1299;
constexpr int kSchemeDialogsVisible = 1078;
constexpr int kSchemeDialogsColour = 1024;
constexpr int kSchemeDialogsWidth = 1025;
constexpr int kSchemeDialogsFill = 1026;
constexpr int kSchemeDialogsCopy = 1083;
constexpr int kSchemeDialogsScheme = 1023;

// The object table: text, kind, and whether width and fill apply.
struct ObjectRow {
  int32_t textId;
  const wchar_t* text;
  // Doubles as the index into the style table, so it must stay within that table's bounds.
  int32_t kind;
  bool width;
  bool fill;
};
// Kinds 0 to 17 each appear once. The order here is the order of the list on screen, not that of
// the kinds. Airport and Track have neither width nor fill, which leaves them visibility and
// colour.
constexpr ObjectRow kObjects[] = {
    {45840, L"Town", 4, false, true},         {45841, L"Water", 0, true, true},
    {45842, L"Minor water", 9, true, true},   {45843, L"Highway", 3, true, false},
    {45844, L"Road", 1, true, false},         {45845, L"Minor road", 11, true, false},
    {45846, L"Street", 10, true, false},      {45847, L"Rail", 2, true, false},
    {45848, L"Power line", 14, true, false},  {45849, L"Airport", 13, false, false},
    {45850, L"Track", 12, false, false},      {45851, L"Glacier", 5, false, true},
    {45852, L"Forest", 6, false, true},       {45853, L"Minor forest", 15, false, true},
    {45854, L"Field", 7, false, true},        {45855, L"Minor field", 16, false, true},
    {45856, L"Grass", 8, false, true},        {45857, L"Minor grass", 17, false, true},
};
constexpr int32_t kTown = 4;

// While this is null, the property dialog lists no kinds.
bool (*g_hasKind)(int32_t) = nullptr;

// Returns null for an unknown kind, including the -1 that KindAt gives for a bad row; ShowStyle
// and StoreStyle then do nothing.
const ObjectRow* FindObject(int32_t kind) {
  for (const ObjectRow& row : kObjects)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Filling, selecting and reading the visibility combo all go through this one table, so that an
// index means the same scale in each.
ZoomScaleRow* VisibilityTable() { return GetBuiltinZoomTable(kThresholdTable); }

HWND SchemeDialogsHandle(CWnd* window) { return window ? window->m_hWnd : nullptr; }

// Fields are placed from the top and the buttons from the bottom edge, so cy must leave room
// between them. At a height of 114 the copy button starts at 82, just under the fill row that
// starts at 69. The 90 given for each combo box includes its dropped list.
DialogTemplate SchemeDialogsPropTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  constexpr int kLabel = 50;
  const int field = cx - kLabel - 4;
  std::vector<DialogItemTemplate> items = {
      {-1, L"STATIC", L"Object properties", 2, 4, cx - 4, 9, kShown | SS_LEFT, 0},
      {kObject, L"COMBOBOX", L"", 2, 15, cx - 4, 90, kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
      {-1, L"STATIC", L"Visible until", 2, 32, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kSchemeDialogsVisible, L"COMBOBOX", L"", 2 + kLabel, 30, field, 90, kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
      {-1, L"STATIC", L"Color", 2, 45, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kSchemeDialogsColour, L"BUTTON", L"", 2 + kLabel, 43, field, 12, kTab, 0},
      {-1, L"STATIC", L"Width", 2, 58, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kSchemeDialogsWidth, L"BUTTON", L"", 2 + kLabel, 56, field, 12, kTab, 0},
      {-1, L"STATIC", L"Fill", 2, 71, kLabel - 2, 9, kShown | SS_LEFT, 0},
      {kSchemeDialogsFill, L"COMBOBOX", L"", 2 + kLabel, 69, field, 90, kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
      {kSchemeDialogsCopy, L"BUTTON", L"Copy from scheme...", 2, cy - 32, cx - 4, 13, kTab | BS_PUSHBUTTON, 0},
      {IDOK, L"BUTTON", L"OK", 2, cy - 16, (cx - 6) / 2, 14, kTab | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, L"BUTTON", L"Cancel", 4 + (cx - 6) / 2, cy - 16, (cx - 6) / 2, 14, kTab | BS_PUSHBUTTON, 0},
  };
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Scheme properties", cx, cy, std::move(items));
}

DialogTemplate CopyTemplate(int id, int cx, int cy) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  std::vector<DialogItemTemplate> items = {
      {-1, L"STATIC", L"Copy from scheme", 2, 4, cx - 4, 9, kShown | SS_LEFT, 0},
      {kSchemeDialogsScheme, L"COMBOBOX", L"", 2, 15, cx - 4, 90, kTab | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
      {IDOK, L"BUTTON", L"OK", 2, cy - 16, (cx - 6) / 2, 14, kTab | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, L"BUTTON", L"Cancel", 4 + (cx - 6) / 2, cy - 16, (cx - 6) / 2, 14, kTab | BS_PUSHBUTTON, 0},
  };
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Copy scheme", cx, cy, std::move(items));
}

}  // namespace

// The pointer is kept and called each time the property dialog opens, so the function must stay
// callable until it is replaced.
void SetTerrainKindSource(bool (*hasKind)(int32_t kind)) { g_hasKind = hasKind; }

// Each dialog has three templates, and the ids must match those its constructor passes to
// SetTemplate.
void RegisterSchemeTemplates() {
  RegisterDialogTemplate(SchemeDialogsPropTemplate(270, 150, 120));
  RegisterDialogTemplate(SchemeDialogsPropTemplate(11065, 150, 120));
  RegisterDialogTemplate(SchemeDialogsPropTemplate(10065, 180, 114));
  RegisterDialogTemplate(CopyTemplate(324, 150, 56));
  RegisterDialogTemplate(CopyTemplate(11080, 150, 56));
  RegisterDialogTemplate(CopyTemplate(10080, 180, 56));
}

BEGIN_MESSAGE_MAP(CSchemePropDlg, CVtxDialog)
  ON_CBN_SELCHANGE(kObject, OnObjectChanged)
  ON_BN_CLICKED(kSchemeDialogsCopy, OnCopyFromScheme)
END_MESSAGE_MAP()

CSchemePropDlg::CSchemePropDlg(CWnd* parent, ZoomStyle* styles)
    : CVtxDialog(270, parent, L"schemeprop"),
      m_styles(styles),
      m_colour(std::make_unique<CColourPicker>()),
      m_width(std::make_unique<CThicknessPicker>()) {
  SetTemplate(270, 10065, 11065);
}

// Defined here because the header only declares the two picker classes, and deleting them needs
// their full types.
CSchemePropDlg::~CSchemePropDlg() = default;

int32_t CSchemePropDlg::KindAt(int row) const {
  return row >= 0 && row < static_cast<int>(m_kinds.size()) ? m_kinds[static_cast<size_t>(row)] : -1;
}

bool CSchemePropDlg::OnInitDialogBody() {
  if (m_nIDTemplate == 11065) StretchAcross(m_hWnd);
  CVtxDialog::OnInitDialogBody();
  m_colour->SubclassDlgItem(kSchemeDialogsColour, this);
  m_colour->SetSelectionMode(CColourPicker::kPickBackground);
  m_width->SubclassDlgItem(kSchemeDialogsWidth, this);
  m_width->SetRange(1, 8);
  auto* objects = static_cast<CComboBox*>(GetDlgItem(kObject));
  // The list is rebuilt from empty so that its indices match the rows of the combo box. That box
  // has no sort style, so AddString appends and the two stay in step.
  m_kinds.clear();
  int nearest = -1;
  for (const ObjectRow& row : kObjects) {
    if (!g_hasKind || !g_hasKind(row.kind)) continue;
    if (objects) objects->AddString(TranslatedText(row.textId, row.text));
    const int at = static_cast<int>(m_kinds.size());
    m_kinds.push_back(row.kind);
    // Selects Town if it is present, otherwise the kind with the closest number. The strict
    // comparison lets the earlier row win a tie: without Town (4), Highway (3) and Glacier (5) are
    // both 1 away, and Highway is listed first.
    if (nearest < 0 || std::abs(row.kind - kTown) < std::abs(KindAt(nearest) - kTown)) nearest = at;
  }
  if (objects) objects->SetCurSel(nearest);
  // m_row names the row whose values the controls hold, which during a selection change is not yet
  // the row selected in the combo box.
  m_row = nearest;
  // This index only satisfies the call; ShowStyle picks the real selection from the style.
  int32_t index = 0;
  FillZoomScaleCombo(SchemeDialogsHandle(GetDlgItem(kSchemeDialogsVisible)), 0, index, true, VisibilityTable());
  ShowStyle();
  return true;
}

void CSchemePropDlg::ShowStyle() {
  const ObjectRow* object = FindObject(KindAt(m_row));
  if (!m_styles || !object) return;
  const ZoomStyle& style = m_styles[object->kind];
  if (auto* visible = static_cast<CComboBox*>(GetDlgItem(kSchemeDialogsVisible)))
    visible->SetCurSel(FindZoomScaleIndex(style.zoom, VisibilityTable()));
  m_colour->SetColour(style.pen.GetBrushColor());
  // Hiding does more than tidy the dialog: StoreStyle takes a hidden width or fill control as not
  // applying to the kind.
  m_width->ShowWindow(object->width ? SW_SHOW : SW_HIDE);
  if (object->width) m_width->SetThickness(style.pen.GetPenWidth());
  auto* fill = static_cast<CComboBox*>(GetDlgItem(kSchemeDialogsFill));
  if (!fill) return;
  fill->ShowWindow(object->fill ? SW_SHOW : SW_HIDE);
  if (!object->fill) return;
  int index = -1;
  // The alpha may lie between the listed steps, so the nearest row is selected.
  FillComboNearestValue(kFillRows, *fill, style.pen.GetFillAlpha(), &index, true);
  fill->SetCurSel(index);
}

// Takes the row as an argument because the combo box may already have moved on. Controls without a
// selection leave their part of the style unchanged.
void CSchemePropDlg::StoreStyle(int row) {
  const ObjectRow* object = FindObject(KindAt(row));
  if (!m_styles || !object) return;
  ZoomStyle& style = m_styles[object->kind];
  if (auto* visible = static_cast<CComboBox*>(GetDlgItem(kSchemeDialogsVisible)); visible && visible->GetCurSel() >= 0)
    style.zoom = GetZoomScaleComboValue(visible->m_hWnd, visible->GetCurSel(), VisibilityTable());
  // IsWindowVisible is also false while the dialog itself is hidden, so colour, fill and width are
  // stored only while it is on screen.
  if (m_colour->IsWindowVisible()) style.pen.SetColor(m_colour->GetColour(), true, true);
  auto* fill = static_cast<CComboBox*>(GetDlgItem(kSchemeDialogsFill));
  // A hidden fill box may still hold the value of a kind shown earlier; this check keeps it out of
  // the present style.
  if (fill && fill->IsWindowVisible() && fill->GetCurSel() >= 0)
    style.pen.SetFillAlpha(static_cast<int>(GetTableValueAt(kFillRows, fill->GetCurSel())));
  if (m_width->IsWindowVisible()) style.pen.SetPenWidth(static_cast<uint8_t>(m_width->GetThickness()));
}

void CSchemePropDlg::OnObjectChanged() {
  // Must come before m_row changes, or the old object's values would be written to the new
  // object's style.
  StoreStyle(m_row);
  auto* objects = static_cast<CComboBox*>(GetDlgItem(kObject));
  m_row = objects ? objects->GetCurSel() : -1;
  ShowStyle();
}

void CSchemePropDlg::OnCopyFromScheme() {
  if (!m_styles) return;
  CCopySchemeDlg dialog(this);
  if (dialog.DoModal() != IDOK || dialog.Chosen() == CCopySchemeDlg::kNone) return;
  ZoomStyle fresh[CMapPage::kElementStyles];
  // The scratch table starts from the present styles, so anything InitDefaultStyles doesn't set
  // keeps its value.
  for (int i = 0; i < CMapPage::kElementStyles; ++i) fresh[i] = m_styles[i];
  InitDefaultStyles(fresh, dialog.Chosen());
  for (int i = 0; i < CMapPage::kElementStyles; ++i) m_styles[i] = fresh[i];
  // Without this refresh the controls would still hold the old values, and the next StoreStyle
  // would write them over the copied style.
  ShowStyle();
}

void CSchemePropDlg::OnOK() {
  // Rows left earlier were stored on the change of selection; the row still on show is stored
  // here, before the base class closes the dialog.
  StoreStyle(m_row);
  CVtxDialog::OnOK();
}

CCopySchemeDlg::CCopySchemeDlg(CWnd* parent) : CVtxDialog(324, parent, L"copyscheme") { SetTemplate(324, 10080, 11080); }

bool CCopySchemeDlg::OnInitDialogBody() {
  if (m_nIDTemplate == 11080) StretchAcross(m_hWnd);
  CVtxDialog::OnInitDialogBody();
  if (auto* schemes = static_cast<CComboBox*>(GetDlgItem(kSchemeDialogsScheme))) {
    int index = -1;
    // Leaving out the row with value 255 means that list positions need not match table rows, so
    // OnOK has to translate the selection.
    FillComboFromTable(g_terrainSchemeTable, *schemes, nullptr, &index, true,
                       [](const ComboTableRow& row) { return row.value != 255; });
    schemes->SetCurSel(0);
  }
  // Chosen() stays at kNone until OK finds a scheme, so a cancelled dialog reports no choice.
  m_scheme = kNone;
  return true;
}

void CCopySchemeDlg::OnOK() {
  auto* schemes = static_cast<CComboBox*>(GetDlgItem(kSchemeDialogsScheme));
  const int item = schemes ? schemes->GetCurSel() : -1;
  if (item >= 0) {
    // Goes from list position to table row and then to scheme value. If no row is found, m_scheme
    // remains kNone and the property dialog copies nothing.
    const int32_t row = GetComboItemId(g_terrainSchemeTable, *schemes, item);
    if (const ComboTableRow* found = FindTableRow(g_terrainSchemeTable, row))
      m_scheme = static_cast<int32_t>(std::lround(found->value));
  }
  CVtxDialog::OnOK();
}
