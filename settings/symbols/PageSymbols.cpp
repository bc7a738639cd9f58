/*
 * Edits the look of one map symbol at a time, chosen from a list. ShowSymbol reads the chosen
 * symbol of the map page into m_look and fits the controls to it; StoreSymbol writes m_look back.
 * Most controls act through LiveChange, which writes the item at once and refreshes the preview,
 * while a position reset waits for StoreSymbol. Switching symbols stores the old one first, so
 * m_symbol, m_item, m_types and m_look must always belong to the same symbol.
 */
#include "settings/symbols/PageSymbols.h"

#include <vector>

#include "app/ui/ComboTable.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"
#include "settings/common/FillRows.h"
#include "settings/symbols/SymbolPreview.h"

using namespace plat;

namespace {

constexpr int kPageSymbolsPortrait = 144;
constexpr int kPageSymbolsLandscape = 10010;
constexpr int kPageSymbolsTall = 11010;
constexpr int kSymbolList = 1023;
constexpr int kPageSymbolsVisible = 1037;
constexpr int kClickable = 1070;
constexpr int kLegend = 1072;
constexpr int kPageSymbolsOutline = 1073;
constexpr int kPageSymbolsFill = 1071;
constexpr int kPageSymbolsReset = 1083;
constexpr int kPageSymbolsSize = 1038;
constexpr int kPageSymbolsType = 1024;
constexpr int kPageSymbolsPreview = 1040;
constexpr uint32_t kSymbolsChanged = 0x2000;

// The symbol list across the top, the boxes in two columns, fill, type and
// size with their labels; the preview below (landscape: beside) them.
DialogTemplate PageSymbolsPageTemplate(int id, int cx, int cy, bool previewBeside) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  constexpr int kPitch = 13;
  // For cx 208 the controls get 202 * 3 / 5 = 121 units and the preview starts at 125, 81 wide;
  // for cx 150 they get 146 and the preview goes below.
  const int width = previewBeside ? (cx - 6) * 3 / 5 : cx - 4;
  const int half = (width - 2) / 2;
  const int label = 30;
  std::vector<DialogItemTemplate> items;
  int y = 2;
  // Adds a label and its control on one line and moves y down by 13. The height may exceed that
  // step, since for a combo box it includes the dropped-down list.
  const auto labelled = [&](int control, const wchar_t* text, const wchar_t* cls, DWORD style, int h) {
    items.push_back({-1, L"STATIC", text, 2, y + 2, label - 2, 9, kShown | SS_LEFT, 0});
    items.push_back({control, cls, L"", 2 + label, y, width - label, h, kTab | style, 0});
    y += kPitch;
  };
  labelled(kSymbolList, L"Symbol", L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, 110);
  items.push_back({kPageSymbolsVisible, L"BUTTON", L"Visible", 2, y, half, 12, kTab | BS_AUTOCHECKBOX, 0});
  items.push_back({kClickable, L"BUTTON", L"Clickable", 4 + half, y, half, 12, kTab | BS_AUTOCHECKBOX, 0});
  y += kPitch;
  items.push_back({kLegend, L"BUTTON", L"Legend", 2, y, half, 12, kTab | BS_AUTOCHECKBOX, 0});
  items.push_back({kPageSymbolsOutline, L"BUTTON", L"Outline", 4 + half, y, half, 12, kTab | BS_AUTOCHECKBOX, 0});
  y += kPitch;
  labelled(kPageSymbolsFill, L"Fill", L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, 110);
  labelled(kPageSymbolsType, L"Type", L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, 90);
  labelled(kPageSymbolsSize, L"Size", L"msctls_trackbar32", 0, 12);
  items.push_back({kPageSymbolsReset, L"BUTTON", L"Reset position", 2, y, width - 2, 13, kTab | BS_PUSHBUTTON, 0});
  // In portrait y is now 95, so the preview gets 150 - 95 - 2 = 53 units; the tall template gives
  // it 93.
  y += kPitch + 2;
  if (previewBeside)
    items.push_back({kPageSymbolsPreview, L"BUTTON", L"Preview", width + 4, 2, cx - width - 6, cy - 4, kShown | BS_OWNERDRAW, 0});
  else
    items.push_back({kPageSymbolsPreview, L"BUTTON", L"Preview", 2, y, cx - 4, cy - y - 2, kShown | BS_OWNERDRAW, 0});
  return FontDialogTemplate(id, WS_CHILD, L"Symbols", cx, cy, std::move(items));
}

