#pragma once
// Entry arrays shared by containers and snapshots: lookups on an array the
// caller has locked, and the wait for an item's lock.
#include <algorithm>
#include <cstdint>

#include "core/objects/ItfBase.h"

// The entry with one added reference; null for an index out of range or a null entry.
CItfBase* ItfArrayReference(CItfBase* const* items, int32_t count, int32_t index);
// The first index holding the item, -1 when absent.
int32_t ItfArrayFind(CItfBase* const* items, int32_t count, const CItfBase* item);

// Calls fn for each non-null entry from first on, number of them (negative: to
// the end), cut at the count.
template <class Fn>
void ItfArrayForRange(CItfBase* const* items, int32_t count, int32_t first, int32_t number, Fn fn) {
  if (first < 0) return;
  const int32_t end = number < 0 ? count : int32_t(std::min<int64_t>(int64_t(first) + number, count));
  for (int32_t i = first; i < end; ++i)
    if (items[i]) fn(items[i]);
}

// Takes the lock of the type on an item the caller has already referenced,
// retrying every 10 ms until the time-out (0: one attempt). Returns the item, or
// drops the reference and returns null. Called without any array lock held, so
// the holder of the item's lock can use the container meanwhile.
// owner ("CItfContainer", "CItfEnum") and index name the wait for its report.
CItfBase* ItfLockReferenced(CItfBase* item, int lockType, uint32_t timeout, const char* owner = "CItfContainer",
                            int32_t index = -1);

// A wait for an item's lock that took long (more than 50 ms) or failed, told
// to the one report the process sets (a driver library logs it); none by default.
struct SItfLockWait {
  const char* owner;
  int lockType;
  const wchar_t* className;
  int32_t index;
  uint32_t ms;
  bool ok;
};
using ItfLockWaitReport = void (*)(const SItfLockWait& wait);
void SetItfLockWaitReport(ItfLockWaitReport report);
