/*
 * Shows the loaded NOTAMs in a sortable list and opens the filter and details dialogs on it. The
 * sort key and the two check boxes are the inputs of Fill, which rebuilds the rows whenever one of
 * them or the filter changes. Selection changes come back as list notifications and update just
 * the counter. With no NOTAMs in the database, a message takes the place of the list and the
 * controls around it are disabled.
 */
#include "airspace/dialogs/NotamsDlg.h"

#include <cmath>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/dialogs/AirspaceDetailsDlg.h"
#include "airspace/dialogs/NotamFilterDlg.h"
#include "airspace/dialogs/NotamRefresh.h"
#include "app/ui/ComboTable.h"
#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kNotamsDlgPortrait = 346, kNotamsDlgLandscape = 10100, kNotamsDlgTall = 11100;
// The data service's page for airspace files with NOTAMs.
constexpr const wchar_t* kServicePage = L"https://www.lumafile.example/airspace";

// The last number of a row is the sort key handed to the list: choosing "FIR" gives 6, "Ident"
// gives 5. The row with -1 ends the table and has to stay last.
constexpr ComboTableRow kSorts[] = {{0, 46247, L"Distance", 3}, {1, 46248, L"ATS Unit", 4}, {2, 46249, L"FIR", 6},
                                    {3, 46250, L"Ident", 5},    {4, 46251, L"Created", 7},  {-1, 0, nullptr, 0}};

DialogTemplate NotamsTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  const DWORD check = kShown | WS_TABSTOP | BS_AUTOCHECKBOX;
  const DWORD button = kShown | WS_TABSTOP | BS_PUSHBUTTON;
  const DWORD list = kShown | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL |
                     LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED;
  std::vector<DialogItemTemplate> items;
  const int half = (cx - 4) / 2;
  int y = 2;
  items.push_back({kNlFiltered, L"BUTTON", L"Show filtered", 2, y, half - 2, 12, check, 0});
  items.push_back({kNlInactive, L"BUTTON", L"Show inactive", 2 + half, y, half - 2, 12, check, 0});
  y += 14;
  const int third = (cx - 4) / 3;
  items.push_back({kNlFilter, L"BUTTON", L"Filter...", 2, y, third - 2, 13, button, 0});
  items.push_back({kNlSort, L"COMBOBOX", L"", 2 + third, y, third - 2, 80, kShown | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0});
  items.push_back({kNlCount, L"STATIC", L"999/999", 2 + 2 * third, y + 2, third - 2, 10, kShown | SS_RIGHT, 0});
  y += 16;
  const int bottom = cy - 16;
  // Shares the area of the list; OnInitDialogBody hides one of the two.
  items.push_back({kNlMessage, L"STATIC", L"", 4, y + 4, cx - 8, bottom - y - 8, kShown | SS_CENTER, 0});
  items.push_back({kNlList, L"SysListView32", L"", 2, y, cx - 4, bottom - y - 2, list, 0});
  // Landscape puts the button in the right half (x 106, width 100 for cx 208), portrait uses the
  // full width.
  items.push_back({kNlDetails, L"BUTTON", L"Details...", landscape ? cx - half : 2, bottom, landscape ? half - 2 : cx - 4,
                   14, button, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"NOTAMs", cx, cy, std::move(items));
}

}  // namespace

void RegisterNotamTemplates() {
  RegisterDialogTemplate(NotamsTemplate(kNotamsDlgPortrait, 150, 170, false));
  RegisterDialogTemplate(NotamsTemplate(kNotamsDlgLandscape, 208, 100, true));
  RegisterDialogTemplate(NotamsTemplate(kNotamsDlgTall, 150, 200, false));
}

CNotamsDlg::CNotamsDlg(CWnd* parent) : CVtxDialog(kNotamsDlgPortrait, parent, L"notams") {
  SetTemplate(kNotamsDlgPortrait, kNotamsDlgLandscape, kNotamsDlgTall);
  SetAutoClose(0, false);
}

