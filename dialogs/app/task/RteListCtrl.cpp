/*
 * Lists the stored routes as task rows and hands out the selected one. Fill takes a reference on
 * each route it can lock and keeps it in m_routes in row order, so a row number is also an index
 * into that snapshot, even when the container changes later. ReleaseSnapshot gives the references
 * back before every refill and at destruction.
 */
#include "dialogs/app/task/RteListCtrl.h"

#include "core/locale/Localization.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/tasks/NamedTask.h"
#include "waypoints/tasks/TaskBase.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

std::vector<std::wstring> RouteRowTexts(CRteBase& route) {
  // The route is loaded into a scratch task, because the kind's text and the distance are read
  // from a task's fields.
  CNamedTask task;
  task.CopyRoute(route);
  // The kind's text leads with the distance.
  std::wstring description = task.typeText;
  if (description.empty()) TaskUnits().FormatDistanceAuto(description, task.taskDistance, true);
  std::wstring inner;
  const int32_t count = route.points.GetCount();
  // With six points the loop visits 1 to 4 and the test below names only 2 and 3; a route of four
  // points or fewer gives no inner text.
  for (int32_t i = 1; i + 1 < count; ++i) {
    CWpOzBase* point = route.GetPoint(i);
    if (!point) continue;
    CWpItem* waypoint = point->GetWaypoint();
    const COzTrack* zone = point->GetZone();
    // The route's first and last are its takeoff and landing; the task's own
    // start and finish are the first and last of the rest.
    if (waypoint && !waypoint->GetDisplayName().empty() && i > 1 && i + 2 < count) {
      if (!inner.empty()) inner += L"- ";
      if (zone && zone->assignedArea) inner += L"*";
      inner += std::wstring(waypoint->GetDisplayName());
    }
    ItfSafeRelease(point);
  }
  return {route.name.empty() ? description : route.name, description, inner};
}

CRteListCtrl::~CRteListCtrl() { ReleaseSnapshot(); }

void CRteListCtrl::ReleaseSnapshot() {
  for (CRteBase* route : m_routes) route->Release();
  m_routes.clear();
}

void CRteListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  RECT r{};
  GetClientRect(&r);
  const int width = r.right - r.left - 4;
  InsertColumn(0, TranslatedText(45125, L"Task"), LVCFMT_LEFT, width * 35 / 100);
  InsertColumn(1, TranslatedText(45126, L"Distance"), LVCFMT_LEFT, width * 30 / 100);
  InsertColumn(2, TranslatedText(45127, L"Points"), LVCFMT_LEFT, width * 35 / 100);
  Fill();
}

void CRteListCtrl::Fill() {
  ReleaseSnapshot();
  DeleteAllItems();
  CRteContainerBase* routes = GetRteContainer();
  const int32_t count = routes ? routes->GetCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    auto* route = static_cast<CRteBase*>(routes->GetAt(i, ITF_LOCK_SHARED, CTaskBase::kPointTimeout));
    if (!route) continue;
    const std::vector<std::wstring> texts = RouteRowTexts(*route);
    route->Unlock(ITF_LOCK_SHARED);
    // The row comes from m_routes.size(), not from i: if the second of three routes can't be
    // locked, the third becomes row 1 and still matches its index.
    const int row = InsertItem(static_cast<int>(m_routes.size()), texts[0]);
    SetItemText(row, 1, texts[1]);
    SetItemText(row, 2, texts[2]);
    m_routes.push_back(route);
  }
  if (!m_routes.empty()) {
    SetSelectionMark(0);
    SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

CRteBase* CRteListCtrl::GetSelectedRoute() {
  const int row = GetSelectionMark();
  if (row < 0 || row >= static_cast<int>(m_routes.size())) return nullptr;
  CRteBase* route = m_routes[static_cast<size_t>(row)];
  // This reference is the caller's own, so the route outlives a later Fill; the caller unlocks and
  // releases it.
  route->AddRef();
  route->Lock(ITF_LOCK_SHARED);
  return route;
}
