#include "core/objects/ItfArray.h"

#include "platform/os/thread/sync.h"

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

CItfBase* ItfLockReferenced(CItfBase* item, int lockType, uint32_t timeout) {
  if ((lockType & 0xFF) == ITF_LOCK_NONE || item->Lock(lockType)) return item;
  if (timeout != 0) {
    const uint32_t start = plat::GetTickCount();
    do {
      plat::Sleep(10);
      if (item->Lock(lockType)) return item;
    } while (plat::GetTickCount() - start < timeout);
  }
  item->Release();
  return nullptr;
}