// Empties the list first, because it is filled again for each symbol shown. No row is selected
// here; the exchange does that from m_look.typeRow.
void FillTypes(CComboBox& combo, const std::vector<std::wstring>& names) {
  combo.ResetContent();
  for (const std::wstring& name : names) combo.AddString(name.c_str());
}

}  // namespace

void RegisterSymbolsTemplates() {
  RegisterDialogTemplate(PageSymbolsPageTemplate(kPageSymbolsPortrait, 150, 150, false));
  RegisterDialogTemplate(PageSymbolsPageTemplate(kPageSymbolsTall, 150, 190, false));
  RegisterDialogTemplate(PageSymbolsPageTemplate(kPageSymbolsLandscape, 208, 100, true));
}

BEGIN_MESSAGE_MAP(CPageSymbols, CSettingsPage)
  ON_CBN_SELCHANGE(kSymbolList, OnSymbol)
  ON_CBN_SELCHANGE(kPageSymbolsType, OnType)
  ON_CBN_SELCHANGE(kPageSymbolsFill, OnFill)
  ON_BN_CLICKED(kLegend, OnLegend)
  ON_BN_CLICKED(kPageSymbolsOutline, OnOutline)
  ON_BN_CLICKED(kPageSymbolsReset, OnResetPosition)
END_MESSAGE_MAP()

CPageSymbols::CPageSymbols(CSettings& settings)
    : CSettingsPage(settings, kPageSymbolsPortrait, kPageSymbolsLandscape, kPageSymbolsTall, 29008, L"Symbols"),
      m_preview(std::make_unique<CSymbolPreview>()) {}

CPageSymbols::~CPageSymbols() = default;

// Everything but the symbol list goes through m_look, including boxes hidden for the present
// symbol. The list is left out so that OnSymbol can still store the old symbol after a new row has
// been picked.
void CPageSymbols::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kPageSymbolsVisible, m_look.visible);
  DDX_Check(dx, kClickable, m_look.clickable);
  DDX_Check(dx, kLegend, m_look.legend);
  DDX_Check(dx, kPageSymbolsOutline, m_look.outline);
  DDX_CBIndex(dx, kPageSymbolsFill, m_look.fillRow);
  DDX_CBIndex(dx, kPageSymbolsType, m_look.typeRow);
  DDX_Slider(dx, kPageSymbolsSize, m_look.size);
}

bool CPageSymbols::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  GetCurrentSettingsPageObject(m_page);
  m_preview->SubclassDlgItem(kPageSymbolsPreview, this);
  // The range is set before ShowSymbol places the slider, as a trackbar keeps its position within
  // its range.
  if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kPageSymbolsSize))) slider->SetRange(1, 40);
  // The fill functions want somewhere to put a row, but the selection comes from SetCurSel and
  // from ShowSymbol, so the result is ignored.
  int unused = -1;
  if (auto* symbols = static_cast<CComboBox*>(GetDlgItem(kSymbolList))) {
    FillComboFromTable(kSymbolRowsCombo, *symbols, nullptr, &unused, true);
    symbols->SetCurSel(0);
  }
  if (auto* fill = static_cast<CComboBox*>(GetDlgItem(kPageSymbolsFill))) FillComboFromTable(kFillRows, *fill, nullptr, &unused, true);
  // Matches row 0 selected in the list above.
  m_symbol = 0;
  ShowSymbol();
  return true;
}

