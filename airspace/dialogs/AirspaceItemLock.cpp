/*
 * Takes a reference on the item before trying its lock, and on destruction gives back what it
 * holds with the same lock type.
 */
#include "airspace/dialogs/AirspaceItemLock.h"

#include "core/objects/ItfArray.h"

namespace {
constexpr uint32_t kAirspaceItemLockItemTimeout = 1000;
}

CAirspaceItemLock::CAirspaceItemLock(CAirspaceItem* item, int lockType) : m_lockType(lockType) {
  if (!item) return;
  item->AddRef();
  m_item = static_cast<CAirspaceItem*>(ItfLockReferenced(item, lockType, kAirspaceItemLockItemTimeout, "airspace dialog"));
}

CAirspaceItemLock::~CAirspaceItemLock() { ReleaseLockedItem(m_item, m_lockType); }
