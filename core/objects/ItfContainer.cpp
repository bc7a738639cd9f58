/*
 * Manages an array of object pointers in which each stored non-null pointer carries one reference.
 * The lock is re-entrant, so locked methods can call one another: Add goes through SetAtGrow to
 * SetSize and SetAt, and SetSize uses Grow or RemoveAt. When entries come from a second container,
 * CopyReferences first collects them with extra references under that container's lock, and only
 * then is this one's lock taken.
 */
#include "core/objects/ItfContainer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/objects/ItfArray.h"

CItfContainer::~CItfContainer() { RemoveAll(); }

const wchar_t* CItfContainer::GetClassName() const { return L"CItfContainer"; }

int32_t CItfContainer::GetCount() {
  CCritSecLock lock(m_lock);
  return m_count;
}

int32_t CItfContainer::GetCapacity() {
  CCritSecLock lock(m_lock);
  return m_capacity;
}

CItfBase* CItfContainer::GetAt(int32_t index, int lockType, uint32_t timeout) {
  CItfBase* item;
  {
    CCritSecLock lock(m_lock);
    item = ItfArrayReference(m_items, m_count, index);
  }
  if (!item) return nullptr;
  // The reference keeps the item alive while the wait runs outside the array lock.
  return ItfLockReferenced(item, lockType, timeout, "CItfContainer", index);
}

void CItfContainer::SetAt(int32_t index, CItfBase* item) {
  CCritSecLock lock(m_lock);
  if (index < 0 || index >= m_count) return;
  // Referenced before the old entry goes, so storing an entry over itself keeps it.
  ItfSafeAddRef(item);
  ItfSafeRelease(m_items[index]);
  m_items[index] = item;
  SetModified(true);
  Changed();
}

// An index past the end lengthens the array and leaves null entries in the gap: with 3 entries,
// index 5 gives a count of 6 with slots 3 and 4 null. If the array cannot grow, nothing is stored
// and no reference is taken.
void CItfContainer::SetAtGrow(int32_t index, CItfBase* item) {
  CCritSecLock lock(m_lock);
  if (index < 0) return;
  if (index >= m_count && !SetSize(index + 1)) return;
  SetAt(index, item);
}

int32_t CItfContainer::Add(CItfBase* item) {
  CCritSecLock lock(m_lock);
  const int32_t index = m_count;
  SetAtGrow(index, item);
  return m_count > index ? index : -1;
}

void CItfContainer::InsertAt(int32_t index, CItfBase* item, int32_t repeat) {
  CCritSecLock lock(m_lock);
  if (index < 0 || repeat <= 0) return;
  const int32_t oldCount = m_count;
  if (index < oldCount) {
    if (!SetSize(oldCount + repeat)) return;
    // With 5 entries, index 2 and repeat 3, the count is already 8 here and slots 2 to 4 move to 5
    // to 7. Their references move with them, so the slots left behind are overwritten without a
    // release.
    std::memmove(m_items + index + repeat, m_items + index, size_t(oldCount - index) * sizeof(CItfBase*));
    std::fill(m_items + index, m_items + index + repeat, nullptr);
  } else if (!SetSize(index + repeat)) {
    return;
  }
  SetModified(true);
  Changed();
  for (int32_t i = index; i < index + repeat; ++i) {
    ItfSafeAddRef(item);
    m_items[i] = item;
  }
}

void CItfContainer::InsertContainerAt(int32_t index, CItfContainer* other) {
  if (!other) return;
  std::vector<CItfBase*> items;
  other->CopyReferences(&items);
  if (!items.empty()) {
    CCritSecLock lock(m_lock);
    const int32_t before = m_count;
    // Opens a gap of null entries first. SetAt then fills it and takes the container's own
    // references, so the temporary ones in the vector are still released at the end. An unchanged
    // count means nothing was inserted.
    InsertAt(index, nullptr, int32_t(items.size()));
    if (m_count != before)
      for (size_t i = 0; i < items.size(); ++i) SetAt(index + int32_t(i), items[i]);
  }
  for (CItfBase* item : items) ItfSafeRelease(item);
}

void CItfContainer::RemoveAt(int32_t index, int32_t number) {
  CCritSecLock lock(m_lock);
  if (index < 0 || number < 0 || number > m_count - index) return;
  for (int32_t i = index; i < index + number; ++i) ItfSafeRelease(m_items[i]);
  SetModified(true);
  Changed();
  // With 5 entries, removing 2 at index 1 moves the last 2 down to slots 1 and 2. Their old
  // pointers stay behind in slots 3 and 4, so SetSize must clear those before the count covers
  // them again.
  std::memmove(m_items + index, m_items + index + number, size_t(m_count - index - number) * sizeof(CItfBase*));
  m_count -= number;
}

void CItfContainer::RemoveAll() {
  CCritSecLock lock(m_lock);
  if (!m_items) return;
  if (m_count > 0) RemoveAt(0, m_count);
  delete[] m_items;
  m_items = nullptr;
  m_count = m_capacity = 0;
  SetModified(true);
}

