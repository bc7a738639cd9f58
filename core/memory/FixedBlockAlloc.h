#pragma once
// One size class of the fixed-block pool: blocks of one size carved out of
// chunks, the first ones (if set) from the C heap, the rest inside one 64 MB
// address range (region) reserved on first use; once
// it is full the class serves from the C heap. A class may be let grow by
// further regions (SetRegionLimit). Memory is committed a chunk at a time
// while the class is small and in longer steps, up to a large page, as it
// grows, so that a file of a million points costs few commits and faults.
#include <cstddef>
#include <cstdint>

#include "core/memory/HeapChunks.h"
#include "platform/os/thread/sync.h"

// Where a piece of memory came from, and so where it goes back.
inline constexpr uint8_t kAllocPool = 1;        // block of a size class
inline constexpr uint8_t kAllocCHeap = 2;       // malloc / free
inline constexpr uint8_t kAllocObjectHeap = 4;  // global new / delete

class CFixedBlockAlloc {
 public:
  // Each chunk starts with the previous chunk's address and the chunk size; two
  // pointer-sized words keep every block aligned as malloc would align it.
  static constexpr size_t kChunkHeaderSize = 2 * sizeof(void*);
  static constexpr size_t kRegionSize = 0x4000000;  // 64 MB per region
  // The most regions a class may be let reserve (4 GB of blocks).
  static constexpr int kMaxRegions = 64;

  CFixedBlockAlloc(uint32_t blockSize, int32_t blocksPerChunk, bool releaseWhenEmpty);
  ~CFixedBlockAlloc();
  CFixedBlockAlloc(const CFixedBlockAlloc&) = delete;
  CFixedBlockAlloc& operator=(const CFixedBlockAlloc&) = delete;

  // A zero-filled block (kind kAllocPool) or, when the class cannot serve,
  // malloc of the block size (kind kAllocCHeap, not zeroed); null only when
  // malloc fails too.
  void* Alloc(uint8_t* kind);
  // A zero-filled block of the class (kind kAllocPool); null when the class
  // cannot serve, for callers with a fall-back of their own.
  void* TakeBlock();
  // Returns a block by the kind it was handed out with.
  void Free(void* block, uint8_t kind);
  // Releases every region with the chunks in it; the class stays usable.
  void ReleaseMemory();
  // How many regions the class may reserve (1 .. kMaxRegions; 1 unless set).
  void SetRegionLimit(int regions);
  // How many of its first chunks the class takes from the C heap before its
  // region (0, the default, .. CHeapChunks::kMost).
  void SetHeapChunkLimit(int chunks);
  int GetHeapChunkCount() const;

  uint32_t GetBlockSize() const { return m_blockSize; }
  int32_t GetBlocksPerChunk() const;
  uint32_t GetChunkSize() const;
  int32_t GetBlocksInUse() const;
  // The first region's start; null while nothing is reserved (the chunks
  // taken from the heap lie elsewhere).
  const void* GetRegionStart() const;
  int GetRegionCount() const;
  // Whether the address lies in one of this class's regions.
  bool Owns(const void* address) const;
  bool IsEnabled() const;
  // A disabled class serves every request from the C heap.
  void SetEnabled(bool enabled);

 private:
  struct Region {
    char* start;
    char* end;
  };

  bool AddChunk();
  char* TakeRegionChunk();
  bool AddRegion();
  bool CommitFor(size_t bytes);
  bool ComputeChunkSize();

  bool m_enabled = true;
  int32_t m_blocksInUse = 0;
  const bool m_releaseWhenEmpty;
  const uint32_t m_blockSize;
  int32_t m_blocksPerChunk;
  void* m_chunks = nullptr;    // newest chunk first
  void* m_freeList = nullptr;  // each free block holds the next one's address
  CHeapChunks m_heapChunks;
  Region m_regions[kMaxRegions] = {};
  int m_regionCount = 0;
  int m_regionLimit = 1;
  char* m_nextCommit = nullptr;    // where the next chunk goes, in the last region
  char* m_committedEnd = nullptr;  // end of the committed part of the last region
  size_t m_committed = 0;          // bytes committed in all regions
  uint32_t m_chunkSize = 0;
  mutable plat::CriticalSection m_lock;
};
