/*
 * Lets the pilot edit the alternative starts held in the edit task. The list control shows them
 * and the key search handles typed names, both working on the same task, so after a change the
 * dialog calls task_edit::Finish and then Refill to bring the rows up to date. m_busy is set while
 * a child dialog runs; it keeps Refill from taking the focus and PreTranslateMessage from treating
 * the child's keys as typing in the list.
 */
#include "dialogs/app/task/TaskStartsDlg.h"

#include <vector>

#include "app/ui/shell/UiMessages.h"
#include "core/locale/Localization.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "dialogs/app/task/ListLayout.h"
#include "dialogs/app/task/TaskEdits.h"
#include "dialogs/app/task/TaskKeySearch.h"
#include "dialogs/app/task/TaskListCtrl.h"
#include "dialogs/waypoint/GotoDlg.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

constexpr int kTaskStartsDlgList = 1061;
constexpr int kTaskStartsDlgMenuBar = 178;

DialogTemplate StartsTemplate(int id, int cx, int cy) {
  return ListWithButtonsTemplate(
      id, L"Start points", cx, cy, L"To use the Multiple Start Points feature please select the start points below.",
      {{kStartsAdd, L"Add"}, {kStartsEdit, L"Edit"}, {kStartsDelete, L"Delete"}, {kStartsGoto, L"Goto"}});
}

}  // namespace

void RegisterTaskStartsTemplates() {
  RegisterDialogTemplate(StartsTemplate(193, 150, 170));
  RegisterDialogTemplate(StartsTemplate(10033, 208, 100));
  RegisterDialogTemplate(StartsTemplate(11033, 150, 200));
  RegisterMenuResource(kTaskStartsDlgMenuBar, {MenuItemTemplate{L"     OK     ", IDOK, 0, {}},
                                  MenuItemTemplate{L"     Cancel     ", IDCANCEL, 0, {}},
                                  MenuItemTemplate{L"     Keyb     ", ID_KEYBOARD, 0, {}}});
}

CTaskStartsDlg::CTaskStartsDlg(CWpEnumMid& waypoints, CWpFilter* filter, CWnd* parent)
    : CVtxDialog(193, parent, L"taskstarts"),
      m_task(GetEditTask()),
      m_waypoints(waypoints),
      m_filter(filter),
      m_list(std::make_unique<CTaskListCtrl>(GetEditTask())),
      m_keys(std::make_unique<CTaskKeySearch>(waypoints, GetEditTask().starts, CTaskStartsBase::kMaxStoredStarts)) {
  SetTemplate(193, 10033, 11033);
  SetMenuBarId(kTaskStartsDlgMenuBar);
  SetAutoClose(0, false);
}

CTaskStartsDlg::~CTaskStartsDlg() = default;

bool CTaskStartsDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  LayOutListWithButtons(*this, kTaskStartsDlgList, {kStartsAdd, kStartsEdit, kStartsDelete, kStartsGoto});
  m_list->SubclassDlgItem(kTaskStartsDlgList, this);
  m_list->SetFocus();
  // The focus was set by hand above; as with WM_INITDIALOG, false asks for no default focus on top
  // of that.
  return false;
}

void CTaskStartsDlg::Refill(int row) {
  m_list->Fill(row);
  // A child dialog in front keeps the focus.
  if (!m_busy) m_list->SetFocus();
}

void CTaskStartsDlg::EditStart() {
  const int row = m_list->SelectedRow();
  // Taken without a lock, because the chooser below may stay open for long; the reference alone
  // keeps the start alive until the Release at the end.
  CTaskRunPoint* start = m_task.starts.GetStart(row, ITF_LOCK_NONE);
  if (!start) return;
  m_busy = true;
  CGotoDlg chooser(m_filter, this, kGotoSelectMenuBar);
  chooser.SetSelectName(std::wstring(start->GetDisplayName()));
  if (chooser.DoModal() == IDOK) {
    if (CTargetPoint* chosen = chooser.GetSelectedPoint()) {
      // Another kind of target leaves the start as it was, but is still unlocked and released
      // below.
      if (chosen->GetPointType() == kPointWaypoint) {
        start->Lock(ITF_LOCK_EXCLUSIVE);
        start->SetWaypoint(static_cast<CWpItem*>(chosen), false);
        start->Unlock(ITF_LOCK_EXCLUSIVE);
        task_edit::Finish(m_task);
      }
      chosen->Unlock(ITF_LOCK_SHARED);
      chosen->Release();
    }
  }
  // Cleared before Refill, which gives the focus back to the list only when m_busy is false.
  m_busy = false;
  start->Release();
  Refill(row);
}

void CTaskStartsDlg::DeleteStart() {
  const int row = m_list->SelectedRow();
  // The empty row after the last start has the index GetCount(), so it is turned away here before
  // the question is asked.
  if (row < 0 || row >= m_task.starts.GetCount()) return;
  m_busy = true;
  const bool yes = MessageBox(m_hWnd, TranslatedText(45326, L"Are you sure?"), GetApplicationTitle(),
                              MB_YESNO | MB_ICONQUESTION) == IDYES;
  m_busy = false;
  if (!yes) return;
  m_task.starts.RemoveAt(row);
  task_edit::Finish(m_task);
  Refill(0);
}

bool CTaskStartsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kStartsAdd:
      // Selects the empty row, for example row 3 when there are 3 starts, so that a waypoint
      // chosen next is appended instead of replacing a start. The keyboard command is posted and
      // so runs only after this one has returned.
      Refill(m_task.starts.GetCount());
      PostMessage(WM_COMMAND, ID_KEYBOARD, 0);
      return true;
    case ID_KEYBOARD: {
      m_list->SetFocus();
      m_busy = true;
      CKeyboardDlg keyboard(this, m_list->m_hWnd, true);
      keyboard.DoModal();
      m_busy = false;
      return true;
    }
    case kStartsEdit: EditStart(); return true;
    case kStartsDelete: DeleteStart(); return true;
    case kStartsGoto: {
      const int row = m_list->SelectedRow();
      // On the empty row no start is switched, yet the dialog still closes.
      if (row >= 0 && row < m_task.starts.GetCount()) m_task.UseAlternativeStart(row);
      PostMessage(WM_COMMAND, IDOK, 0);
      return true;
    }
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CTaskStartsDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Rebuilds the rows with the same one selected. This can arrive while a child dialog is open,
  // and Refill then leaves the focus there.
  if (msg == 0x46F) {
    Refill(m_list->SelectedRow());
    return 1;
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

bool CTaskStartsDlg::PreTranslateMessage(MSG* msg) {
  bool changed = false;
  // m_busy is tested first, so the key search never sees a key meant for a child dialog. Keys it
  // does not use take the normal dialog route.
  if (m_busy || !HandleListKey(*m_keys, *msg, m_list->m_hWnd, m_list->SelectedRow(), changed))
    return CVtxDialog::PreTranslateMessage(msg);
  if (changed) {
    task_edit::Finish(m_task);
    // The row comes from the key search, not from the list's selection. The typed text is set
    // after the refill, so that it lands on the rebuilt rows.
    Refill(m_keys->Row());
  }
  m_list->SetTypedText(m_keys->Text(), m_keys->Row());
  return true;
}
