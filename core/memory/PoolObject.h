#pragma once
// Class-level allocation through the fixed-block pool. A class T derives from
// CPoolObject<T>; heap-created instances take their memory from PoolAlloc and
// remember its kind, so they go back where they came from. Instances embedded in
// other objects or on the stack have kind 0.
#include <cstddef>
#include <cstdint>

namespace pool_object {
// The kind travels from the allocation to the constructor, and from the
// destructor to the deallocation, in notes of the current thread; a note names
// the class (tag) and the memory, and a subobject of that class inside the
// memory takes it.
void* Allocate(const void* tag, size_t size);
uint8_t TakeKind(const void* tag, const void* subobject);
void NoteFreeing(const void* tag, const void* subobject, uint8_t kind);
void Free(const void* tag, void* memory, size_t size);
}  // namespace pool_object

template <class T>
class CPoolObject {
 public:
  static void* operator new(size_t size) noexcept { return pool_object::Allocate(&s_tag, size); }
  static void operator delete(void* memory, size_t size) noexcept { pool_object::Free(&s_tag, memory, size); }

  uint8_t GetAllocKind() const { return m_allocKind; }

 protected:
  CPoolObject() noexcept : m_allocKind(pool_object::TakeKind(&s_tag, this)) {}
  // A copy has its own memory: the kind is never copied.
  CPoolObject(const CPoolObject&) noexcept : CPoolObject() {}
  CPoolObject& operator=(const CPoolObject&) noexcept { return *this; }
  ~CPoolObject() {
    if (m_allocKind) pool_object::NoteFreeing(&s_tag, this, m_allocKind);
  }

 private:
  static inline const char s_tag = 0;
  uint8_t m_allocKind;
};
