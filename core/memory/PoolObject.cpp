#include "core/memory/PoolObject.h"

#include "core/memory/FixedAllocPool.h"

namespace {

// Allocations whose object is not constructed yet (nested new-expressions stack
// up), and objects between their destructor and their deallocation.
class CKindNotes {
 public:
  void Push(const void* tag, const void* memory, size_t size, uint8_t kind) {
    if (m_count == kSize) {
      for (int i = 1; i < kSize; ++i) m_notes[i - 1] = m_notes[i];
      --m_count;
    }
    m_notes[m_count++] = {tag, static_cast<const char*>(memory), size, kind};
  }

  // The kind of the newest note of the tag whose bytes meet the range; 0 when none.
  uint8_t Take(const void* tag, const void* address, size_t size) {
    auto* p = static_cast<const char*>(address);
    for (int i = m_count - 1; i >= 0; --i) {
      const Note& n = m_notes[i];
      if (n.tag != tag || p + size <= n.memory || p >= n.memory + n.size) continue;
      const uint8_t kind = n.kind;
      for (int j = i + 1; j < m_count; ++j) m_notes[j - 1] = m_notes[j];
      --m_count;
      return kind;
    }
    return 0;
  }

 private:
  static constexpr int kSize = 16;
  struct Note {
    const void* tag;
    const char* memory;
    size_t size;
    uint8_t kind;
  };
  Note m_notes[kSize];
  int m_count = 0;
};

thread_local CKindNotes t_allocated;
thread_local CKindNotes t_freeing;

}  // namespace

namespace pool_object {

void* Allocate(const void* tag, size_t size) {
  uint8_t kind = 0;
  void* memory = PoolAlloc(size, &kind);
  if (memory) t_allocated.Push(tag, memory, size, kind);
  return memory;
}

uint8_t TakeKind(const void* tag, const void* subobject) { return t_allocated.Take(tag, subobject, 1); }

void NoteFreeing(const void* tag, const void* subobject, uint8_t kind) {
  t_freeing.Push(tag, subobject, 1, kind);
}

void Free(const void* tag, void* memory, size_t size) {
  if (!memory) return;
  uint8_t kind = t_freeing.Take(tag, memory, size);
  if (!kind) {
    // No note (its constructor never ran here): the pool's ranges tell.
    CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), size, nullptr);
    kind = c && c->Owns(memory) ? kAllocPool : kAllocCHeap;
  }
  PoolFree(memory, size, kind);
}

}  // namespace pool_object
