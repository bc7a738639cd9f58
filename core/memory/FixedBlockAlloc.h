#pragma once
// One size class of the fixed-block pool: blocks of one size carved out of
// chunks committed one at a time inside an address range reserved on first use.
#include <cstddef>
#include <cstdint>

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
  static constexpr size_t kRegionSize = 0x4000000;  // 64 MB per class

  CFixedBlockAlloc(uint32_t blockSize, int32_t blocksPerChunk, bool releaseWhenEmpty);
  ~CFixedBlockAlloc();
  CFixedBlockAlloc(const CFixedBlockAlloc&) = delete;
  CFixedBlockAlloc& operator=(const CFixedBlockAlloc&) = delete;

  // A zero-filled block (kind kAllocPool) or, when the class cannot serve,
  // malloc of the block size (kind kAllocCHeap, not zeroed); null only when
  // malloc fails too.
  void* Alloc(uint8_t* kind);
  // Returns a block by the kind it was handed out with.
  void Free(void* block, uint8_t kind);
  // Releases the region with every chunk in it at once; the class stays usable.
  void ReleaseMemory();

  uint32_t GetBlockSize() const { return m_blockSize; }
  int32_t GetBlocksPerChunk() const;
  uint32_t GetChunkSize() const;
  int32_t GetBlocksInUse() const;
  const void* GetRegionStart() const;
  // Whether the address lies in this class's reserved range.
  bool Owns(const void* address) const;
  bool IsEnabled() const;
  // A disabled class serves every request from the C heap.
  void SetEnabled(bool enabled);

 private:
  bool AddChunk();
  bool ComputeChunkSize();

  bool m_enabled = true;
  int32_t m_blocksInUse = 0;
  const bool m_releaseWhenEmpty;
  const uint32_t m_blockSize;
  int32_t m_blocksPerChunk;
  void* m_chunks = nullptr;    // newest chunk first
  void* m_freeList = nullptr;  // each free block holds the next one's address
  char* m_regionStart = nullptr;
  char* m_regionEnd = nullptr;
  char* m_nextCommit = nullptr;
  uint32_t m_chunkSize = 0;
  mutable plat::CriticalSection m_lock;
};
