/*
 * Serves the XML library's new and delete from the pool's size classes, with the global operators
 * as fall-back. A node carries no record of its source, so XmlNodeFree asks the classes whether
 * one of them owns the address. The exported functions at the end only translate each operator
 * form into these two calls.
 */
#include "core/memory/XmlNodeAlloc.h"

#include <atomic>

#include "core/memory/FixedAllocPool.h"

namespace {

// Counted from any thread that reads or writes XML: atomics, no order needed.
std::atomic<uint64_t> g_xmlNodesFromPool{0};
std::atomic<uint64_t> g_xmlNodesFromHeap{0};

// The class holding the block: the one of its size first, then any.
CFixedBlockAlloc* XmlNodeOwner(const void* memory, size_t size) {
  CFixedAllocPool* pool = GetFixedAlloc();
  if (!pool) return nullptr;
  if (size) {
    // The size is only a shortcut to the likely class. When it is 0, or that class does not own
    // the block, the scan below asks each class in turn.
    CFixedBlockAlloc* c = FindSizeClass(pool, size, nullptr);
    if (c && c->Owns(memory)) return c;
  }
  for (int i = 0; i < pool->GetCount(); ++i) {
    CFixedBlockAlloc* c = pool->GetAt(i);
    if (c && c->Owns(memory)) return c;
  }
  return nullptr;
}

}  // namespace

void* XmlNodeAlloc(size_t size, EXmlNodeForm form) {
  if (CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), size ? size : 1, nullptr)) {
    // TakeBlock rather than Alloc: Alloc may fall back to malloc, and such memory lies in no
    // class, so XmlNodeFree would pass it to operator delete.
    if (void* block = c->TakeBlock()) {
      g_xmlNodesFromPool.fetch_add(1, std::memory_order_relaxed);
      return block;
    }
  }
  // Counted before the allocation, so a request that then throws is included.
  g_xmlNodesFromHeap.fetch_add(1, std::memory_order_relaxed);
  return form == EXmlNodeForm::kArray ? ::operator new[](size) : ::operator new(size);
}

void XmlNodeFree(void* memory, size_t size, EXmlNodeForm form) noexcept {
  if (!memory) return;
  if (CFixedBlockAlloc* c = XmlNodeOwner(memory, size)) {
    c->Free(memory, kAllocPool);
  } else if (form == EXmlNodeForm::kArray) {
    ::operator delete[](memory);
  } else if (size) {
    ::operator delete(memory, size);
  } else {
    ::operator delete(memory);
  }
}

SXmlNodeCounts GetXmlNodeCounts() {
  // The two loads are separate, so counts taken while other threads allocate may not belong to the
  // same moment.
  return {g_xmlNodesFromPool.load(std::memory_order_relaxed), g_xmlNodesFromHeap.load(std::memory_order_relaxed)};
}

// The library's copy calls these in place of the global new and delete (the
// build renames its references).
extern "C" {

void* MvXmlLibNew(size_t size) { return XmlNodeAlloc(size, EXmlNodeForm::kObject); }
void* MvXmlLibNewArray(size_t size) { return XmlNodeAlloc(size, EXmlNodeForm::kArray); }

void* MvXmlLibNewNothrow(size_t size, const std::nothrow_t&) noexcept {
  // The fall-back is the throwing global new; its exception has to become null here, since leaving
  // a noexcept function would end the program.
  try {
    return XmlNodeAlloc(size, EXmlNodeForm::kObject);
  } catch (...) {
    return nullptr;
  }
}

void* MvXmlLibNewArrayNothrow(size_t size, const std::nothrow_t&) noexcept {
  try {
    return XmlNodeAlloc(size, EXmlNodeForm::kArray);
  } catch (...) {
    return nullptr;
  }
}

void MvXmlLibDelete(void* memory) noexcept { XmlNodeFree(memory, 0, EXmlNodeForm::kObject); }
void MvXmlLibDeleteSized(void* memory, size_t size) noexcept { XmlNodeFree(memory, size, EXmlNodeForm::kObject); }
void MvXmlLibDeleteNothrow(void* memory, const std::nothrow_t&) noexcept {
  XmlNodeFree(memory, 0, EXmlNodeForm::kObject);
}
void MvXmlLibDeleteArray(void* memory) noexcept { XmlNodeFree(memory, 0, EXmlNodeForm::kArray); }
// The size is dropped, so the owner is found by the scan over the classes.
void MvXmlLibDeleteArraySized(void* memory, size_t) noexcept { XmlNodeFree(memory, 0, EXmlNodeForm::kArray); }
void MvXmlLibDeleteArrayNothrow(void* memory, const std::nothrow_t&) noexcept {
  XmlNodeFree(memory, 0, EXmlNodeForm::kArray);
}

}  // extern "C"
