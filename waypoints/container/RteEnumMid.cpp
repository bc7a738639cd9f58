/*
 * Searches the snapshot for an equal route, holding one stored route at a time by reference and
 * shared lock.
 */
#include "waypoints/container/RteEnumMid.h"

#include "waypoints/route/RteBase.h"

CRteBase* CRteEnumMid::GetAt(int32_t index, int lockType, uint32_t timeout) {
  return static_cast<CRteBase*>(CItfEnum::GetAt(index, lockType, timeout));
}

int32_t CRteEnumMid::FindEqual(CRteBase* route, bool compareStarts, int32_t from) {
  if (!route) return -1;
  const int32_t count = GetCount();
  // A negative start counts as 0; after a hit at 3, searching from 4 finds the next.
  for (int32_t i = from < 0 ? 0 : from; i < count; ++i) {
    CRteBase* stored = GetAt(i, ITF_LOCK_SHARED, kWpItemTimeout);
    if (!stored) continue;
    // The route itself may be in the snapshot and is ruled out by address.
    const bool same = stored != route && stored->IsEqual(*route, compareStarts);
    stored->Unlock(ITF_LOCK_SHARED);
    stored->Release();
    if (same) return i;
  }
  return -1;
}
