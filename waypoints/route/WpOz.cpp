/*
 * Holds counted references to a route point's waypoint and zone, which the destructor gives back
 * through the setters.
 */
#include "waypoints/route/WpOz.h"

#include "waypoints/point/WpItem.h"
#include "waypoints/zone/OzTrack.h"

CWpOzBase::~CWpOzBase() {
  SetWaypoint(nullptr);
  SetZone(nullptr);
}

CWpOzBase* CWpOzBase::Alloc() {
  auto* point = new CWpOzBase();
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  return point;
}

void CWpOzBase::SetWaypoint(CWpItem* waypoint) {
  if (waypoint == m_waypoint) return;
  // Referenced before the old one is released, in case that release would free the new one.
  ItfSafeAddRef(waypoint);
  ItfSafeRelease(m_waypoint);
  m_waypoint = waypoint;
}

void CWpOzBase::SetZone(COzTrack* zone) {
  if (zone == m_zone) return;
  ItfSafeAddRef(zone);
  ItfSafeRelease(m_zone);
  m_zone = zone;
}
