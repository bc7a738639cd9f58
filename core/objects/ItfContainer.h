#pragma once
// Ordered, thread-safe array of reference-counted data objects. It owns one
// reference to each entry, guards the array with its own lock, counts changes of
// membership (snapshots compare the counter) and remembers unsaved changes.
// Operations on two containers never hold both locks at once.
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/objects/ItfBase.h"
#include "core/objects/SyncObj.h"

using ItfCompare = int (*)(const void*, const void*);

class CItfContainer : public CItfBase {
 public:
  CItfContainer() = default;
  ~CItfContainer() override;
  const wchar_t* GetClassName() const override;

  int32_t GetCount();
  int32_t GetCapacity();
  // The entry with one added reference and, for lock types 1 and 2, that lock
  // held; null for an index out of range, a null entry, or a lock not had within
  // the time-out (ms). The caller unlocks with the same type, then releases.
  CItfBase* GetAt(int32_t index, int lockType, uint32_t timeout);
  // Indices outside 0..count-1 are ignored.
  void SetAt(int32_t index, CItfBase* item);
  void SetAtGrow(int32_t index, CItfBase* item);
  // The new entry's index; -1 when the array could not grow.
  int32_t Add(CItfBase* item);
  void InsertAt(int32_t index, CItfBase* item, int32_t repeat = 1);
  void InsertContainerAt(int32_t index, CItfContainer* other);
  void RemoveAt(int32_t index, int32_t number = 1);
  void RemoveAll();
  // growBy -1 keeps the stored step; false when memory ran out (nothing changed).
  bool SetSize(int32_t newCount, int32_t growBy = -1);
  void FreeExtra();
  // The count before appending.
  int32_t Append(CItfContainer* other);
  void Copy(CItfContainer* other);
  // A negative number means every entry from the first on.
  void AddRefRange(int32_t first, int32_t number);
  void ReleaseRange(int32_t first, int32_t number);
  int32_t Find(const CItfBase* item);
  // qsort over the entries; the comparison gets pointers to two entries.
  void Sort(ItfCompare compare);

  void SetModified(bool modified) { m_modified.store(modified, std::memory_order_relaxed); }
  bool IsModified() const { return m_modified.load(std::memory_order_relaxed); }
  // Makes every snapshot stale without another change.
  void Touch() { Changed(); }
  int32_t GetChangeCount() const { return m_changeCount.load(std::memory_order_acquire); }

  // For callers that walk the entries directly.
  void LockArray() { m_lock.Enter(); }
  void UnlockArray() { m_lock.Leave(); }
  CItfBase** GetData() { return m_items; }
  // The entries, each with a reference for the caller, and the change counter,
  // both read under the array lock.
  int32_t CopyReferences(std::vector<CItfBase*>* out);

 private:
  void Changed() { m_changeCount.fetch_add(1, std::memory_order_acq_rel); }
  bool Grow(int32_t newCount);
  // Stores referenced items from the index on, growing the count; the items'
  // references pass to the container (or are dropped when it cannot grow).
  void StoreReferences(int32_t at, std::vector<CItfBase*>& items);
  // Every reference of the range, taken under the array lock (for other's entries).
  std::atomic<bool> m_modified{false};
  std::atomic<int32_t> m_changeCount{1};
  CCritSec m_lock;
  CItfBase** m_items = nullptr;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
  int32_t m_growBy = 0;
};
