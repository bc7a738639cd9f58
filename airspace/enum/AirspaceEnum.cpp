/*
 * Builds snapshots of the database's airspaces and carries the warning pass's results beside them.
 * Both ways of filling share one loop that locks, tests and keeps or releases each item; without a
 * container the snapshot is left empty. The warning state refers to items by their index, so it is
 * only meaningful together with the snapshot it was made for.
 */
#include "airspace/enum/AirspaceEnum.h"

#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "core/geo/Geodesy.h"
#include "core/objects/ItfArray.h"

using namespace airspace;

namespace {
constexpr uint32_t kItemTimeout = 1000;
}

// The first two switches choose the kind, the other two let in items that are normally left out.
// An inactive NOTAM thus needs both notams and inactive; the filtered switch has no bearing on
// other airspaces.
bool AcceptAirspaceKind(const CAirspaceItem* item, bool airspaces, bool notams, bool inactive, bool filtered) {
  if (!item) return false;
  const bool isNotam = item->type == kTypeNotam;
  if (!airspaces && !isNotam) return false;
  if (!notams && isNotam) return false;
  if (!inactive && item->inactive) return false;
  if (!filtered && isNotam && (item->notamFilteredOut || item->notamHidden)) return false;
  return true;
}

bool GeoBoxesOverlap(const CGeoBox& a, const CGeoBox& b) {
  if (a.south > b.north || b.south > a.north) return false;
  // Longitudes are in radians, and a full turn either way matches boxes that meet across the date
  // line. West 3.10 to east 3.20 against -3.12 to -3.05 fails unshifted, but less one turn the
  // first becomes about -3.18 to -3.08 and overlaps. Touching edges count as overlap.
  for (double shift : {0.0, -geo::kTwoPi, geo::kTwoPi}) {
    if (a.west + shift <= b.east && b.west <= a.east + shift) return true;
  }
  return false;
}

CAirspaceEnum::CAirspaceEnum(CAirspaceContainer* container) : CItfEnum(container) { ResetWarningState(); }

CAirspaceEnum::CAirspaceEnum(bool airspaces, bool notams, bool inactive, bool filtered, CAirspaceContainer* container,
                             const CAirspaceFilter* filter) {
  ResetWarningState();
  FillByKinds(airspaces, notams, inactive, filtered, container, filter);
}

CAirspaceEnum::CAirspaceEnum(bool airspaces, bool notams, bool inactive, bool filtered, CAirspaceContainer* container,
                             const CGeoBox& view, const CGeoPoint* point) {
  ResetWarningState();
  FillInView(airspaces, notams, inactive, filtered, container, view, point);
}

const wchar_t* CAirspaceEnum::GetClassName() const { return L"CAirspaceEnum"; }

// Works on copied references and locks one item at a time for the test. A rejected item gives its
// reference back, while an accepted one keeps it for the snapshot.
template <class Accept>
void CAirspaceEnum::Fill(CAirspaceContainer* container, bool keepCounterWhenEmpty, Accept accept) {
  std::vector<CItfBase*> items;
  const int32_t changeCount = container->CopyReferences(&items);
  std::vector<CItfBase*> kept;
  kept.reserve(items.size());
  // Last item first: the snapshot holds the accepted items in reverse order.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    CItfBase* item = ItfLockReferenced(*it, ITF_LOCK_SHARED, kItemTimeout);
    if (!item) continue;  // not had in time: skipped, its reference already dropped
    const bool accepted = accept(static_cast<CAirspaceItem*>(item));
    item->Unlock(ITF_LOCK_SHARED);
    if (accepted) kept.push_back(item);
    else item->Release();
  }
  // With change count 7 and nothing accepted, FillByKinds passes 0 and FillInView passes 7.
  // CopyWarningState later compares the snapshots' counts.
  Assign(kept, kept.empty() && !keepCounterWhenEmpty ? 0 : changeCount);
}

void CAirspaceEnum::FillByKinds(bool airspaces, bool notams, bool inactive, bool filtered,
                                CAirspaceContainer* container, const CAirspaceFilter* filter) {
  if (!container) {
    Clear();
    return;
  }
  // A filter that is present but switched off counts as no filter.
  const bool useFilter = filter && filter->enabled;
  // When everything is wanted, the container is taken over whole without testing single items.
  if (airspaces && notams && inactive && filtered && !useFilter) {
    Snapshot(container);
    return;
  }
  Fill(container, false, [&](CAirspaceItem* item) {
    return AcceptAirspaceKind(item, airspaces, notams, inactive, filtered) && (!useFilter || filter->Accept(item));
  });
}

void CAirspaceEnum::FillInView(bool airspaces, bool notams, bool inactive, bool filtered,
                               CAirspaceContainer* container, const CGeoBox& view, const CGeoPoint* point) {
  if (!container) {
    Clear();
    return;
  }
  Fill(container, true, [&](CAirspaceItem* item) {
    if (!AcceptAirspaceKind(item, airspaces, notams, inactive, filtered) || !GeoBoxesOverlap(item->box, view))
      return false;
    if (!point) return true;
    // A NOTAM is hit within a circle around its centre, the rim included: distance 800 with radius
    // 1000 gives -200, a hit. Other airspaces are tested by their real shape.
    if (item->type == kTypeNotam) return item->GetCentreDistance(point->x, point->y) - item->equivalentRadius <= 0;
    return item->Contains(point->x, point->y);
  });
}

// Takes airspaces and NOTAMs, but neither inactive nor filtered ones; the caller has to release
// the result.
CAirspaceEnum* CreateViewAirspaceEnum(const CGeoBox& view, const CGeoPoint* point) {
  return new CAirspaceEnum(true, true, false, false, &GetAirspaceDatabase(), view, point);
}

void CAirspaceEnum::ResetWarningState() { warning = CWarningState(); }

// An index outside the snapshot gives null. A returned item is referenced and under a shared lock,
// so the caller must unlock it and then release it.
CAirspaceItem* CAirspaceEnum::GetPublished(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return GetAtItem(index, ITF_LOCK_SHARED, kItemTimeout);
}

CAirspaceItem* CAirspaceEnum::GetNearest() { return GetPublished(warning.nearestOutsideIndex); }

CAirspaceItem* CAirspaceEnum::GetNearestAboveBelow() { return GetPublished(warning.aboveBelowIndex); }

// Different change counts mean that the indexes may name different items, so the items are copied
// first and the state must follow. With equal counts the state is copied only when force is set.
void CAirspaceEnum::CopyWarningState(CAirspaceEnum* destination, CAirspaceEnum* source, bool force) {
  if (!destination || !source || destination == source) return;
  if (destination->GetSourceChangeCount() != source->GetSourceChangeCount()) {
    destination->Copy(source);
    force = true;
  }
  if (!force) return;
  source->LockArray();
  destination->warning = source->warning;
  source->UnlockArray();
}