// The order matters: the layout is applied before the list is attached, and the sort box and check
// box are set before Fill reads them.
bool CNotamsDlg::OnInitDialogBody() {
  m_list.SetNotamLayout();
  CVtxDialog::OnInitDialogBody();
  // After the base: a full-screen dialog has its size only then.
  CDialogLayout layout(m_hWnd, kNlList, false, false);
  layout.Apply();
  m_list.SubclassDlgItem(kNlList, this);
  auto* sort = static_cast<CComboBox*>(GetDlgItem(kNlSort));
  int index = -1;
  FillComboNearestValue(kSorts, *sort, m_sortKey, &index, true);
  sort->SetCurSel(index);
  // Inactive NOTAMs are listed at first, filtered ones are not.
  CheckDlgButton(kNlInactive, BST_CHECKED);
  Fill();
  // Asks the database, not the list: when the filter hides every NOTAM the list is empty, but the
  // controls stay enabled so that the filter can be changed.
  if (GetAirspaceDatabase().GetNotamCount() != 0) {
    GetDlgItem(kNlMessage)->ShowWindow(SW_HIDE);
    return true;
  }
  m_list.ShowWindow(SW_HIDE);
  for (int id : {kNlFiltered, kNlInactive, kNlFilter, kNlSort, kNlCount, kNlDetails}) GetDlgItem(id)->EnableWindow(false);
  // Picks the advice to show: where to get a file if the service setting is on, otherwise how to
  // enable NOTAMs. Without settings it counts as off.
  const bool service = g_settings && g_settings->Read(&CSettings::system).lumafileNotams;
  std::wstring message;
  if (service)
    message = TranslatedText(46255, L"No NOTAMs loaded. Copy an airspace file containing NOTAMs onto the device. Visit ") +
              L"\"" + kServicePage + L"\"" + L" or use Skarvel Updater.";
  else
    message = TranslatedText(46256, L"No NOTAMs loaded. Copy an airspace file containing NOTAMs onto the device and "
                                    L"enable NOTAMs under Settings/Files.");
  SetDlgItemText(kNlMessage, message);
  return true;
}

// Reads both boxes afresh on each call, so callers only change a control or m_sortKey first. The
// count comes last because it depends on the new rows.
void CNotamsDlg::Fill() {
  m_list.FillNotams(m_sortKey, IsDlgButtonChecked(kNlInactive) == BST_CHECKED,
                    IsDlgButtonChecked(kNlFiltered) == BST_CHECKED, nullptr);
  m_list.RecalcRowHeight();
  UpdateCount();
}

// The selection mark is zero-based and -1 without a selection, so the third of 12 rows reads
// "3/12" and no selection "0/12".
void CNotamsDlg::UpdateCount() {
  SetDlgItemText(kNlCount, FormattedText(L"%d/%d", m_list.GetSelectionMark() + 1, m_list.GetItemCount()));
}

void CNotamsDlg::RunFilter() {
  CNotamFilterDlg filter(this);
  if (filter.DoModal() != IDOK) return;
  // Comes before Fill so that the rows can reflect an evaluation with the new filter. The result
  // is not needed: the list is refilled even if the thread did not answer.
  RefreshNotamsNow();
  Fill();
}

// The mark is an index into the list's own enumeration, so both are passed together; without an
// enumeration or a selection nothing opens.
void CNotamsDlg::RunDetails() {
  const int mark = m_list.GetSelectionMark();
  if (!m_list.GetEnum() || mark < 0) return;
  CAirspaceDetailsDlg details(this, m_list.GetEnum(), mark);
  // A result of 1 renews the row texts and repaints without a refill, so the rows keep their
  // order.
  if (details.DoModal() == 1) {
    m_list.RefreshRowTexts();
    m_list.Invalidate(false);
  }
}

bool CNotamsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kNlSort && code == CBN_SELCHANGE) {
    auto* sort = static_cast<CComboBox*>(GetDlgItem(kNlSort));
    const ComboTableRow* row = FindTableRow(kSorts, GetComboItemId(kSorts, *sort, sort->GetCurSel()));
    // The table holds its values as floating point, hence the rounding. If no row matches, the
    // previous key stays in use.
    if (row) m_sortKey = static_cast<int>(std::lround(row->value));
    Fill();
    return true;
  }
  if (code == BN_CLICKED || lParam == 0) {
    switch (id) {
      case kNlFiltered:
      case kNlInactive: Fill(); return true;
      case kNlFilter: RunFilter(); return true;
      case kNlDetails: RunDetails(); return true;
      default: break;
    }
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

bool CNotamsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kNlList && header->code == static_cast<UINT>(LVN_ITEMCHANGED)) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // State changes include the selection moving to another row, which changes the first number of
    // the counter. The base class gets the notification in either case.
    if (change->uChanged & LVIF_STATE) UpdateCount();
  }
  return CVtxDialog::OnNotify(wParam, lParam, result);
}
