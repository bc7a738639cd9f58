/*
 * Fills snapshots with a container's waypoints, whole or chosen by a filter or a rectangle, and
 * searches them. A choosing fill copies references out of the container, tests each point under
 * its own shared lock and hands the accepted ones to the base class. The searches lock one point
 * at a time and pass over those they cannot get; an index they return holds only until the next
 * fill.
 */
#include "waypoints/container/WpEnumMid.h"

#include <atomic>
#include <cmath>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/objects/ItfArray.h"
#include "waypoints/select/WpFilter.h"

namespace {

// Shared by all snapshots. Relaxed order is enough because only the uniqueness of the number
// counts; the first one given out is 1.
std::atomic<uint64_t> g_generations{0};

// A point on a border is outside. West must be below east: with west 3.1 and east -3.1 no
// longitude passes.
bool InsideStrict(const CWpBase& wp, const CWpRect& r) {
  return r.west < wp.longitude && wp.longitude < r.east && r.south < wp.latitude && wp.latitude < r.north;
}

bool InsideInclusive(const CWpBase& wp, const CWpRect& r) {
  return r.south <= wp.latitude && wp.latitude <= r.north && r.west <= wp.longitude && wp.longitude <= r.east;
}

}  // namespace

void CWpEnumMid::NextGeneration() { m_generation = g_generations.fetch_add(1, std::memory_order_relaxed) + 1; }

void CWpEnumMid::Refresh(CWpContainerBase* container) {
  Snapshot(container);
  NextGeneration();
}

CWpEnumMid* CWpEnumMid::InitFiltered(CWpContainerBase* container, const CWpFilter* filter) {
  auto* snapshot = new CWpEnumMid();
  snapshot->FillFiltered(container, filter);
  return snapshot;
}

CWpEnumMid* CWpEnumMid::InitInRect(CWpContainerBase* container, const CWpRect& rect) {
  auto* snapshot = new CWpEnumMid();
  snapshot->FillInRect(container, rect);
  return snapshot;
}

// The container's members are taken at one moment; each is then tested under
// its own lock (never waited for under the container's lock), its mark set or
// cleared, and kept when accepted. A member not had in time counts as refused.
template <class Accept>
void CWpEnumMid::FillMarked(CWpContainerBase* container, uint8_t mark, Accept accept) {
  NextGeneration();
  std::vector<CItfBase*> members;
  if (container) container->CopyReferences(&members);
  std::vector<CItfBase*> kept;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    auto* wp = static_cast<CWpItem*>(*it);
    bool accepted = false;
    // This extra reference covers the locked test; the one from CopyReferences stays until it
    // passes to the kept list or is released below.
    if (wp && wp->AddRef() && ItfLockReferenced(wp, ITF_LOCK_SHARED, kWpItemTimeout)) {
      accepted = accept(*wp);
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
    }
    if (!wp) continue;
    if (accepted) {
      wp->SetMarks(mark);
      kept.push_back(wp);
    } else {
      wp->ClearMarks(mark);
      wp->Release();
    }
  }
  Assign(kept, kept.empty() ? 0 : -1);
}

void CWpEnumMid::FillFiltered(CWpContainerBase* container, const CWpFilter* filter) {
  // Without an active filter the points' marks stay as they were, and Refresh draws the generation
  // number itself.
  if (!filter || !filter->enabled) {
    Refresh(container);
    return;
  }
  FillMarked(container, kMarkFilter, [filter](const CWpItem& wp) { return filter->Accepts(&wp); });
}

void CWpEnumMid::FillInRect(CWpContainerBase* container, const CWpRect& rect) {
  FillMarked(container, kMarkInRect, [&rect](const CWpItem& wp) { return InsideStrict(wp, rect); });
}

bool CWpEnumMid::AnyInRect(const CWpRect& rect) {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* wp = GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    const bool inside = InsideInclusive(*wp, rect);
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
    if (inside) return true;
  }
  return false;
}

template <class Match>
int32_t CWpEnumMid::FindNearestMatching(double longitude, double latitude, double maxDistance, bool airfieldsOnly,
                                        Match match) {
  if (longitude == geo::kNoValue || latitude == geo::kNoValue) return -1;
  // Metres become radians on the sphere, so 10 km is about 0.00157. Each hit narrows the limit;
  // the strict comparison below lets the lower index win a tie and leaves out a point exactly at
  // maxDistance.
  double limit = maxDistance * geo::kInvEarthRadius;
  const double cosFactor = std::cos(latitude);
  int32_t found = -1;
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* wp = GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    if (match(*wp) && (!airfieldsOnly || wp->IsAirfield()) && wp->HasPosition()) {
      const double d = FlatDistance(longitude, latitude, wp->longitude, wp->latitude, false, cosFactor);
      if (d < limit) {
        limit = d;
        found = i;
      }
    }
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  return found;
}

int32_t CWpEnumMid::FindNearest(double longitude, double latitude, double maxDistance, bool airfieldsOnly) {
  return FindNearestMatching(longitude, latitude, maxDistance, airfieldsOnly, [](const CWpItem&) { return true; });
}

int32_t CWpEnumMid::FindNearestByName(std::wstring_view name, double longitude, double latitude,
                                      double maxDistance, bool airfieldsOnly) {
  return FindNearestMatching(longitude, latitude, maxDistance, airfieldsOnly,
                             [name](const CWpItem& wp) { return WpTextEqualNoCase(wp.GetName(), name); });
}

int32_t CWpEnumMid::WrapIndex(int32_t index, int32_t step) {
  const int32_t count = GetCount();
  if (count <= 0) return -1;
  // The sum is 64-bit so that it cannot overflow. A remainder in C++ can be negative, hence the
  // second round: count 5, index 0, step -7 gives -2, then 3.
  return int32_t(((int64_t(index) + count + step) % count + count) % count);
}
