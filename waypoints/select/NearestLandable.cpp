/*
 * Keeps the best landable point and airfield for the current fix and refreshes the waypoints'
 * navigation values along the way. Update runs the steps in a fixed order: the spatial index is
 * brought up to date first, since its entries are places in the snapshot, then comes the search if
 * one is due, then the nearest points, then a share of all the others. The sort lock guards only
 * the two kept points, which other threads may fetch; the search time, the index and the round's
 * position belong to the updating thread.
 */
#include "waypoints/select/NearestLandable.h"

#include <algorithm>
#include <cmath>

#include "config/settings/Settings.h"
#include "core/thread/TickCount.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"
#include "polar/PolarFigures.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"

namespace {

constexpr double kNearestLandableUnset = CWpBase::kUnset;
// Below the lowest land on earth, so a reach from it covers every point.
constexpr double kLowestElevation = -500.0;

uint32_t PlatformTicks() { return plat::GetTickCount(); }

CPolarFigures NearestLandableLivePolar() { return g_settings ? g_settings->polar.Figures() : CPolarFigures(); }

// Beyond this distance no point can be reached at best glide: the whole
// height above the lowest land, glided with the wind at the back.
double ReachLimit(const CGpsFix& fix, const CPolarFigures& polar) {
  if (fix.reserveEnergyAltitude == kNearestLandableUnset || polar.bestGlide.sink <= 0.0) return 0.0;
  const double wind = fix.windSpeed == kNearestLandableUnset ? 0.0 : std::fabs(fix.windSpeed);
  const double height = fix.reserveEnergyAltitude - kLowestElevation;
  if (height <= 0.0) return 0.0;
  // Altitude 1500 lies 2000 above the lowest land; with speed 30, wind 10 and sink 0.8 the limit
  // is 2000 * 40 / 0.8 = 100000. A limit of 0, given when a figure is missing, lets the search end
  // once the nearest of both kinds are known.
  return height * (polar.bestGlide.speed + wind) / polar.bestGlide.sink;
}

struct CVisited {
  double distance;
  double arrivalBestGlide;
  int32_t style;
};

// Updates one point's navigation values under its exclusive lock; false when
// it could not be had in time.
bool RefreshPoint(CWpEnumMid& snapshot, int32_t index, const CGpsFix& fix, const CPolarFigures& polar,
                  CVisited* visited = nullptr, CWpItem** keep = nullptr) {
  CWpItem* wp = snapshot.GetItem(index, ITF_LOCK_EXCLUSIVE);
  if (!wp) return false;
  wp->UpdateFromFix(fix, polar);
  if (visited) *visited = {wp->distance, wp->arrivalAltitudeBestGlide, wp->style};
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  // With keep, the reference obtained from the snapshot passes to the caller, who must release it.
  if (keep)
    *keep = wp;
  else
    wp->Release();
  return true;
}

void ReleaseIf(CWpItem*& wp) {
  if (wp) wp->Release();
  wp = nullptr;
}

}  // namespace

CNearestLandable::CNearestLandable() : m_ticks(PlatformTicks) {}

CNearestLandable::~CNearestLandable() { Reset(true); }

void CNearestLandable::Reset(bool releaseKept) {
  // A zero time makes the next fix search again, and INT32_MAX starts a new round at the last
  // point. Without releaseKept the old points stay available until that search replaces them.
  m_lastSearch = 0;
  m_roundRobin = INT32_MAX;
  if (!releaseKept) return;
  CCritSecLock lock(GetWpSortLock());
  ReleaseIf(m_landable);
  ReleaseIf(m_airfield);
}

CWpItem* CNearestLandable::GetLandable() {
  CCritSecLock lock(GetWpSortLock());
  // The reference is added under the lock; otherwise Keep could release the last one between
  // reading the pointer and adding to it.
  if (m_landable) m_landable->AddRef();
  return m_landable;
}

CWpItem* CNearestLandable::GetAirfield() {
  CCritSecLock lock(GetWpSortLock());
  if (m_airfield) m_airfield->AddRef();
  return m_airfield;
}

void CNearestLandable::EnsureIndex(CWpEnumMid& snapshot) {
  const int32_t count = snapshot.GetCount();
  // Any difference in snapshot, fill, source changes or count means the stored places may point at
  // other waypoints, so the index is rebuilt and the round starts anew.
  if (m_indexedSnapshot == &snapshot && m_indexedGeneration == snapshot.GetFillGeneration() &&
      m_indexedChangeCount == snapshot.GetSourceChangeCount() && m_indexedCount == count)
    return;
  m_index.Build(snapshot);
  m_indexedSnapshot = &snapshot;
  m_indexedGeneration = snapshot.GetFillGeneration();
  m_indexedChangeCount = snapshot.GetSourceChangeCount();
  m_indexedCount = count;
  m_roundRobin = INT32_MAX;
}

