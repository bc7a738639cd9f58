/*
 * Copies, compares, saves and restores a list of task start points. Starts fetched by GetStart
 * come locked and referenced, so each non-null one is unlocked and then released. The state record
 * is a count followed by that many starts, which ReadState adds back in the same order.
 */
#include "waypoints/task/TaskStarts.h"

#include "core/io/StateArchive.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

namespace {

constexpr uint32_t kStartTimeout = 1000;

}  // namespace

// The cast is unchecked, so the list may hold only CTaskRunPoint objects.
CTaskRunPoint* CTaskStartsBase::GetStart(int32_t index, int lockType, uint32_t timeout) {
  return static_cast<CTaskRunPoint*>(GetAt(index, lockType, timeout));
}

CTaskRunPoint* CTaskStartsEnumMid::GetStart(int32_t index, int lockType, uint32_t timeout) {
  return static_cast<CTaskRunPoint*>(GetAt(index, lockType, timeout));
}

// Appends to the starts already here; nothing is removed first.
void CTaskStartsBase::CopyFrom(CTaskStartsBase& other) {
  const int32_t count = other.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* start = other.GetStart(i, ITF_LOCK_SHARED, kStartTimeout);
    if (!start) continue;
    CTaskRunPoint* copy = CTaskRunPoint::Alloc();
    copy->CopyFrom(*start, true);
    Add(copy);
    copy->Release();
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
}

bool CTaskStartsBase::IsEqual(CTaskStartsBase& other) {
  int32_t i = GetCount();
  if (i != other.GetCount()) return false;
  bool equal = true;
  while (equal && i-- > 0) {
    CTaskRunPoint* a = GetStart(i, ITF_LOCK_SHARED, kStartTimeout);
    CTaskRunPoint* b = other.GetStart(i, ITF_LOCK_SHARED, kStartTimeout);
    // A start that could not be fetched counts as different, even when both sides lack it.
    equal = a && b && a->IsEqualTyped(*b, true);
    if (a) a->Unlock(ITF_LOCK_SHARED);
    if (b) b->Unlock(ITF_LOCK_SHARED);
    ItfSafeRelease(a);
    ItfSafeRelease(b);
  }
  return equal;
}

bool CTaskStartsBase::WriteState(CStateArchive& a) {
  std::vector<CItfBase*> starts;
  CopyReferences(&starts);
  a.WriteInt(static_cast<int32_t>(starts.size()));
  for (CItfBase* item : starts) {
    auto* start = static_cast<CTaskRunPoint*>(item);
    if (start && ItfSafeLock(start, ITF_LOCK_SHARED)) {
      start->WriteState(a);
      start->Unlock(ITF_LOCK_SHARED);
    } else {
      // The count is already written, so a start that is null or cannot be locked still needs a
      // record, or the reader would fall out of step.
      CTaskRunPoint().WriteState(a);
    }
    ItfSafeRelease(item);
  }
  return a.IsOk();
}

bool CTaskStartsBase::ReadState(CStateArchive& a) {
  RemoveAllStarts();
  int32_t count = 0;
  if (!a.ReadInt(count)) return false;
  if (count < 0 || count > kMaxStoredStarts) {
    a.SetFailed();
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* start = CTaskRunPoint::Alloc();
    const bool ok = start->ReadState(a);
    if (ok) Add(start);
    // Comes before the test so that a start that failed to read is released too.
    start->Release();
    if (!ok) {
      a.SetFailed();
      return false;
    }
  }
  return a.IsOk();
}
