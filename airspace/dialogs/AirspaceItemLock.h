#pragma once
// An airspace item held by the dialogs for a moment: referenced and locked
// (waiting up to a second, as every user of the items does), released at
// the end of the scope. Empty when the item is null or stayed busy.
#include "airspace/item/AirspaceItem.h"

class CAirspaceItemLock {
 public:
  CAirspaceItemLock(CAirspaceItem* item, int lockType);
  ~CAirspaceItemLock();
  CAirspaceItemLock(const CAirspaceItemLock&) = delete;
  CAirspaceItemLock& operator=(const CAirspaceItemLock&) = delete;
  explicit operator bool() const { return m_item != nullptr; }
  CAirspaceItem* operator->() const { return m_item; }
  CAirspaceItem& operator*() const { return *m_item; }

 private:
  CAirspaceItem* m_item = nullptr;
  int m_lockType;
};
