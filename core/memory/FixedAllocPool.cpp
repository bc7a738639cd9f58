/*
 * Serves small allocations from classes of fixed-size blocks and larger ones from the C heap.
 * InitFixedAllocPool fills a static pool and publishes it; PoolAlloc and PoolFree then each find
 * the class by size alone. Adding a class or installing another pool while blocks are out could
 * therefore send them back to the wrong class.
 */
#include "core/memory/FixedAllocPool.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<CFixedAllocPool*> g_pool{nullptr};

struct DefaultClass {
  uint32_t blockSize;
  int32_t blocksPerChunk;
};
// With a 16-byte chunk header and 4 KB pages each chunk fills 64 KB: 64 * 1023 + 16 = 65488,
// rounded up to 65536.
constexpr DefaultClass kDefaultClasses[] = {{64, 1023}, {128, 511}, {256, 255}, {512, 127}};

}  // namespace

CFixedAllocPool::~CFixedAllocPool() { RemoveAll(); }

void CFixedAllocPool::RemoveAll() {
  CFixedAllocPool* self = this;
  // Withdraws the pool only if it is the installed one; a mismatch overwrites self, hence the copy
  // of this.
  g_pool.compare_exchange_strong(self, nullptr);
  for (CFixedBlockAlloc* c : m_classes) delete c;
  m_classes.clear();
}

CFixedBlockAlloc* AddSizeClass(CFixedAllocPool* pool, uint32_t blockSize, int32_t blocksPerChunk,
                               bool releaseWhenEmpty) {
  if (!pool) return nullptr;
  auto* c = new (std::nothrow) CFixedBlockAlloc(blockSize, blocksPerChunk, releaseWhenEmpty);
  if (!c) return nullptr;
  auto& classes = pool->m_classes;
  // Ascending order lets FindSizeClass stop at the first fit: with the default classes 65 bytes go
  // to the 128 class.
  auto at = classes.begin();
  while (at != classes.end() && (!*at || (*at)->GetBlockSize() < c->GetBlockSize())) ++at;
  classes.insert(at, c);
  return c;
}

CFixedBlockAlloc* AddDefaultSizeClasses(CFixedAllocPool* pool) {
  CFixedBlockAlloc* last = nullptr;
  if (!pool) return nullptr;
  for (const DefaultClass& d : kDefaultClasses) {
    last = AddSizeClass(pool, d.blockSize, d.blocksPerChunk, false);
    // The program's classes start on the heap's large pages.
    if (last) last->SetHeapChunkLimit(CHeapChunks::kMost);
  }
  return last;
}

CFixedBlockAlloc* FindSizeClass(CFixedAllocPool* pool, size_t size, int* index) {
  if (pool) {
    for (int i = 0; i < pool->GetCount(); ++i) {
      CFixedBlockAlloc* c = pool->GetAt(i);
      if (c && c->GetBlockSize() >= size) {
        if (index) *index = i;
        return c;
      }
    }
  }
  if (index) *index = -1;
  return nullptr;
}

CFixedAllocPool* SetGlobalFixedAlloc(CFixedAllocPool* pool) {
  g_pool.store(pool, std::memory_order_release);
  return pool;
}

CFixedAllocPool* GetFixedAlloc() { return g_pool.load(std::memory_order_acquire); }

void InitFixedAllocPool() {
  static CFixedAllocPool pool;
  // A repeated call finds the classes in place and adds none.
  if (pool.GetCount() == 0) AddDefaultSizeClasses(&pool);
  SetGlobalFixedAlloc(&pool);
}

void* PoolAlloc(size_t size, uint8_t* kind) {
  // Pool blocks come zeroed, malloc's do not. The kind can be the C heap even for a small size,
  // when the class itself falls back.
  if (CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), size, nullptr)) return c->Alloc(kind);
  if (kind) *kind = kAllocCHeap;
  return std::malloc(size);
}

void PoolFree(void* memory, size_t size, uint8_t kind) {
  if (!memory) return;
  if (kind & kAllocCHeap) {
    std::free(memory);
    return;
  }
  // With no global pool installed any more, the block is left where it is.
  if (CFixedBlockAlloc* c = FindSizeClass(GetFixedAlloc(), size, nullptr)) c->Free(memory, kind);
}