void CNearestLandable::Update(CWpEnumMid& snapshot, const CGpsFix& fix) {
  // When time runs backwards, the old search time would lie ahead of the fixes and hold off every
  // search until they caught up.
  if (fix.time < m_lastSearch) Reset(false);
  EnsureIndex(snapshot);
  if (fix.time > m_lastSearch + kSearchInterval) Search(snapshot, fix);
  RefreshNear(snapshot, fix);
  RefreshInTurn(snapshot, fix);
}

// Walks the points outwards from the fix: the first landable and airfield met
// are the nearest, the first ones with a positive arrival at best glide the
// reachable; reachable ones are kept in preference.
void CNearestLandable::Search(CWpEnumMid& snapshot, const CGpsFix& fix) {
  m_lastSearch = fix.time;
  const CPolarFigures polar = NearestLandableLivePolar();
  const double reach = ReachLimit(fix, polar);
  CWpItem* nearLandable = nullptr;
  CWpItem* nearAirfield = nullptr;
  CWpItem* reachLandable = nullptr;
  CWpItem* reachAirfield = nullptr;
  m_index.VisitNearest(fix.longitude, fix.latitude, 1e9, [&](const CWpSpatialIndex::Point& p, double distance) {
    // Past the reach no point can still be a reachable one, but the walk goes on until a nearest
    // landable and a nearest airfield are known.
    if (nearLandable && nearAirfield && distance > reach) return false;
    if (!IsLandableStyle(p.style)) return true;
    CVisited v{};
    CWpItem* wp = nullptr;
    if (!RefreshPoint(snapshot, p.index, fix, polar, &v, &wp)) return true;
    // The style in the index dates from when it was built, so the one just read under the lock
    // decides.
    if (!IsLandableStyle(v.style)) {
      wp->Release();
      return true;
    }
    auto take = [wp](CWpItem*& slot) {
      if (slot) return;
      wp->AddRef();
      slot = wp;
    };
    if (v.distance != kNearestLandableUnset) {
      if (v.arrivalBestGlide != kNearestLandableUnset && v.arrivalBestGlide > 0.0) {
        take(reachLandable);
        if (IsAirfieldStyle(v.style)) take(reachAirfield);
      }
      take(nearLandable);
      if (IsAirfieldStyle(v.style)) take(nearAirfield);
    }
    wp->Release();
    // Both reachable slots filled means both nearest slots are filled too, as every reachable
    // point is also offered to those. If a field at 5 km is out of glide and one at 12 km is not,
    // the farther one is kept.
    return !(reachLandable && reachAirfield);
  });
  Keep(reachLandable ? reachLandable : nearLandable, reachAirfield ? reachAirfield : nearAirfield);
  for (CWpItem* wp : {nearLandable, nearAirfield, reachLandable, reachAirfield})
    if (wp) wp->Release();
}

void CNearestLandable::Keep(CWpItem* landable, CWpItem* airfield) {
  // References are added before the old ones are released, so a point that is kept again cannot
  // drop to zero in between.
  if (landable) landable->AddRef();
  if (airfield) airfield->AddRef();
  CCritSecLock lock(GetWpSortLock());
  ReleaseIf(m_landable);
  ReleaseIf(m_airfield);
  m_landable = landable;
  m_airfield = airfield;
}

void CNearestLandable::RefreshNear(CWpEnumMid& snapshot, const CGpsFix& fix) {
  const CPolarFigures polar = NearestLandableLivePolar();
  int32_t done = 0;
  m_index.VisitNearest(fix.longitude, fix.latitude, 1e9, [&](const CWpSpatialIndex::Point& p, double) {
    RefreshPoint(snapshot, p.index, fix, polar);
    // Points of every style count here, also those whose lock was not had in time, so the walk
    // stays bounded.
    return ++done < kNearRefreshCount;
  });
}

// One round over the whole snapshot at most per fix, stopped by the budget
// and resumed with the next fix.
void CNearestLandable::RefreshInTurn(CWpEnumMid& snapshot, const CGpsFix& fix) {
  const int32_t last = snapshot.GetCount() - 1;
  // The round counts down: with three points INT32_MAX becomes 2, then 1, then 0. An empty
  // snapshot gives -1 and skips the loop.
  if (m_roundRobin > last) m_roundRobin = last;
  const CPolarFigures polar = NearestLandableLivePolar();
  const uint32_t start = m_ticks();
  while (m_roundRobin >= 0) {
    // Checked before each point, so the position still names the next one due and the following
    // fix resumes there.
    if (TickDiff(start, m_ticks()) > kRefreshBudgetMs) return;
    RefreshPoint(snapshot, m_roundRobin, fix, polar);
    --m_roundRobin;
  }
  m_roundRobin = INT32_MAX;
}

namespace {
CNearestLandable& ProgramSearch() {
  static CNearestLandable search;
  return search;
}
}  // namespace

void UpdateNearestLandable(CWpEnumMid& snapshot, const CGpsFix& fix) { ProgramSearch().Update(snapshot, fix); }
void ResetNearestLandable(bool releaseKept) { ProgramSearch().Reset(releaseKept); }
CWpItem* GetNearestLandable() { return ProgramSearch().GetLandable(); }
CWpItem* GetNearestAirfield() { return ProgramSearch().GetAirfield(); }
