/*
 * Shows one point's details from a private copy, steps through its pictures and leads on to the
 * edit dialog or to Goto. The functions that open the dialog hand over a point with a shared lock,
 * which the constructor gives up after copying; they keep their reference until the dialog has
 * closed. OnFix stores new fixes under m_fixLock, and a posted message lets OnFixUpdate bring them
 * into the copy. The result kWpDetailGoto makes ShowSelectedDetails return true.
 */
#include "dialogs/waypoint/detail/WpDetailDlg.h"

#include <vector>

#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/UiMessages.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "dialogs/waypoint/WaypointListCtrl.h"
#include "dialogs/waypoint/edit/WpEditDlg.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "core/objects/ItfArray.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpBase.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/select/NearestLandable.h"

using namespace plat;

namespace {

constexpr int kWpDetailDlgPortrait = 250;
constexpr int kWpDetailDlgLandscape = 10063;
constexpr int kWpDetailDlgTall = 11063;

DialogTemplate DetailTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  // At 150 by 170 the bottom row starts at 154, the view above it is 150 high, and the name edit
  // runs from 46 to 148, 2 units short of the right edge.
  const int bottom = cy - 16;
  std::vector<DialogItemTemplate> items = {
      // The view draws its page or picture itself: no label of the template.
      {kWpDetailViewId, L"STATIC", L"Picture", 2, 2, cx - 4, bottom - 4, kShown | SS_OWNERDRAW, 0},
      {kWpDetailEditId, L"BUTTON", L"Edit", 2, bottom, landscape ? 50 : 40, 14, kShown | WS_TABSTOP | BS_PUSHBUTTON, 0},
      {kWpDetailPictureNameId, L"EDIT", L"", landscape ? 56 : 46, bottom, cx - (landscape ? 58 : 48), 14,
       kShown | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 0}};
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Point edit", cx, cy, std::move(items));
}

}  // namespace

bool ShowSelectedDetails(CWnd* parent, CWaypointListCtrl& list) {
  list.UpdateSelection();
  CWpBase* point = list.GetSelectedPoint();
  if (!point) return false;
  CMapView* view = GetMapView();
  if (point->GetPointType() != kPointWaypoint || !view) {
    // The selected point comes locked and referenced; both are given back here, since no dialog
    // takes over the lock.
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
    return false;
  }
  auto* wp = static_cast<CWpItem*>(point);
  CWpDetailDlg details(parent, wp);  // takes over the shared lock
  if (details.DoModal() == kWpDetailGoto) {
    // The dialog object is still alive here, but its destructor does not use m_point, so the
    // reference can go first.
    point->Release();
    return true;
  }
  // The dialog updated only its copy and gave up the shared lock, so the point itself is brought
  // up to date here under an exclusive one. A failed lock just skips the step.
  if (wp->Lock(ITF_LOCK_EXCLUSIVE)) {
    wp->UpdateFromFix(view->GetCurrentFix());
    wp->Unlock(ITF_LOCK_EXCLUSIVE);
  }
  if (wp->Lock(ITF_LOCK_SHARED)) {
    // The edit dialog may have renamed the point, so the list is given the present name.
    list.SetSelectName(std::wstring(wp->GetDisplayName()));
    wp->Unlock(ITF_LOCK_SHARED);
  }
  point->Release();
  return false;
}

void GoToPoint(CWpBase* point) {
  CMapView* view = GetMapView();
  if (!view || !point) return;
  // The reference and the lock last for this call only. The caller need not hold a lock, and the
  // dialog calls this after giving up its own.
  point->AddRef();
  if (!ItfLockReferenced(point, ITF_LOCK_SHARED, kWpItemTimeout)) return;
  view->GoTo(point, true);
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
}

namespace {

// The point's details; the point comes with a reference, which is dropped.
void RunDetails(CWnd* parent, CWpBase* point) {
  if (!point) return;
  if (ItfLockReferenced(point, ITF_LOCK_SHARED, kWpItemTimeout)) {
    CWpDetailDlg details(parent, point);  // takes over the shared lock
    details.DoModal();
    point->Release();
  }
}

}  // namespace

void RunPointDetailsCommand(CWnd* parent, int32_t command) {
  if (command == kNearestLandableDetails) RunDetails(parent, GetNearestLandable());
  if (command == kNearestAirfieldDetails) RunDetails(parent, GetNearestAirfield());
  if (command != kTargetDetails) return;
  CMapView* view = GetMapView();
  auto* point = view ? dynamic_cast<CWpBase*>(view->GetTarget().GetSource()) : nullptr;
  // RunDetails drops a reference, so the target needs an extra one. A target that is no CWpBase
  // gives null and opens nothing.
  if (point && point->AddRef()) RunDetails(parent, point);
}

void RegisterWpDetailTemplates() {
  // The three sizes share their control ids, so the dialog code works with whichever one is used.
  RegisterDialogTemplate(DetailTemplate(kWpDetailDlgPortrait, 150, 170, false));
  RegisterDialogTemplate(DetailTemplate(kWpDetailDlgTall, 150, 200, false));
  RegisterDialogTemplate(DetailTemplate(kWpDetailDlgLandscape, 208, 100, true));
  RegisterMenuResource(kWpDetailMenuBar, {MenuItemTemplate{L" OK ", IDOK, 0, {}},
                                          MenuItemTemplate{L" Cancel ", IDCANCEL, 0, {}},
                                          MenuItemTemplate{L"  <<  ", kWpDetailPreviousCommand, 0, {}},
                                          MenuItemTemplate{L"  >>  ", kWpDetailNextCommand, 0, {}},
                                          MenuItemTemplate{L" Goto ", kWpDetailGotoCommand, 0, {}}});
}

