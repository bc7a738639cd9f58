/*
 * Looks up entries in arrays of object pointers and polls for an entry's lock. The reference added
 * by ItfArrayReference keeps the item alive while ItfLockReferenced waits; success passes it on to
 * the caller, failure releases it.
 */
#include "core/objects/ItfArray.h"

#include <atomic>

#include "platform/os/thread/sync.h"

namespace {
constexpr uint32_t kLongWaitMs = 50;
std::atomic<ItfLockWaitReport> g_lockWaitReport{nullptr};
}  // namespace

void SetItfLockWaitReport(ItfLockWaitReport report) { g_lockWaitReport = report; }

CItfBase* ItfArrayReference(CItfBase* const* items, int32_t count, int32_t index) {
  if (index < 0 || index >= count || !items[index]) return nullptr;
  items[index]->AddRef();
  return items[index];
}

int32_t ItfArrayFind(CItfBase* const* items, int32_t count, const CItfBase* item) {
  for (int32_t i = 0; i < count; ++i)
    if (items[i] == item) return i;
  return -1;
}

CItfBase* ItfLockReferenced(CItfBase* item, int lockType, uint32_t timeout, const char* owner, int32_t index) {
  if ((lockType & 0xFF) == ITF_LOCK_NONE || item->Lock(lockType)) return item;
  const uint32_t start = plat::GetTickCount();
  bool ok = false;
  while (timeout != 0 && !ok) {
    plat::Sleep(10);
    ok = item->Lock(lockType) != 0;
    // Tested after the attempt, so even a 5 ms time-out gets a second try. The unsigned difference
    // stays right when the tick count wraps.
    if (!ok && plat::GetTickCount() - start >= timeout) break;
  }
  const uint32_t ms = plat::GetTickCount() - start;
  const ItfLockWaitReport report = g_lockWaitReport.load();
  // Reported before the Release below, which may delete the item whose class name is read here.
  if (report && (!ok || ms > kLongWaitMs)) report({owner, lockType, item->GetClassName(), index, ms, ok});
  if (ok) return item;
  item->Release();
  return nullptr;
}
