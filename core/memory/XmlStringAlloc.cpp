/*
 * Allocates the XML strings' storage and notes its source in kind, so that FreeXmlString can
 * return it the same way. The capacity stored is the one asked for, not the block's, because the
 * free computes the request from it again to find the size class.
 */
#include "core/memory/XmlStringAlloc.h"

#include <cstdlib>
#include <new>

#include "core/memory/FixedAllocPool.h"

namespace {
struct EmptyRep {
  XmlStringRep rep;
  char padding[4];
};
EmptyRep g_xmlStringAllocEmpty = {{0, 0, 0}, {0}};
}

// Capacity 10 gives 25 rounded down to 24, enough for 9 header bytes, 10 characters and the
// terminator.
uint32_t XmlStringRequest(uint32_t capacity) { return (capacity + 15) & ~3u; }

XmlStringRep* GetEmptyXmlString() { return &g_xmlStringAllocEmpty.rep; }

XmlStringRep* AllocXmlString(uint32_t length, uint32_t capacity) {
  if (capacity == 0) return &g_xmlStringAllocEmpty.rep;
  // Beyond this bound the addition in XmlStringRequest would wrap to a tiny request.
  if (length > capacity || capacity > UINT32_MAX - 15) return nullptr;
  const uint32_t request = XmlStringRequest(capacity);
  uint8_t kind = 0;
  void* memory = nullptr;
  if (CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), request, nullptr)) {
    memory = c->Alloc(&kind);
  } else {
    memory = ::operator new(request, std::nothrow);
    kind = kAllocObjectHeap;
  }
  if (!memory) return nullptr;
  auto* rep = static_cast<XmlStringRep*>(memory);
  rep->length = length;
  rep->capacity = capacity;
  rep->kind = kind;
  rep->Chars()[length] = 0;
  return rep;
}

void FreeXmlString(XmlStringRep* rep) {
  if (!rep || rep == &g_xmlStringAllocEmpty.rep) return;
  if (rep->kind & kAllocObjectHeap) {
    ::operator delete(rep);
  } else if (rep->kind & kAllocCHeap) {
    // Freed even when the pool has gone meanwhile.
    std::free(rep);
  } else if (CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), XmlStringRequest(rep->capacity), nullptr)) {
    c->Free(rep, rep->kind);
  }
}
