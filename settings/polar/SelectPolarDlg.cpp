/*
 * Fills a list with the whole built-in glider table and hands back the index of the marked row.
 * The columns are made before the rows, because each row writes its texts into columns 1 to 3.
 * Each row also carries its table index as item data, and OnOK reads the choice from there rather
 * than from the row's position.
 */
#include "settings/polar/SelectPolarDlg.h"

#include <string>

#include "app/ui/layout/DialogLayout.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/window/screen.h"
#include "polar/GliderClasses.h"
#include "polar/GliderTable.h"
#include "settings/polar/PolarFields.h"
#include "settings/polar/PolarTemplates.h"

namespace {

// Looks the code up in two steps: first the table id that belongs to it, then the row with that
// id. A row without a text is passed over, so the result can still be "Unknown".
std::wstring ClassText(int32_t code) {
  const int32_t id = FindTableIdByValue(kGliderClassRows, code);
  for (const ComboTableRow& row : kGliderClassRows)
    if (row.id == id && row.text) return TranslatedText(row.textId, row.text);
  return TranslatedText(45933, L"Unknown");
}

}  // namespace

CSelectPolarDlg::CSelectPolarDlg(CWnd* parent, CUnitConverter& units)
    : CVtxDialog(polarui::kSelectPortrait, parent, L"selectpolar"), m_units(units) {
  SetTemplate(polarui::kSelectPortrait, polarui::kSelectLandscape, polarui::kSelectTall);
}

bool CSelectPolarDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  CDialogLayout layout(m_hWnd, polarui::kGliderList, false, false);
  layout.Apply();
  SetDlgItemText(polarui::kSelectTitle, TranslatedText(45944, L"Select glider"));
  AddColumns();
  AddRows();
  return true;
}

void CSelectPolarDlg::AddColumns() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(polarui::kGliderList));
  list->SetExtendedStyle(list->GetExtendedStyle() | plat::LVS_EX_FULLROWSELECT);
  plat::RECT client{};
  list->GetClientRect(&client);
  // Room for the vertical scroll bar is taken off first, so the four shares fit beside it: a
  // client width of 240 with a bar of 16 leaves 224, split into 78, 33, 56 and 56.
  const int width = client.Width() - plat::GetSystemMetrics(plat::SM_CXVSCROLL);
  struct Column {
    const wchar_t* title;
    int percent;
  };
  // The class takes what the others leave, so no column hides beyond the list's edge.
  constexpr Column kColumns[] = {{L"Glider", 35}, {L"Emax", 15}, {L"Wmin", 25}, {L"Class", 25}};
  for (int i = 0; i < 4; ++i)
    list->InsertColumn(i, TranslatedText(45940 + i, kColumns[i].title), plat::LVCFMT_LEFT, width * kColumns[i].percent / 100);
}

void CSelectPolarDlg::AddRows() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(polarui::kGliderList));
  for (size_t i = 0; i < GliderTableCount; ++i) {
    const GliderRecord& r = GliderTable[i];
    const int row = list->InsertItem(static_cast<int>(i), GliderRecordName(r));
    list->SetItemText(row, 1, PolarGlideText(r.a, r.b, r.c));
    list->SetItemText(row, 2, PolarMinSinkText(m_units, r.a, r.b, r.c));
    list->SetItemText(row, 3, ClassText(r.gliderClass));
    list->SetItemData(row, i);
  }
}

void CSelectPolarDlg::OnOK() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(polarui::kGliderList));
  const int mark = list->GetSelectionMark();
  if (mark < 0) return;
  m_selected = list->GetItemData(mark);
  EndDialog(plat::IDOK);
}
