/*
 * Builds a dialog with an action list, an optional key field and OK and Cancel, in three sizes.
 * The caller runs Init, then the modal loop, then GetResult. Init's values sit in the members that
 * OnInitDialogBody uses to mark the current row and fill the key field, and OnOK overwrites those
 * same members with the choice. The templates have to be registered before the dialog is opened.
 */
#include "settings/commands/SelectActionDlg.h"

#include <vector>

#include "app/ui/commands/KeyTable.h"
#include "app/ui/layout/DialogLayout.h"
#include "app/ui/lists/ActionListCtrl.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace {

constexpr int kSelectActionDlgList = 1061;
constexpr int kKeyLabel = 1229;
constexpr int kKey = 1072;
constexpr int kSelectActionDlgPortrait = 184;
constexpr int kSelectActionDlgLandscape = 10031;
constexpr int kSelectActionDlgTall = 11031;

// Landscape puts the key field and buttons in a column right of the list: at cx 208, side is 152
// and the list is 148 wide. Otherwise they go below it: at cy 170 the list is 132 high, the key
// field starts at 136 and the buttons at 154.
DialogTemplate ActionTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  const DWORD list = kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  std::vector<DialogItemTemplate> items;
  if (landscape) {
    const int side = cx - 56;
    items = {{kSelectActionDlgList, L"SysListView32", L"", 2, 2, side - 4, cy - 4, list, 0},
             {kKeyLabel, L"STATIC", L"Key", side, 4, 50, 9, kShown | SS_LEFT, 0},
             {kKey, L"EDIT", L"", side, 14, 50, 12, kTab | WS_BORDER | ES_AUTOHSCROLL, 0},
             {IDOK, L"BUTTON", L"OK", side, cy - 34, 50, 14, kTab | BS_DEFPUSHBUTTON, 0},
             {IDCANCEL, L"BUTTON", L"Cancel", side, cy - 17, 50, 14, kTab | BS_PUSHBUTTON, 0}};
  } else {
    const int listHeight = cy - 38;
    items = {{kSelectActionDlgList, L"SysListView32", L"", 2, 2, cx - 4, listHeight, list, 0},
             {kKeyLabel, L"STATIC", L"Key", 2, listHeight + 6, 40, 9, kShown | SS_LEFT, 0},
             {kKey, L"EDIT", L"", 44, listHeight + 4, cx - 46, 12, kTab | WS_BORDER | ES_AUTOHSCROLL, 0},
             {IDOK, L"BUTTON", L"OK", 2, cy - 16, 50, 14, kTab | BS_DEFPUSHBUTTON, 0},
             {IDCANCEL, L"BUTTON", L"Cancel", 56, cy - 16, 50, 14, kTab | BS_PUSHBUTTON, 0}};
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Select action", cx, cy, std::move(items));
}

}  // namespace

void RegisterSelectActionTemplates() {
  RegisterDialogTemplate(ActionTemplate(kSelectActionDlgPortrait, 150, 170, false));
  RegisterDialogTemplate(ActionTemplate(kSelectActionDlgTall, 150, 200, false));
  RegisterDialogTemplate(ActionTemplate(kSelectActionDlgLandscape, 208, 100, true));
}

CSelectActionDlg::CSelectActionDlg(CWnd* parent)
    : CVtxDialog(kSelectActionDlgPortrait, parent, L"action"), m_list(std::make_unique<CActionListCtrl>()) {
  SetTemplate(kSelectActionDlgPortrait, kSelectActionDlgLandscape, kSelectActionDlgTall);
}

CSelectActionDlg::~CSelectActionDlg() = default;

void CSelectActionDlg::Init(int32_t table, int32_t action, int32_t keyCode, bool offerSystemDefault) {
  m_table = table;
  m_action = action;
  m_keyCode = keyCode;
  m_offerDefault = offerSystemDefault;
}

void CSelectActionDlg::GetResult(std::wstring& text, int32_t& action, int32_t& keyCode) const {
  text = m_text;
  action = m_action;
  keyCode = m_keyCode;
}

bool CSelectActionDlg::OnInitDialogBody() {
  if (m_nIDTemplate == kSelectActionDlgTall) StretchAcross(m_hWnd);
  CVtxDialog::OnInitDialogBody();
  // The list gives up what the soft-key bar covers.
  CDialogLayout layout(m_hWnd, kSelectActionDlgList, false, false);
  layout.Apply();
  m_list->SetMode(m_table, m_offerDefault);
  m_list->SubclassDlgItem(kSelectActionDlgList, this);
  // Marks the first row whose item data equals the current action; with no match nothing is
  // selected here. The selection mark is set as well because OnOK reads it first.
  for (int item = 0; item < m_list->GetItemCount(); ++item) {
    if (static_cast<int32_t>(m_list->GetItemData(item)) != m_action) continue;
    m_list->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(item);
    m_list->SetSelectionMark(item);
    break;
  }
  for (int id : {kKeyLabel, kKey})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(m_keyCode != 0 ? SW_SHOW : SW_HIDE);
  // A nonzero code up to 10 shows the field but leaves it empty, so OK then needs a typed key.
  if (m_keyCode > 10) SetDlgItemText(kKey, std::wstring(1, static_cast<wchar_t>(m_keyCode)));
  return true;
}

// Both refusals return before a member changes, so a refused OK keeps the values from Init.
void CSelectActionDlg::OnOK() {
  int mark = m_list->GetSelectionMark();
  // Without a selection mark the selected row counts instead.
  if (mark < 0) mark = m_list->GetNextItem(-1, LVNI_SELECTED);
  if (mark < 0) return;
  if (m_keyCode != 0) {
    const std::wstring key = GetDlgItemText(kKey);
    if (key.empty()) return;
    int32_t code = static_cast<int32_t>(key[0]);
    NormalizeKeyCode(code);
    m_keyCode = code;
  }
  m_text = m_list->GetItemText(mark, 0);
  m_action = static_cast<int32_t>(m_list->GetItemData(mark));
  EndDialog(IDOK);
}
