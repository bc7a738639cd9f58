/*
 * Lets the pilot pick one stored route or delete stored routes. OK keeps the selected route in
 * m_chosen by reference but without a lock, so that GetChosenRoute can hand it out after DoModal
 * has returned. Delete removes the selected route from the container and refills the list, and the
 * dialog stays open.
 */
#include "dialogs/app/task/TaskCopyDlg.h"

#include <vector>

#include "core/locale/Localization.h"
#include "dialogs/app/task/ListLayout.h"
#include "dialogs/app/task/RteListCtrl.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/route/RteBase.h"

using namespace plat;

namespace {

constexpr int kTaskCopyDlgList = 1061;
constexpr int kTaskCopyDlgMenuBar = 181;

DialogTemplate CopyTemplate(int id, int cx, int cy) {
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  std::vector<DialogItemTemplate> items = {{kTaskCopyDlgList, L"SysListView32", L"", 2, 2, cx - 4, cy - 4, list, 0}};
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Tasks", cx, cy, std::move(items));
}

}  // namespace

// The same list in three sizes, under the ids the constructor gives to SetTemplate; an id changed
// here has to change there too.
void RegisterTaskCopyTemplates() {
  RegisterDialogTemplate(CopyTemplate(198, 150, 170));
  RegisterDialogTemplate(CopyTemplate(10036, 208, 100));
  RegisterDialogTemplate(CopyTemplate(11036, 150, 200));
  RegisterMenuResource(kTaskCopyDlgMenuBar, {MenuItemTemplate{L"  OK  ", IDOK, 0, {}},
                                  MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                  MenuItemTemplate{L"  Delete  ", kTaskCopyDelete, 0, {}}});
}

CTaskCopyDlg::CTaskCopyDlg(CWnd* parent)
    : CVtxDialog(198, parent, L"taskcopy"), m_list(std::make_unique<CRteListCtrl>()) {
  SetTemplate(198, 10036, 11036);
  SetMenuBarId(kTaskCopyDlgMenuBar);
}

CTaskCopyDlg::~CTaskCopyDlg() {
  if (m_chosen) m_chosen->Release();
}

bool CTaskCopyDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  // The layout comes first, because subclassing the list runs its PreSubclassWindow, which derives
  // the column widths from the list's size and fills it.
  LayOutListWithButtons(*this, kTaskCopyDlgList, {});
  m_list->SubclassDlgItem(kTaskCopyDlgList, this);
  return true;
}

CRteBase* CTaskCopyDlg::GetChosenRoute() {
  if (!m_chosen) return nullptr;
  m_chosen->AddRef();
  m_chosen->Lock(ITF_LOCK_SHARED);
  return m_chosen;
}

bool CTaskCopyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    if (m_chosen) m_chosen->Release();
    // Without a selection m_chosen becomes null and the dialog still ends with IDOK, so the caller
    // has to test GetChosenRoute for null.
    m_chosen = m_list->GetSelectedRoute();
    if (m_chosen) m_chosen->Unlock(ITF_LOCK_SHARED);
    EndDialog(IDOK);
    return true;
  }
  if (id == kTaskCopyDelete) {
    CRteBase* route = m_list->GetSelectedRoute();
    if (!route) return true;
    // The lock isn't held while the question is open; the reference alone keeps the route alive
    // until the Release below.
    route->Unlock(ITF_LOCK_SHARED);
    if (MessageBox(m_hWnd, TranslatedText(45326, L"Are you sure?"), GetApplicationTitle(), MB_YESNO | MB_ICONQUESTION) ==
        IDYES) {
      if (CRteContainerBase* routes = GetRteContainer()) {
        // The array lock spans Find and RemoveAt so that the index stays valid between them. A
        // route already gone from the container gives a negative index and nothing is removed.
        routes->LockArray();
        const int32_t at = routes->Find(route);
        if (at >= 0) routes->RemoveAt(at);
        routes->UnlockArray();
      }
    }
    route->Release();
    m_list->Fill();
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}
