/*
 * Compares stored routes and carries the assigned-area flag between the route's options and the
 * zones of its inner points. ApplyAreaFlag pushes the flag from the options down to the zones, and
 * UpdateAreaFlag derives it from them again; both go through ForInnerZones, which leaves out the
 * first and last point.
 */
#include "waypoints/route/RteBase.h"

#include <cmath>

#include "waypoints/point/WpItem.h"
#include "waypoints/zone/OzTrack.h"

namespace {

constexpr uint32_t kPointTimeout = 1000;

bool SamePosition(const CWpItem& a, const CWpItem& b) {
  return std::fabs(a.latitude - b.latitude) <= CRteBase::kSamePosition &&
         std::fabs(a.longitude - b.longitude) <= CRteBase::kSamePosition;
}

bool SamePoint(const CWpOzBase& a, const CWpOzBase& b) {
  const COzTrack* za = a.GetZone();
  const COzTrack* zb = b.GetZone();
  if ((za == nullptr) != (zb == nullptr)) return false;
  if (za && !za->IsEqual(*zb)) return false;
  if (!a.GetWaypoint()) return true;
  return b.GetWaypoint() && SamePosition(*a.GetWaypoint(), *b.GetWaypoint());
}

}  // namespace

CRteBase* CRteBase::Alloc() {
  auto* route = new CRteBase();
  route->Unlock(ITF_LOCK_EXCLUSIVE);
  return route;
}

void CRteBase::ClearFields() {
  index = -1;
  flags = 0;
  name.clear();
  options.Clear();
  points.RemoveAll();
  starts.Clear();
}

// Name, index and flags don't count. A point that can't be locked within the timeout makes the
// routes unequal.
bool CRteBase::IsEqual(CRteBase& other, bool compareStarts) {
  const int32_t count = points.GetCount();
  if (count != other.points.GetCount() || !options.IsEqual(other.options)) return false;
  if (compareStarts && !starts.IsEqual(other.starts)) return false;
  bool equal = true;
  for (int32_t i = 0; equal && i < count; ++i) {
    CWpOzBase* a = points.GetPoint(i, ITF_LOCK_SHARED, kPointTimeout);
    CWpOzBase* b = other.points.GetPoint(i, ITF_LOCK_SHARED, kPointTimeout);
    equal = a && b && SamePoint(*a, *b);
    // Unlocked before the release, which may drop the last reference.
    if (a) a->Unlock(ITF_LOCK_SHARED);
    if (b) b->Unlock(ITF_LOCK_SHARED);
    ItfSafeRelease(a);
    ItfSafeRelease(b);
  }
  return equal;
}

template <class Fn>
void CRteBase::ForInnerZones(Fn fn) {
  const int32_t count = points.GetCount();
  // With five points this visits 1, 2 and 3; with fewer than three it visits none.
  for (int32_t i = 1; i + 1 < count; ++i) {
    CWpOzBase* point = points.GetPoint(i);
    if (point && point->GetZone()) fn(*point->GetZone());
    ItfSafeRelease(point);
  }
}

void CRteBase::ApplyAreaFlag() {
  if (!options.assignedArea) return;
  ForInnerZones([](COzTrack& zone) { zone.assignedArea = true; });
}

// A route whose inner points all use default zones is no area task: without
// an area among them the flag would make a plain task an area task on its
// way through a file.
void CRteBase::UpdateAreaFlag() {
  // Without inner points there is nothing to derive the flag from, so it keeps its value.
  if (points.GetCount() < 3) return;
  bool areas = true, anyZone = false;
  ForInnerZones([&](COzTrack& zone) {
    anyZone = true;
    areas = areas && zone.assignedArea;
  });
  options.assignedArea = anyZone && areas;
}