CWpDetailDlg::CWpDetailDlg(CWnd* parent, CWpBase* point)
    : CVtxDialog(kWpDetailDlgPortrait, parent, L"wpdetail"), m_point(point) {
  SetTemplate(kWpDetailDlgPortrait, kWpDetailDlgLandscape, kWpDetailDlgTall);
  SetMenuBarId(kWpDetailMenuBar);
  m_currentFix.Clear();
  m_latestFix.Clear();
  // Must come before the unlock, because it reads the point.
  TakeCopy();
  // The caller's shared lock goes, so that the edit dialog can write the point.
  if (m_point) m_point->Unlock(ITF_LOCK_SHARED);
}

CWpDetailDlg::~CWpDetailDlg() {
  // Needed only when WM_DESTROY has not already removed the listener.
  if (m_listening) RemoveDialogFixListener(this);
}

// The copy keeps the point's file, so its pictures can be found.
void CWpDetailDlg::TakeCopy() {
  if (!m_point) return;
  m_copy.CopyFrom(*m_point);
  m_copy.fileIndex = m_point->fileIndex;
  // An unset latitude means there is no position to update the copy from.
  if (CMapView* view = GetMapView(); view && view->GetCurrentFix().latitude != CMapView::kUnset)
    m_copy.UpdateFromFix(view->GetCurrentFix());
  m_view.SetPoint(&m_copy);
}

bool CWpDetailDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  CDialogLayout layout(m_hWnd, kWpDetailViewId, true, false);
  layout.Apply();
  m_view.SubclassDlgItem(kWpDetailViewId, this);
  m_view.SetPictureNameEdit(GetDlgItem(kWpDetailPictureNameId)->m_hWnd);
  // Edit is available only while the view has no pictures.
  GetDlgItem(kWpDetailEditId)->EnableWindow(m_view.GetPictureCount() == 0);
  // Comes after the view is attached, because fixes can arrive from here on.
  AddDialogFixListener(this);
  m_listening = true;
  m_view.StepPage(0);
  Redraw();
  return true;
}

void CWpDetailDlg::Redraw() {
  m_view.Layout();
  m_view.Invalidate(false);
}

void CWpDetailDlg::UpdateStepKeys() {
  HWND bar = GetMenuBar();
  if (!bar) return;
  const bool pictures = m_view.GetPictureCount() > 0;
  // TB_ENABLEBUTTON takes the new state in the low word of lParam.
  for (int command : {kWpDetailPreviousCommand, kWpDetailNextCommand})
    ::plat::SendMessage(bar, TB_ENABLEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(pictures ? TRUE : FALSE, 0));
}

void CWpDetailDlg::OnFix(const CGpsFix& fix) {
  {
    CCritSecLock lock(m_fixLock);
    // Only the newest fix is kept, and the lock covers just the assignment. Copying it into the
    // point and drawing are left to OnFixUpdate.
    m_latestFix = fix;
  }
  if (m_hWnd) ::PostMessageUnique(m_hWnd, WM_MV_FIX_UPDATE, 0, 0);
}

void CWpDetailDlg::OnFixUpdate() {
  // Pages other than 0 are not redrawn for a fix.
  if (m_view.GetPage() != 0) return;
  {
    CCritSecLock lock(m_fixLock);
    m_currentFix = m_latestFix;
  }
  // When no update is due, the fix is stored but not drawn; a later message takes the newest one
  // then.
  if (!CheckUpdateDue(m_refresh)) return;
  m_copy.UpdateFromFix(m_currentFix);
  Redraw();
}

void CWpDetailDlg::Edit() {
  if (!m_point) return;
  // The edit dialog can delete the point, so this reference keeps the object alive until DoModal
  // has returned.
  m_point->AddRef();
  if (!m_point->Lock(ITF_LOCK_SHARED)) {
    m_point->Release();
    return;
  }
  CWpEditDlg edit(this, m_point);
  const intptr_t result = edit.DoModal();
  const bool deleted = edit.IsDeleted();
  m_point->Release();
  // Tested before the result: a deleted point leaves nothing to show, however the edit dialog was
  // closed.
  if (deleted) {
    EndDialog(IDCANCEL);
    return;
  }
  if (result == kWpDetailGoto) {
    // Passed on, so the caller sees the same result as from this dialog's own Goto.
    EndDialog(kWpDetailGoto);
    return;
  }
  // Without OK the present copy stays on show.
  if (result != IDOK) return;
  TakeCopy();
  m_view.StepPage(0);
  Redraw();
}

bool CWpDetailDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kWpDetailPreviousCommand:
    case kWpDetailNextCommand:
      // The command is still taken as handled when there is no picture to step to.
      if (m_view.GetPictureCount() == 0) return true;
      m_view.StepPage(LOWORD(wParam) == kWpDetailNextCommand ? 1 : -1);
      Redraw();
      return true;
    case kWpDetailEditId:
      if (HIWORD(wParam) == BN_CLICKED) Edit();
      return true;
    case kWpDetailGotoCommand:
      GoToPoint(m_point);
      EndDialog(kWpDetailGoto);
      return true;
    default: break;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

LRESULT CWpDetailDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MV_FIX_UPDATE) {
    OnFixUpdate();
    return 0;
  }
  if (msg == WM_DESTROY && m_listening) {
    // Stops the fixes before the base class handles the destruction. Clearing the flag keeps the
    // destructor from removing the listener again.
    RemoveDialogFixListener(this);
    m_listening = false;
  }
  const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
  // Runs after the base class has handled the relayout, so the keys are set on the menu bar as it
  // stands then.
  if (msg == WM_MV_RELAYOUT) UpdateStepKeys();
  return result;
}
