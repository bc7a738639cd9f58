#pragma once
// A snapshot of a container: its own array of the same items, each with a
// reference of its own, and the container's change counter at the time, so a
// long walk neither holds the container's lock nor sees items vanish, and can
// tell afterwards whether the container has changed.
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/objects/ItfBase.h"
#include "core/objects/ItfContainer.h"
#include "core/objects/SyncObj.h"

class CItfEnum : public CItfBase {
 public:
  explicit CItfEnum(CItfContainer* source = nullptr);
  ~CItfEnum() override;
  const wchar_t* GetClassName() const override;

  // Takes the container's items now; a null container leaves it empty with counter 0.
  void Snapshot(CItfContainer* source);
  void Clear();
  // True for a null container or when its counter still equals the snapshot's.
  bool IsUpToDate(const CItfContainer* source) const;
  int32_t GetSourceChangeCount() const { return m_sourceChangeCount.load(std::memory_order_acquire); }
  void Copy(CItfEnum* other);

  int32_t GetCount();
  // As CItfContainer::GetAt, on the snapshot.
  CItfBase* GetAt(int32_t index, int lockType, uint32_t timeout);
  // The items at index, index - 1, ... (number of them) each with a reference
  // of its own, taken under one lock for a walk down the snapshot; a slot out
  // of range or without an item is null. Lock each with ItfLockReferenced.
  void ReferenceDown(int32_t index, int32_t number, CItfBase** out);
  int32_t Find(const CItfBase* item);
  void Sort(ItfCompare compare);
  void AddRefRange(int32_t first, int32_t number);
  void ReleaseRange(int32_t first, int32_t number);
  void LockArray() { m_lock.Enter(); }
  void UnlockArray() { m_lock.Leave(); }

 protected:
  // Replaces the snapshot by referenced items (their references pass to it) and the counter.
  void Assign(std::vector<CItfBase*>& items, int32_t changeCount);
  // Runs fn(items, count) under the snapshot's lock, for subclasses that reorder it.
  template <class F>
  void WithItems(F&& fn) {
    CCritSecLock lock(m_lock);
    fn(m_items, m_count);
  }

 private:
  // Takes referenced items (their references pass to the snapshot) and the counter.
  void Take(std::vector<CItfBase*>& items, int32_t changeCount);

  CItfBase** m_items = nullptr;
  int32_t m_count = 0;
  CCritSec m_lock;
  std::atomic<int32_t> m_sourceChangeCount{0};
};
