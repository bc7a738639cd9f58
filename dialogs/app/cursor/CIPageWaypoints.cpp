/*
 * Runs the waypoint page of the cursor-info sheet. On opening it writes each reachable waypoint's
 * distance from the cursor into the point, then attaches the list and sorts it, so the distances
 * have to be stored before the sort. The list works with the page's private filter; the filter
 * sheet edits that filter and the soft key mirrors its state. Fix updates arrive as
 * WM_MV_FIX_UPDATE and recolour the recent-target buttons.
 */
#include "dialogs/app/cursor/CIPageWaypoints.h"

#include <vector>

#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/objects/ItfBase.h"
#include "dialogs/waypoint/detail/WpDetailDlg.h"
#include "dialogs/waypoint/filter/WpFilterSheet.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/select/WpFilter.h"
#include "waypoints/target/RecentTargets.h"

using namespace plat;

namespace {

constexpr int kCIPageWaypointsTemplates[3] = {174, 10026, 11026};
constexpr uint32_t kCIPageWaypointsPointWaitMs = 1000;
constexpr uint32_t kCIPageWaypointsWaypointDisplay = 0x8000;
constexpr UINT kCIPageWaypointsListActivated = 1000;

// Each waypoint's distance field holds its distance from the cursor.
void CIPageWaypointsStoreCursorDistances() {
  CWpEnumMid* points = CWpEnumMid::InitFiltered(GetWpContainer(), nullptr);
  if (!points) return;
  for (int32_t i = 0; i < points->GetCount(); ++i) {
    // The exclusive lock is for the write to distance. A point that is not handed out within the
    // 1000 ms is skipped and keeps its former distance.
    CWpItem* point = points->GetItem(i, ITF_LOCK_EXCLUSIVE, kCIPageWaypointsPointWaitMs);
    if (!point) continue;
    point->distance = CursorDistance(point->longitude, point->latitude);
    point->Unlock(ITF_LOCK_EXCLUSIVE);
    point->Release();
  }
  points->Release();
}

}  // namespace

CCIPageWaypoints::CCIPageWaypoints() : m_filter(std::make_unique<CWpFilter>()) {
  SetTemplate(kCIPageWaypointsTemplates[0], kCIPageWaypointsTemplates[1], kCIPageWaypointsTemplates[2]);
  // The page works on a copy, so switching the name filter off and editing in the filter sheet
  // leave g_wpFilter as it is.
  m_filter->CopyFrom(g_wpFilter);
  m_filter->nameFilterOn = false;
  // The list gets a bare pointer. m_filter is declared before m_list and so is destroyed after it.
  m_list.SetFilter(m_filter.get());
}

CCIPageWaypoints::~CCIPageWaypoints() = default;

CRecentTargets& CCIPageWaypoints::Recent() const { return GetRecentPoints(); }

bool CCIPageWaypoints::OnInitDialogBody() {
  CDialogLayout layout(m_hWnd, kCiListId, true, false, {1281, 1282, 1283, 1284});
  layout.Apply();
  CVtxPropPage::OnInitDialogBody();
  m_filter->UpdateEnabled();
  if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd)) CIPageWaypointsStoreCursorDistances();
  m_list.SubclassDlgItem(kCiListId, this);
  m_listPlace.Remember(m_list);
  if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd)) m_list.SetSort(kSpecialSort, true);
  SetUpRecentButtons();
  UpdateData(false);
  // Posted, so the soft key is set after this initialisation has returned.
  PostMessage(WM_MV_UPDATE_FILTER_KEY, 0, 0);
  return true;
}

void CCIPageWaypoints::OnOK() {
  // The list keeps its choice after its window is gone.
  m_list.UpdateSelection();
  // RunCursorInfoCommand collects this bit after OK and passes it to its apply function.
  if (g_settings) g_settings->AddPendingChanges(kCIPageWaypointsWaypointDisplay);
}

CTargetPoint* CCIPageWaypoints::ListSelection() { return m_list.GetSelectedPoint();
}

void CCIPageWaypoints::UpdateFilterButton() {
  auto* sheet = dynamic_cast<CVtxPropSheet*>(GetSheet());
  HWND bar = sheet ? sheet->GetMenuBar() : nullptr;
  if (!bar) return;
  ::plat::SendMessage(bar, TB_ENABLEBUTTON, kCiFilterCommand, MAKELPARAM(TRUE, 0));
  TBBUTTONINFO info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_STYLE;
  // The check style lets TB_CHECKBUTTON below hold the key pressed while the filter is on.
  info.fsStyle = TBSTYLE_CHECK;
  ::plat::SendMessage(bar, TB_SETBUTTONINFO, kCiFilterCommand, reinterpret_cast<LPARAM>(&info));
  ::plat::SendMessage(bar, TB_CHECKBUTTON, kCiFilterCommand, MAKELPARAM(m_filter->enabled ? TRUE : FALSE, 0));
}

void CCIPageWaypoints::Details() {
  if (ShowSelectedDetails(this, m_list)) {
    // Posted rather than called, so the sheet closes as with OK after this command has returned.
    if (CWnd* sheet = GetSheet()) sheet->PostMessage(WM_COMMAND, IDOK, 0);
    return;
  }
  // The sheet stays open here. The dialog may have changed points, so the distances are stored
  // afresh before the list is filled again.
  CIPageWaypointsStoreCursorDistances();
  m_list.Refill(true);
  m_list.SetFocus();
}

void CCIPageWaypoints::Filter() {
  CWpFilterSheet sheet(TranslatedText(45622, L"Waypoint filter"), m_filter.get(), this);
  const intptr_t result = sheet.DoModal();
  // A result other than these two leaves the list as it was filled before.
  if (result == kWpFilterEnable || result == kWpFilterDisable) m_list.SetFilter(m_filter.get());
  UpdateFilterButton();
}

bool CCIPageWaypoints::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kCiDetailsCommand: Details(); return true;
    case kCiFilterCommand: Filter(); return true;
    default: return CCIRecentPage::OnCommand(wParam, lParam);
  }
}

bool CCIPageWaypoints::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kCiListId && header->code == kCIPageWaypointsListActivated) {
    // Posted, because Details opens a dialog and may close the sheet, which is better not done
    // inside the list's own notification.
    PostMessage(WM_COMMAND, kCiDetailsCommand, 0);
    return true;
  }
  return CCIRecentPage::OnNotify(wParam, lParam, result);
}

LRESULT CCIPageWaypoints::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETTINGCHANGE && m_list.m_hWnd && m_listPlace.OnSettingChange(m_list, wParam)) return 0;
  if (msg == WM_MV_UPDATE_FILTER_KEY) {
    UpdateFilterButton();
    return 0;
  }
  if (msg == WM_MV_FIX_UPDATE) {
    const CGpsFix fix = m_list.GetCurrentFix();
    m_recent.Colour(Recent(), m_list.HasFix() ? &fix : nullptr);
    return 0;
  }
  return CCIRecentPage::WindowProc(msg, wParam, lParam);
}
