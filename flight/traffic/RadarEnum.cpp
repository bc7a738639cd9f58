/*
 * Searches and orders a snapshot of traffic targets while other threads go on changing the targets
 * themselves. The walks run inside WithItems, and values that move are read under a target's
 * shared lock with a short wait. Sort first copies a key from each target, then orders the copies
 * and writes the pointers back, so no target is locked while comparing.
 */
#include "flight/traffic/RadarEnum.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/objects/ItfArray.h"
#include "flight/traffic/Rp.h"
#include "flight/traffic/RpIds.h"

namespace {
constexpr uint32_t kRadarEnumTargetLockMs = 100;

// One target's sort key, copied under its shared lock: the "Target" thread
// moves the targets meanwhile. A target held longer than the wait sorts last.
struct SSortKey {
  CItfBase* item = nullptr;
  // False when the lock timed out; value and name then hold only their defaults.
  bool known = false;
  double value = 0;
  std::wstring name;
};

// Reads a target under its shared lock; false when the "Target" thread holds
// it longer than the wait.
template <typename Read>
bool ReadLocked(CItfBase* item, Read read) {
  // An extra reference for the lock call to consume, so the snapshot's own one is left untouched.
  item->AddRef();
  // A failed lock has dropped the reference already.
  if (!ItfLockReferenced(item, ITF_LOCK_SHARED, kRadarEnumTargetLockMs)) return false;
  read(*static_cast<const CRp*>(item));
  item->Unlock(ITF_LOCK_SHARED);
  item->Release();
  return true;
}

// Unset values get no special place: they compare as the plain number that marks them.
double RadarEnumValue(const CRp& t, CRadarEnum::SortKey key) {
  switch (key) {
    case CRadarEnum::kByDistance: return t.distance;
    case CRadarEnum::kByBearing: return t.bearing;
    case CRadarEnum::kByClimb: return t.GetClimbRate(15);
    case CRadarEnum::kByAltitude: return t.GetAnyAltitude();
    case CRadarEnum::kByCursorDistance: return t.cursorDistance;
    default: return 0;
  }
}
}  // namespace

// The result is referenced but not locked, and the caller must release it.
CRp* CRadarEnum::FindById(std::wstring_view idText) {
  const rp::SIdText key = rp::SplitIdText(idText, L'G');
  CRp* found = nullptr;
  WithItems([&](CItfBase** items, int32_t count) {
    for (int32_t i = 0; i < count && !found; ++i) {
      auto* t = static_cast<CRp*>(items[i]);
      if (t->idType == key.letter && rp::SameId(t->GetCode(), key.id)) found = t;
    }
    if (found) found->AddRef();
  });
  return found;
}

// West must not exceed east: with west 3.0 and east -3.0 no longitude passes both tests. A target
// whose lock times out counts as outside.
bool CRadarEnum::AnyInside(double west, double south, double east, double north) {
  bool inside = false;
  WithItems([&](CItfBase** items, int32_t count) {
    for (int32_t i = 0; i < count && !inside; ++i) {
      ReadLocked(items[i], [&](const CRp& t) {
        inside = t.longitude >= west && t.longitude <= east && t.latitude >= south && t.latitude <= north;
      });
    }
  });
  return inside;
}

namespace {
SSortKey ReadKey(CItfBase* item, CRadarEnum::SortKey key) {
  SSortKey k;
  k.item = item;
  k.known = ReadLocked(item, [&](const CRp& t) {
    // Targets without a name are sorted among the others by their id.
    if (key == CRadarEnum::kByName) k.name = t.GetName().empty() ? t.GetCode() : t.GetName();
    else k.value = RadarEnumValue(t, key);
  });
  return k;
}
}  // namespace

void CRadarEnum::Sort(SortKey key, bool ascending, const CRp* pinned) {
  WithItems([&](CItfBase** items, int32_t count) {
    std::vector<SSortKey> keys;
    keys.reserve(count);
    for (int32_t i = 0; i < count; ++i) keys.push_back(ReadKey(items[i], key));
    // The comparison needs values that hold still, hence the copied keys: live ones could change
    // midway and break the consistent order that std::stable_sort relies on.
    std::stable_sort(keys.begin(), keys.end(), [&](const SSortKey& x, const SSortKey& y) {
      // Tested first, so a pinned target keeps its end of the list even when its key could not be
      // read. A null pinned matches no item.
      if ((x.item == pinned) != (y.item == pinned)) return (x.item == pinned) == ascending;
      if (x.known != y.known) return x.known;
      // Two unread targets count as equal and keep their previous order.
      if (!x.known) return false;
      if (key == kByName) {
        const int c = rp::CompareNoCase(x.name, y.name);
        return ascending ? c < 0 : c > 0;
      }
      return ascending ? x.value < y.value : x.value > y.value;
    });
    for (int32_t i = 0; i < count; ++i) items[i] = keys[i].item;
  });
}
