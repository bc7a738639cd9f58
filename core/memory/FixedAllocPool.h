#pragma once
// The fixed-block pool: size classes in ascending block size, one global pool
// that PoolAlloc/PoolFree serve from, falling back to the C heap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/memory/FixedBlockAlloc.h"

class CFixedAllocPool {
 public:
  CFixedAllocPool() = default;
  ~CFixedAllocPool();
  CFixedAllocPool(const CFixedAllocPool&) = delete;
  CFixedAllocPool& operator=(const CFixedAllocPool&) = delete;

  // Destroys every size class and empties the array.
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_classes.size()); }
  CFixedBlockAlloc* GetAt(int index) const { return m_classes[size_t(index)]; }

 private:
  friend CFixedBlockAlloc* AddSizeClass(CFixedAllocPool*, uint32_t, int32_t, bool);
  std::vector<CFixedBlockAlloc*> m_classes;
};

// Inserts a new class before the first one at least as large; null for a null pool.
CFixedBlockAlloc* AddSizeClass(CFixedAllocPool* pool, uint32_t blockSize, int32_t blocksPerChunk,
                               bool releaseWhenEmpty);
// The classes of 64, 128, 256 and 512 bytes; returns the last one added.
CFixedBlockAlloc* AddDefaultSizeClasses(CFixedAllocPool* pool);
// The first class whose block size is at least the size; null and -1 when none.
CFixedBlockAlloc* FindSizeClass(CFixedAllocPool* pool, size_t size, int* index);

CFixedAllocPool* SetGlobalFixedAlloc(CFixedAllocPool* pool);
CFixedAllocPool* GetFixedAlloc();
// Fills the program's static pool with the default classes and installs it.
void InitFixedAllocPool();

// Memory of at least the size from the global pool, or malloc (kind kAllocCHeap).
void* PoolAlloc(size_t size, uint8_t* kind);
// Gives memory back by its kind; size must be the one it was allocated with.
void PoolFree(void* memory, size_t size, uint8_t kind);
