/*
 * Shows the traffic targets in a list ordered by distance from the map's cursor and opens the
 * buddy dialog for the chosen one. The distances are written into the shared target objects once,
 * while the page is set up, and the list then sorts by them. Choosing a row only posts the
 * add/edit command, so the soft key and the list meet in AddEdit. That takes the list's selection
 * and then asks GetSelection, where a held recent target comes before the list's choice.
 */
#include "dialogs/app/cursor/CIPageRadar.h"

#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "dialogs/waypoint/WaypointListCtrl.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "flight/traffic/Rp.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"
#include "dialogs/app/cursor/TrafficBuddy.h"
#include "waypoints/target/RecentTargets.h"

using namespace plat;

namespace {

constexpr int kCIPageRadarTemplates[3] = {170, 10023, 11023};
constexpr uint32_t kCIPageRadarTargetWaitMs = 1000;
constexpr uint32_t kTrafficDisplay = 0x2000000;
constexpr UINT kCIPageRadarListActivated = 1000;

// Each target's distance from the cursor, for the first order; the Dis
// column keeps its distance from the glider.
void CIPageRadarStoreCursorDistances() {
  CRadarEnum targets(&GetRadarContainer());
  for (int32_t i = 0; i < targets.GetCount(); ++i) {
    // The lock is exclusive because the target's distance is written below. A target that cannot
    // be had within the wait of 1000 ms is skipped and keeps the distance it had.
    auto* target = static_cast<CRp*>(targets.GetAt(i, ITF_LOCK_EXCLUSIVE, kCIPageRadarTargetWaitMs));
    if (!target) continue;
    const bool placed = target->relativeNorth != CRp::kUnsetInt;
    // A target without a relative position gets the unset value instead of a distance worked out
    // from its coordinates.
    target->cursorDistance = placed ? CursorDistance(target->longitude, target->latitude) : CWpBase::kUnset;
    target->Unlock(ITF_LOCK_EXCLUSIVE);
    target->Release();
  }
}

}  // namespace

CCIPageRadar::CCIPageRadar() { SetTemplate(kCIPageRadarTemplates[0], kCIPageRadarTemplates[1], kCIPageRadarTemplates[2]); }

CRecentTargets& CCIPageRadar::Recent() const { return GetRecentTraffic(); }

bool CCIPageRadar::OnInitDialogBody() {
  CDialogLayout layout(m_hWnd, kCiListId, true, false, {1281, 1282, 1283, 1284});
  layout.Apply();
  CVtxPropPage::OnInitDialogBody();
  const bool view = GetMapView() && IsWindow(GetMapView()->m_hWnd);
  // The distances have to be stored before the list is sorted by them further down. Without a map
  // window there is no cursor to measure from, so both steps are left out and the list keeps its
  // own order.
  if (view) CIPageRadarStoreCursorDistances();
  m_list.SubclassDlgItem(kCiListId, this);
  // Remembers the list's place after the layout has been applied, so that the place kept is the
  // final one.
  m_listPlace.Remember(m_list);
  if (view) m_list.SetSort(kRadarDistanceSort);
  SetUpRecentButtons();
  UpdateData(false);
  return true;
}

void CCIPageRadar::OnOK() {
  // The list keeps its choice after its window is gone.
  m_list.TakeSelected();
  if (g_settings) g_settings->AddPendingChanges(kTrafficDisplay);
}

CTargetPoint* CCIPageRadar::ListSelection() { return m_list.HeldTarget();
}

// GetSelection returns the point referenced, hence the release at the end on both branches; null
// means nothing was chosen or its lock was not obtained.
void CCIPageRadar::AddEdit() {
  m_list.TakeSelected();
  CTargetPoint* point = GetSelection();
  if (!point) return;
  if (point->GetPointType() == kPointTraffic) {
    // The id is copied out before the dialog runs, so the row can still be named afterwards
    // without reading the target again.
    const std::wstring id = static_cast<CRp*>(point)->GetIdText();
    const intptr_t result = RunTrafficBuddy(this, static_cast<CRp*>(point));
    // A result of 6 closes the sheet as OK would, 0 leaves the list alone, and any other value
    // refills it with the id handed over first and gives it the focus.
    if (result == 6) {
      if (CWnd* sheet = GetSheet()) sheet->PostMessage(WM_COMMAND, IDOK, 0);
    } else if (result != 0) {
      m_list.SelectNext(id);
      m_list.Refill();
      m_list.SetFocus();
    }
  } else {
    point->Unlock(ITF_LOCK_SHARED);
  }
  point->Release();
}

bool CCIPageRadar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCiAddEditCommand) {
    AddEdit();
    return true;
  }
  return CCIRecentPage::OnCommand(wParam, lParam);
}

bool CCIPageRadar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kCiListId && header->code == kCIPageRadarListActivated) {
    // Posted rather than called, so the dialog opens after the list has finished its notification
    // and not inside it.
    PostMessage(WM_COMMAND, kCiAddEditCommand, 0);
    return true;
  }
  return CCIRecentPage::OnNotify(wParam, lParam, result);
}

LRESULT CCIPageRadar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message ends here only when the list's placement has dealt with it; otherwise the base
  // class still gets it.
  if (msg == WM_SETTINGCHANGE && m_list.m_hWnd && m_listPlace.OnSettingChange(m_list, wParam)) return 0;
  if (msg == WM_MV_FIX_UPDATE) {
    // A new fix recolours the recent buttons only; the list is itself the listener that the sheet
    // registers.
    m_recent.Colour(Recent(), nullptr);
    return 0;
  }
  return CCIRecentPage::WindowProc(msg, wParam, lParam);
}