// The caller holds the lock, and newCount exceeds the capacity. With no fixed step, 100 entries in
// a full array of 100 give a step of 12, so a request for 101 allocates 112. The sum is formed in
// 64 bits, and a total beyond INT32_MAX falls back to the bare request.
bool CItfContainer::Grow(int32_t newCount) {
  int32_t step = m_growBy;
  if (step == 0) step = std::clamp(m_count / 8, 4, 1024);
  int64_t wanted = std::max<int64_t>(newCount, int64_t(m_capacity) + step);
  if (wanted > INT32_MAX) wanted = newCount;
  const auto newCapacity = int32_t(wanted);
  auto* items = new (std::nothrow) CItfBase*[size_t(newCapacity)];
  if (!items) return false;
  std::copy(m_items, m_items + m_count, items);
  std::fill(items + m_count, items + newCapacity, nullptr);
  delete[] m_items;
  m_items = items;
  m_capacity = newCapacity;
  return true;
}

// Growing does not move the change counter; the methods that store entries through it do that. The
// first allocation is exactly newCount, without a step, and a count of 0 frees the buffer.
bool CItfContainer::SetSize(int32_t newCount, int32_t growBy) {
  CCritSecLock lock(m_lock);
  if (growBy != -1) m_growBy = std::max(growBy, 0);
  if (newCount < 0) return false;
  if (newCount == 0) {
    RemoveAll();
    return true;
  }
  if (!m_items) {
    m_items = new (std::nothrow) CItfBase*[size_t(newCount)]();
    if (!m_items) return false;
    m_capacity = newCount;
  } else if (newCount <= m_capacity) {
    if (newCount > m_count) std::fill(m_items + m_count, m_items + newCount, nullptr);
    if (newCount < m_count) RemoveAt(newCount, m_count - newCount);
  } else if (!Grow(newCount)) {
    return false;
  }
  m_count = newCount;
  return true;
}

void CItfContainer::FreeExtra() {
  CCritSecLock lock(m_lock);
  if (m_capacity == m_count) return;
  CItfBase** items = nullptr;
  if (m_count > 0) {
    items = new (std::nothrow) CItfBase*[size_t(m_count)];
    if (!items) return;
    std::copy(m_items, m_items + m_count, items);
  }
  delete[] m_items;
  m_items = items;
  m_capacity = m_count;
}

int32_t CItfContainer::CopyReferences(std::vector<CItfBase*>* out) {
  CCritSecLock lock(m_lock);
  out->assign(m_items, m_items + m_count);
  for (CItfBase* item : *out) ItfSafeAddRef(item);
  return GetChangeCount();
}

// The caller holds the lock and passes the current count as the index, so only null slots are
// overwritten. Clearing the vector hands its references over; if growth failed, it is still filled
// and the loop drops them.
void CItfContainer::StoreReferences(int32_t at, std::vector<CItfBase*>& items) {
  if (!items.empty() && SetSize(at + int32_t(items.size()))) {
    std::copy(items.begin(), items.end(), m_items + at);
    items.clear();
  }
  for (CItfBase* item : items) ItfSafeRelease(item);
}

int32_t CItfContainer::Append(CItfContainer* other) {
  // The other's entries are taken under its lock alone: holding both locks at
  // once would deadlock two threads appending two containers to each other.
  std::vector<CItfBase*> items;
  if (other) other->CopyReferences(&items);
  CCritSecLock lock(m_lock);
  const int32_t before = m_count;
  if (!other) return before;
  Changed();
  SetModified(true);
  StoreReferences(before, items);
  return before;
}

void CItfContainer::Copy(CItfContainer* other) {
  if (other == this) return;
  std::vector<CItfBase*> items;
  if (other) other->CopyReferences(&items);
  CCritSecLock lock(m_lock);
  // The other's references were taken beforehand, so items held by both containers survive this.
  RemoveAll();
  StoreReferences(0, items);
  Changed();
  SetModified(true);
}

void CItfContainer::AddRefRange(int32_t first, int32_t number) {
  CCritSecLock lock(m_lock);
  ItfArrayForRange(m_items, m_count, first, number, [](CItfBase* item) { item->AddRef(); });
}

void CItfContainer::ReleaseRange(int32_t first, int32_t number) {
  CCritSecLock lock(m_lock);
  ItfArrayForRange(m_items, m_count, first, number, [](CItfBase* item) { item->Release(); });
}

int32_t CItfContainer::Find(const CItfBase* item) {
  CCritSecLock lock(m_lock);
  return ItfArrayFind(m_items, m_count, item);
}

void CItfContainer::Sort(ItfCompare compare) {
  CCritSecLock lock(m_lock);
  if (!m_items || m_count < 2 || !compare) return;
  std::qsort(m_items, size_t(m_count), sizeof(CItfBase*), compare);
  // Only the order changed, so the change counter stays and existing snapshots still count as up
  // to date.
  SetModified(true);
}
