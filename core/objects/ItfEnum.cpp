/*
 * Holds a private list of items, each with its own reference, so that walks, searches and sorts
 * need no lock but its own. Snapshot, Assign and Copy each start from referenced items and a
 * change counter, then call Clear and Take in that order under this object's lock. IsUpToDate
 * later compares that counter with the container's.
 */
#include "core/objects/ItfEnum.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/objects/ItfArray.h"

CItfEnum::CItfEnum(CItfContainer* source) { Snapshot(source); }

CItfEnum::~CItfEnum() { Clear(); }

const wchar_t* CItfEnum::GetClassName() const { return L"CItfEnum"; }

void CItfEnum::Snapshot(CItfContainer* source) {
  // The container's entries are taken under its lock alone, so a walker that
  // holds the container's lock may still ask this snapshot.
  std::vector<CItfBase*> items;
  const int32_t changeCount = source ? source->CopyReferences(&items) : 0;
  CCritSecLock lock(m_lock);
  Clear();
  Take(items, changeCount);
}

void CItfEnum::Assign(std::vector<CItfBase*>& items, int32_t changeCount) {
  CCritSecLock lock(m_lock);
  Clear();
  Take(items, changeCount);
}

// Must follow Clear under the lock: Clear can zero the counter set here, and an old array still in
// place would be lost. The vector keeps its pointers but no longer owns them, even when the
// allocation fails and the references are dropped here, so callers must not release them.
void CItfEnum::Take(std::vector<CItfBase*>& items, int32_t changeCount) {
  m_sourceChangeCount.store(changeCount, std::memory_order_release);
  if (items.empty()) return;
  m_items = new (std::nothrow) CItfBase*[items.size()];
  if (m_items) {
    m_count = int32_t(items.size());
    std::copy(items.begin(), items.end(), m_items);
    return;
  }
  for (CItfBase* item : items) ItfSafeRelease(item);
}

void CItfEnum::Clear() {
  CCritSecLock lock(m_lock);
  if (!m_items) return;
  for (int32_t i = 0; i < m_count; ++i) ItfSafeRelease(m_items[i]);
  delete[] m_items;
  m_items = nullptr;
  m_count = 0;
  m_sourceChangeCount.store(0, std::memory_order_release);
}

// Takes no lock, since both counters are atomic. A new container counts from 1, so a snapshot
// still holding its initial 0 does not match it.
bool CItfEnum::IsUpToDate(const CItfContainer* source) const {
  return !source || source->GetChangeCount() == GetSourceChangeCount();
}

void CItfEnum::Copy(CItfEnum* other) {
  if (other == this) return;
  std::vector<CItfBase*> items;
  int32_t changeCount = 0;
  if (other) {
    CCritSecLock otherLock(other->m_lock);
    items.assign(other->m_items, other->m_items + other->m_count);
    for (CItfBase* item : items) ItfSafeAddRef(item);
    changeCount = other->GetSourceChangeCount();
  }
  CCritSecLock lock(m_lock);
  Clear();
  Take(items, changeCount);
}

int32_t CItfEnum::GetCount() {
  CCritSecLock lock(m_lock);
  return m_count;
}

CItfBase* CItfEnum::GetAt(int32_t index, int lockType, uint32_t timeout) {
  CItfBase* item;
  {
    CCritSecLock lock(m_lock);
    item = ItfArrayReference(m_items, m_count, index);
  }
  if (!item) return nullptr;
  return ItfLockReferenced(item, lockType, timeout, "CItfEnum", index);
}

// With index 1 and number 3, out receives the items of slots 1 and 0, then null for index -1. The
// caller must provide room for number pointers.
void CItfEnum::ReferenceDown(int32_t index, int32_t number, CItfBase** out) {
  CCritSecLock lock(m_lock);
  for (int32_t k = 0; k < number; ++k) out[k] = ItfArrayReference(m_items, m_count, index - k);
}

int32_t CItfEnum::Find(const CItfBase* item) {
  CCritSecLock lock(m_lock);
  return ItfArrayFind(m_items, m_count, item);
}

void CItfEnum::Sort(ItfCompare compare) {
  CCritSecLock lock(m_lock);
  if (m_items && m_count >= 2 && compare) std::qsort(m_items, size_t(m_count), sizeof(CItfBase*), compare);
}

void CItfEnum::AddRefRange(int32_t first, int32_t number) {
  CCritSecLock lock(m_lock);
  ItfArrayForRange(m_items, m_count, first, number, [](CItfBase* item) { item->AddRef(); });
}

void CItfEnum::ReleaseRange(int32_t first, int32_t number) {
  CCritSecLock lock(m_lock);
  ItfArrayForRange(m_items, m_count, first, number, [](CItfBase* item) { item->Release(); });
}
