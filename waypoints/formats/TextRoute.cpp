/*
 * Builds one route point by point and hands it to the route list linked with the waypoint
 * container. When no list is linked, m_route stays null and the other calls have no effect. The
 * name and points must be set before Finish, which ends the building.
 */
#include "waypoints/formats/TextRoute.h"

#include "waypoints/container/WpContainer.h"
#include "waypoints/route/RteBase.h"

CTextRoute::CTextRoute(CWpContainerBase& container, int32_t fileIndex) : m_container(container) {
  if (!container.GetRteContainer()) return;
  m_route = CRteBase::Alloc();
  m_route->index = fileIndex;
}

CTextRoute::~CTextRoute() {
  if (m_route) m_route->Release();
}

void CTextRoute::SetName(std::wstring_view name) {
  if (m_route) m_route->name = name;
}

void CTextRoute::AddPoint(CWpItem* wp) {
  if (!m_route) return;
  CWpOzBase* point = CWpOzBase::Alloc();
  point->SetWaypoint(wp);
  m_route->points.Add(point);
  point->Release();
}

int32_t CTextRoute::GetPointCount() const { return m_route ? m_route->points.GetCount() : 0; }

CRteBase* CTextRoute::Finish() {
  CRteContainerBase* routes = m_container.GetRteContainer();
  if (!m_route || !routes) return nullptr;
  routes->Add(m_route);
  // The member's reference passes to the caller, who must release it; clearing m_route keeps the
  // destructor from releasing it too.
  CRteBase* route = m_route;
  m_route = nullptr;
  return route;
}
