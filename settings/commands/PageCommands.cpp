/*
 * Lets the user edit, add and delete the actions assigned to keys. The rows of m_list are the
 * working copy: EditRow runs the action dialog for one row and writes the result back, and both
 * Edit and Add go through it. Store has the list save its assignments and flags the change, while
 * Act rebuilds the key assignment table. Only rows with a key of the user's own can be deleted.
 */
#include "settings/commands/PageCommands.h"

#include "app/ui/commands/KeyTable.h"
#include "app/ui/lists/ActionListCtrl.h"
#include "app/ui/lists/KeyAssignListCtrl.h"
#include "app/ui/shell/HardwareKeys.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "settings/commands/SelectActionDlg.h"
#include "settings/common/PageForm.h"

using namespace plat;

namespace {

constexpr pageform::Templates kPageCommandsTemplates{179, 10029, 11029};
constexpr int kPageCommandsList = 1061;
constexpr int kPageCommandsEdit = 1226;
constexpr int kPageCommandsAdd = 1227;
constexpr int kPageCommandsDelete = 1228;
constexpr uint32_t kCommandsChanged = 0x10000;

const pageform::ListButton kPageCommandsButtons[] = {{kPageCommandsEdit, L"Edit..."}, {kPageCommandsAdd, L"Add..."}, {kPageCommandsDelete, L"Delete"}};

}  // namespace

void RegisterCommandsTemplates() {
  pageform::RegisterListPage(kPageCommandsTemplates, L"Commands", kPageCommandsList, kPageCommandsButtons);
  RegisterSelectActionTemplates();
}

BEGIN_MESSAGE_MAP(CPageCommands, CSettingsPage)
  ON_BN_CLICKED(kPageCommandsEdit, OnEdit)
  ON_BN_CLICKED(kPageCommandsAdd, OnAdd)
  ON_BN_CLICKED(kPageCommandsDelete, OnDelete)
  ON_NOTIFY(LVN_ITEMCHANGED, kPageCommandsList, OnSelectionChanged)
END_MESSAGE_MAP()

CPageCommands::CPageCommands(CSettings& settings)
    : CSettingsPage(settings, kPageCommandsTemplates.portrait, kPageCommandsTemplates.landscape, kPageCommandsTemplates.tall, 29014, L"Commands"),
      m_list(std::make_unique<CKeyAssignListCtrl>()) {}

CPageCommands::~CPageCommands() = default;

bool CPageCommands::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  m_list->SubclassDlgItem(kPageCommandsList, this);
  m_list->Fill();
  if (m_list->GetItemCount() > 0) {
    // Selects the first row so that Edit works without a tap; an empty list is left with no
    // selection.
    m_list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->SetSelectionMark(0);
  }
  UpdateDelete();
  return true;
}

int CPageCommands::Selected() const { return m_list->GetNextItem(-1, LVNI_SELECTED); }

void CPageCommands::UpdateDelete() {
  const int item = Selected();
  if (CWnd* button = GetDlgItem(kPageCommandsDelete))
    button->EnableWindow(item >= 0 && m_list->IsUserKey(item) && m_list->GetKeyCode(item, false) != 0);
}

void CPageCommands::OnSelectionChanged(NMHDR*, LRESULT*) { UpdateDelete(); }

// Returns true when the row was accepted, false after a cancel or a duplicate key. OnAdd relies on
// this to decide whether its new row stays.
bool CPageCommands::EditRow(int item) {
  const int32_t anyKey = m_list->GetKeyCode(item, true);
  CSelectActionDlg dialog(this);
  // The last argument tells the dialog whether the row's key is a hardware key, with both ends of
  // the range included.
  dialog.Init(CActionListCtrl::kCommands, m_list->GetAction(item), m_list->GetKeyCode(item, false),
              anyKey >= kFirstHardwareKey && anyKey <= kLastHardwareKey);
  if (dialog.DoModal() != IDOK) return false;
  std::wstring text;
  int32_t action = 0;
  int32_t keyCode = 0;
  dialog.GetResult(text, action, keyCode);
  m_list->SetAction(item, action);
  // For a row that isn't a user key the action is the only thing that changes. A key code of 0
  // means none was chosen, so the row keeps its old one.
  if (!m_list->IsUserKey(item) || keyCode == 0) return true;
  m_list->SetKeyCode(item, keyCode);
  // The row has its new code by now and counts itself, so 1 is normal and 2 or more means another
  // row uses the same key.
  int same = 0;
  for (int i = 0; i < m_list->GetItemCount(); ++i) same += m_list->GetKeyCode(i, false) == keyCode ? 1 : 0;
  if (same < 2) return true;
  AfxMessageBox(TranslatedText(45496, L"Duplicate key assignment!"), MB_ICONSTOP);
  return false;
}

void CPageCommands::OnEdit() {
  const int item = Selected();
  if (item >= 0) EditRow(item);
  UpdateDelete();
}

void CPageCommands::OnAdd() {
  // The row is appended before the dialog opens because EditRow reads from and writes to an
  // existing row. If EditRow returns false, the row is taken out again.
  const int item = m_list->AppendUserKey();
  if (EditRow(item)) {
    m_list->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->SetSelectionMark(item);
    m_list->EnsureVisible(item);
  } else {
    m_list->DeleteItem(item);
  }
  UpdateDelete();
}

void CPageCommands::OnDelete() {
  const int item = Selected();
  if (item < 0 || !m_list->IsUserKey(item) || m_list->GetKeyCode(item, false) == 0) return;
  if (AfxMessageBox(TranslatedText(45326, L"Are you sure?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // This removes the row from the list; the assignments are saved later, in Store.
  m_list->DeleteItem(item);
  UpdateDelete();
}

bool CPageCommands::Store() {
  // Saved before the change is flagged, so that the flag stands for assignments already written.
  m_list->SaveAssignments();
  m_settings.AddPendingChanges(kCommandsChanged);
  return true;
}

void CPageCommands::Act() { BuildKeyAssignmentTable(); }
