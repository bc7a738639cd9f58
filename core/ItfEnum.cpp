/*
 * Keeps a snapshot of a container's items, each with its own reference, so that they can be
 * walked, searched and sorted while the container changes. Snapshot and Copy fill the array after
 * Clear has released the old one; IsUpToDate compares the change count stored then with the
 * source's present one. m_lock guards the array, and sorting it leaves the container's order
 * alone.
 */
#include "core/ItfEnum.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/ItfArray.h"

CItfEnum::CItfEnum(CItfContainer* source) { Snapshot(source); }

CItfEnum::~CItfEnum() { Clear(); }

const wchar_t* CItfEnum::GetClassName() const { return L"CItfEnum"; }

void CItfEnum::Snapshot(CItfContainer* source) {
  Clear();
  CCritSecLock lock(m_lock);
  if (!source) {
    m_sourceChangeCount.store(0, std::memory_order_release);
    return;
  }
  // Change count and items are read under one array lock, so the stored count belongs to exactly
  // these items. The references are added before unlocking, since the container could otherwise
  // drop an item first.
  source->LockArray();
  m_sourceChangeCount.store(source->GetChangeCount(), std::memory_order_release);
  const int32_t count = source->GetCount();
  if (count > 0) {
    m_items = new (std::nothrow) CItfBase*[size_t(count)];
    // When the allocation fails, m_count stays 0 and the snapshot is empty.
    if (m_items) {
      m_count = count;
      std::copy(source->GetData(), source->GetData() + count, m_items);
      for (int32_t i = 0; i < count; ++i) ItfSafeAddRef(m_items[i]);
    }
  }
  source->UnlockArray();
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

bool CItfEnum::IsUpToDate(const CItfContainer* source) const {
  return !source || source->GetChangeCount() == GetSourceChangeCount();
}

void CItfEnum::Copy(CItfEnum* other) {
  if (other == this) return;
  Clear();
  CCritSecLock lock(m_lock);
  if (!other) {
    m_sourceChangeCount.store(0, std::memory_order_release);
    return;
  }
  CCritSecLock otherLock(other->m_lock);
  m_sourceChangeCount.store(other->GetSourceChangeCount(), std::memory_order_release);
  if (other->m_count == 0) return;
  m_items = new (std::nothrow) CItfBase*[size_t(other->m_count)];
  if (!m_items) return;
  m_count = other->m_count;
  std::copy(other->m_items, other->m_items + m_count, m_items);
  for (int32_t i = 0; i < m_count; ++i) ItfSafeAddRef(m_items[i]);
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
  // m_lock is already released, so a wait for this item's own lock does not hold up other users of
  // the array.
  return ItfLockReferenced(item, lockType, timeout);
}

int32_t CItfEnum::Find(const CItfBase* item) {
  CCritSecLock lock(m_lock);
  return ItfArrayFind(m_items, m_count, item);
}

void CItfEnum::Sort(ItfCompare compare) {
  CCritSecLock lock(m_lock);
  // qsort passes the addresses of two array slots, so compare receives pointers to CItfBase* and
  // not the items themselves.
  if (m_items && m_count >= 2 && compare) std::qsort(m_items, size_t(m_count), sizeof(CItfBase*), compare);
}

// These references come on top of the snapshot's own and need a matching ReleaseRange, because
// Clear releases each item just once.
void CItfEnum::AddRefRange(int32_t first, int32_t number) {
  CCritSecLock lock(m_lock);
  ItfArrayForRange(m_items, m_count, first, number, [](CItfBase* item) { item->AddRef(); });
}

void CItfEnum::ReleaseRange(int32_t first, int32_t number) {
  CCritSecLock lock(m_lock);
  ItfArrayForRange(m_items, m_count, first, number, [](CItfBase* item) { item->Release(); });
}