void CPageSymbols::ShowSymbol() {
  // A reset asked for on the previous symbol must not carry over to this one.
  m_resetPosition = false;
  const SSymbolRow& row = kSymbolRowTable[m_symbol];
  // The names come first, since both the type combo and ReadSymbolLook work with them.
  m_types = SymbolTypeNames(row.typeList);
  if (auto* type = static_cast<CComboBox*>(GetDlgItem(kPageSymbolsType))) FillTypes(*type, m_types);
  const std::pair<int, bool> boxes[] = {
      {kPageSymbolsVisible, row.visibleBox}, {kClickable, row.clickableBox}, {kLegend, row.legendBox}, {kPageSymbolsOutline, row.outlineBox}};
  for (const auto& [id, shown] : boxes)
    if (CWnd* box = GetDlgItem(id)) box->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  {
    // Finding the item and reading its look happen under one lock. The item is null without a page
    // or when the page lacks the symbol, and StoreSymbol then does nothing.
    auto lock = m_settings.ReadLock();
    m_item = m_page ? m_page->FindSym(row.itemId) : nullptr;
    if (m_item) ReadSymbolLook(*m_page, *m_item, m_symbol, m_types, m_look);
  }
  // With no types there is no row to select; -1 leaves the combo empty, and it is disabled as
  // well.
  if (m_types.empty()) m_look.typeRow = -1;
  if (CWnd* type = GetDlgItem(kPageSymbolsType)) type->EnableWindow(!m_types.empty());
  if (CWnd* size = GetDlgItem(kPageSymbolsSize)) size->EnableWindow(m_item && m_look.sized);
  m_preview->Show(m_page, m_item);
  // Comes last, because the type row can be selected only once the combo has its new names.
  UpdateData(false);
}

// Writes m_look as it stands and does not read the controls, so a caller that wants their present
// state runs the exchange first. This is also where a pending position reset is carried out.
void CPageSymbols::StoreSymbol() {
  if (!m_page || !m_item) return;
  {
    auto lock = m_settings.WriteLock();
    StoreSymbolLook(*m_page, *m_item, m_symbol, m_types, m_look, m_resetPosition);
  }
  Relayout();
}

void CPageSymbols::Relayout() {
  if (m_page && m_item) LayoutInMapView(*m_page, *m_item);
}

// The order matters: the controls are read and stored while m_symbol and m_item still mean the old
// symbol, and only then does m_symbol move on. A row outside the table leaves the old symbol
// showing.
void CPageSymbols::OnSymbol() {
  UpdateData(true);
  StoreSymbol();
  const auto* symbols = static_cast<CComboBox*>(GetDlgItem(kSymbolList));
  const int chosen = symbols ? symbols->GetCurSel() : -1;
  if (chosen < 0 || chosen >= kSymbolRows) return;
  m_symbol = chosen;
  ShowSymbol();
}

// Type, fill, legend and outline go into the item at once, so the preview and the map show them.
void CPageSymbols::LiveChange() {
  // Reads all the controls, so a changed Visible or Clickable box, which has no handler of its
  // own, is written along with the rest.
  UpdateData(true);
  if (m_page && m_item) {
    auto lock = m_settings.WriteLock();
    // Passes false so that a pending reset stays pending until StoreSymbol.
    StoreSymbolLook(*m_page, *m_item, m_symbol, m_types, m_look, false);
  }
  Relayout();
  m_preview->Show(m_page, m_item);
}

void CPageSymbols::OnType() { LiveChange(); }
void CPageSymbols::OnFill() { LiveChange(); }
void CPageSymbols::OnLegend() { LiveChange(); }
void CPageSymbols::OnOutline() { LiveChange(); }
// Only sets a mark; the position changes when the symbol is stored, and choosing another symbol
// does that too.
void CPageSymbols::OnResetPosition() { m_resetPosition = true; }

// A trackbar reports movement as WM_HSCROLL with its window handle in lParam, which the message
// map above does not cover. The base class goes first, and the handle is compared so that other
// scroll messages are ignored.
LRESULT CPageSymbols::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CSettingsPage::WindowProc(msg, wParam, lParam);
  CWnd* size = GetDlgItem(kPageSymbolsSize);
  if (msg == WM_HSCROLL && size && reinterpret_cast<HWND>(lParam) == size->m_hWnd) LiveChange();
  return result;
}

// Only the symbol now shown is left to write, as OnSymbol stored the earlier ones. The change is
// announced here once for all of them, since the live changes do not announce themselves.
bool CPageSymbols::Store() {
  StoreSymbol();
  m_settings.AddPendingChanges(kSymbolsChanged);
  return true;
}
