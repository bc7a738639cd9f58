#pragma once
// The XML library's objects on the pool. The programs link a copy of the
// library whose global new and delete are renamed to the functions of
// XmlNodeAlloc.cpp: each node and attribute it makes takes a block of the size
// class that fits. What it frees goes back where it came from, a block to its
// class and anything else to the global delete, since the library also frees
// nodes and texts that were made outside it.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

enum class EXmlNodeForm { kObject, kArray };

// A pool block when a class fits and can serve, else the global new (of the form).
void* XmlNodeAlloc(size_t size, EXmlNodeForm form);
// A block back to the class that holds it, else the global delete; size 0 when unknown.
void XmlNodeFree(void* memory, size_t size, EXmlNodeForm form) noexcept;

// What the XML library has asked for since start.
struct SXmlNodeCounts {
  uint64_t fromPool;
  uint64_t fromHeap;
};
SXmlNodeCounts GetXmlNodeCounts();

// An object of the library made by the program, on the pool as the library's
// own are; the library deletes it as one of its own.
template <class T, class... Args>
T* NewXmlNode(Args&&... args) {
  void* memory = XmlNodeAlloc(sizeof(T), EXmlNodeForm::kObject);
  try {
    return new (memory) T(std::forward<Args>(args)...);
  } catch (...) {
    XmlNodeFree(memory, sizeof(T), EXmlNodeForm::kObject);
    throw;
  }
}
