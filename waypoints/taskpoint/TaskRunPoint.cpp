/*
 * Ties a task point to the waypoint it came from, to its values achieved in flight and to the
 * default zone of its type. The source waypoint is reference counted, and each change of it goes
 * through SetSource, so the point holds one reference while a source is set and gives it back on
 * Clear or destruction. The default zone is looked up by type, so the type has to be set before
 * the zone is compared or applied.
 */
#include "waypoints/taskpoint/TaskRunPoint.h"

#include <cmath>

#include "waypoints/container/WpEnumMid.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/taskpoint/DefaultZones.h"

namespace {

// How far a waypoint may lie from the zone centre to be the point's source.
constexpr double kBindDistance = 50.0;
// Zone style whose axis is fixed and so compared.
constexpr int32_t kStyleFixed = 0;

bool Within(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace

CTaskRunPoint::~CTaskRunPoint() { SetSource(nullptr); }

CTaskRunPoint* CTaskRunPoint::Alloc() {
  auto* point = new CTaskRunPoint();
  // A new object starts out locked by its creator; without this the caller would receive a point
  // that is still held exclusively.
  point->Unlock(ITF_LOCK_EXCLUSIVE);
  return point;
}

void CTaskRunPoint::ResetAchieved() {
  achievedFlag = 0;
  for (double& v : achieved) v = kUnset;
  achieved[3] = 0;
}

void CTaskRunPoint::Clear() {
  CTaskPointBase::Clear();
  ResetAchieved();
  SetSource(nullptr);
}

void CTaskRunPoint::FillTarget(CTargetDataBase* target) {
  if (!target) return;
  // An area's texts are marked; an empty text stays empty, not a lone mark.
  const auto marked = [this](const std::wstring& text) {
    return zone.assignedArea && !text.empty() ? L"#" + text : text;
  };
  target->kind = kTargetTaskPoint;
  target->SetSource(this);
  target->name = marked(name);
  target->code = marked(code);
  target->latitude = latitude;
  target->longitude = longitude;
  target->elevation = elevation;
}

void CTaskRunPoint::SetSource(CWpItem* waypoint) {
  if (waypoint == m_source) return;
  // The new reference is taken before the old one is given up, so a waypoint kept alive only
  // through the old source cannot vanish in between.
  ItfSafeAddRef(waypoint);
  ItfSafeRelease(m_source);
  m_source = waypoint;
}

void CTaskRunPoint::CopyFrom(const CTaskRunPoint& other, bool withZone) {
  CTaskPointBase::CopyFrom(other, withZone);
  achievedFlag = other.achievedFlag;
  for (int i = 0; i < kAchievedCount; ++i) achieved[i] = other.achieved[i];
  SetSource(other.m_source);
}

void CTaskRunPoint::SetWaypoint(CWpItem* waypoint, bool clearFirst) {
  // With clearFirst the virtual Clear releases the present source before the waypoint is read, so
  // a caller passing that same waypoint must hold a reference of its own.
  if (waypoint) SetFromWaypoint(*waypoint, clearFirst);
  else if (clearFirst) Clear();
  SetSource(waypoint);
}

void CTaskRunPoint::BindNearestWaypoint(CWpEnumMid* waypoints) {
  // The old source goes first, so a search that finds nothing within the distance leaves the point
  // unbound.
  SetSource(nullptr);
  if (!waypoints) return;
  achievedFlag = 0;
  const int32_t index = waypoints->FindNearest(zone.longitude, zone.latitude, kBindDistance, false);
  if (index < 0) return;
  CWpItem* found = waypoints->GetItem(index, ITF_LOCK_NONE);
  SetSource(found);
  // GetItem's reference belongs to this method and SetSource has taken another, so the first one
  // is given back here.
  ItfSafeRelease(found);
}

bool CTaskRunPoint::IsDefaultZone() const {
  COzTrack def;
  GetDefaultZone(type, def);
  // Judged by the values, not by the zone's defaultZone flag. Radii may differ by up to 10
  // inclusive: 3010 against a default of 3000 still matches, 3011 does not.
  return zone.style == def.style && zone.speedStyle == def.speedStyle && zone.lineOnly == def.lineOnly &&
         !zone.assignedArea && zone.autoNext && Within(zone.r1, def.r1, 10) && Within(zone.r2, def.r2, 10) &&
         Within(zone.a1, def.a1, 1e-8) && Within(zone.a2, def.a2, 1e-8) &&
         (zone.style != kStyleFixed || Within(zone.a12, def.a12, 1e-8)) &&
         Within(zone.maxAltitude, def.maxAltitude, 1e-8);
}

// A point without a role takes the shape of a cleared zone; every point keeps
// its centre.
void CTaskRunPoint::ApplyDefaultZone() {
  COzTrack def;
  GetDefaultZone(type, def);
  zone.CopyFrom(def, false);
  // Set after the copy, so that these flags hold whatever the default zone brought along.
  zone.autoNext = true;
  zone.assignedArea = false;
  zone.defaultZone = true;
}
