#include "core/memory/FixedBlockAlloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/os/system/vmem.h"

#ifdef MV_UNDER_ASAN
#include <sanitizer/asan_interface.h>
// Free blocks are poisoned so that a use after return is caught in sanitized builds.
#define MV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define MV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define MV_POISON(p, n) ((void)(p), (void)(n))
#define MV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

struct ChunkHeader {
  void* previous;
  size_t size;
};
static_assert(sizeof(ChunkHeader) == CFixedBlockAlloc::kChunkHeaderSize);

class Guard {
 public:
  explicit Guard(plat::CriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
  ~Guard() { m_cs.Leave(); }

 private:
  plat::CriticalSection& m_cs;
};

}  // namespace

CFixedBlockAlloc::CFixedBlockAlloc(uint32_t blockSize, int32_t blocksPerChunk, bool releaseWhenEmpty)
    : m_releaseWhenEmpty(releaseWhenEmpty),
      m_blockSize(blockSize < sizeof(void*) ? sizeof(void*) : blockSize),
      m_blocksPerChunk(blocksPerChunk > 0 ? blocksPerChunk : 1) {}

CFixedBlockAlloc::~CFixedBlockAlloc() {
  // Blocks still out may belong to objects that die later at exit; their pages
  // stay mapped rather than vanish under them.
  if (m_blocksInUse == 0) ReleaseMemory();
  else m_heapChunks.Abandon();
}

bool CFixedBlockAlloc::IsEnabled() const {
  Guard g(m_lock);
  return m_enabled;
}

void CFixedBlockAlloc::SetEnabled(bool enabled) {
  Guard g(m_lock);
  m_enabled = enabled;
}

int32_t CFixedBlockAlloc::GetBlocksPerChunk() const {
  Guard g(m_lock);
  return m_blocksPerChunk;
}

uint32_t CFixedBlockAlloc::GetChunkSize() const {
  Guard g(m_lock);
  return m_chunkSize;
}

int32_t CFixedBlockAlloc::GetBlocksInUse() const {
  Guard g(m_lock);
  return m_blocksInUse;
}

const void* CFixedBlockAlloc::GetRegionStart() const {
  Guard g(m_lock);
  return m_regions[0].start;
}

int CFixedBlockAlloc::GetRegionCount() const {
  Guard g(m_lock);
  return m_regionCount;
}

void CFixedBlockAlloc::SetRegionLimit(int regions) {
  Guard g(m_lock);
  m_regionLimit = std::clamp(regions, 1, kMaxRegions);
}

void CFixedBlockAlloc::SetHeapChunkLimit(int chunks) {
  Guard g(m_lock);
  m_heapChunks.SetLimit(chunks);
}

int CFixedBlockAlloc::GetHeapChunkCount() const {
  Guard g(m_lock);
  return m_heapChunks.GetCount();
}

bool CFixedBlockAlloc::Owns(const void* address) const {
  Guard g(m_lock);
  if (m_heapChunks.Contains(address, m_chunkSize)) return true;
  auto* p = static_cast<const char*>(address);
  for (int i = 0; i < m_regionCount; ++i)
    if (p >= m_regions[i].start && p < m_regions[i].end) return true;
  return false;
}

bool CFixedBlockAlloc::ComputeChunkSize() {
  if (m_chunkSize != 0) return true;
  const size_t page = plat::GetPageSize();
  const uint64_t wanted = uint64_t{m_blockSize} * uint64_t(m_blocksPerChunk) + kChunkHeaderSize;
  const uint64_t rounded = (wanted + page - 1) / page * page;
  if (rounded > UINT32_MAX) return false;
  m_chunkSize = static_cast<uint32_t>(rounded);
  m_blocksPerChunk = static_cast<int32_t>((m_chunkSize - kChunkHeaderSize) / m_blockSize);
  return true;
}

bool CFixedBlockAlloc::AddRegion() {
  if (m_regionCount >= m_regionLimit) return false;
  auto* start = static_cast<char*>(plat::ReserveAddressRange(kRegionSize));
  if (!start) return false;
  plat::AdviseLargePages(start, kRegionSize);
  m_regions[m_regionCount++] = {start, start + kRegionSize};
  m_nextCommit = m_committedEnd = start;
  return true;
}

// A small class commits a chunk at a time as it always did; a growing one
// commits as much again as it holds, up to a large page, ending on large-page
// boundaries so that the system can back them with large pages.
bool CFixedBlockAlloc::CommitFor(size_t bytes) {
  if (size_t(m_committedEnd - m_nextCommit) >= bytes) return true;
  const Region& region = m_regions[m_regionCount - 1];
  const size_t step = std::max(size_t(m_chunkSize), std::min(m_committed, plat::kLargePageSize));
  auto end = reinterpret_cast<uintptr_t>(std::max(m_nextCommit + bytes, m_committedEnd + step));
  const bool large = m_committed >= plat::kLargePageSize;
  if (large) end = (end + plat::kLargePageSize - 1) & ~(plat::kLargePageSize - 1);
  end = std::min(end, reinterpret_cast<uintptr_t>(region.end));
  const size_t size = end - reinterpret_cast<uintptr_t>(m_committedEnd);
  // Pages are made present as blocks are carved from them, not here: filling a
  // whole step up front cost more system time than the faults it saved.
  if (!plat::CommitRange(m_committedEnd, size)) return false;
  m_committedEnd += size;
  m_committed += size;
  return true;
}

char* CFixedBlockAlloc::TakeRegionChunk() {
  if (m_regionCount == 0 && !AddRegion()) return nullptr;
  if (m_chunkSize > size_t(m_regions[m_regionCount - 1].end - m_nextCommit) && !AddRegion()) return nullptr;
  if (!CommitFor(m_chunkSize)) return nullptr;
  char* chunk = m_nextCommit;
  m_nextCommit += m_chunkSize;
  // Every block of the chunk is written below (its free-list link).
  plat::PrefaultRange(chunk, m_chunkSize);
  return chunk;
}

bool CFixedBlockAlloc::AddChunk() {
  if (!ComputeChunkSize() || m_chunkSize > kRegionSize) return false;
  char* chunk = m_heapChunks.Take(m_chunkSize);
  if (!chunk) chunk = TakeRegionChunk();
  if (!chunk) return false;
  auto* header = reinterpret_cast<ChunkHeader*>(chunk);
  header->previous = m_chunks;
  header->size = m_chunkSize;
  m_chunks = chunk;
  // Pushed last to first, so blocks go out in ascending address order.
  char* first = chunk + kChunkHeaderSize;
  for (int32_t i = m_blocksPerChunk - 1; i >= 0; --i) {
    char* block = first + size_t(i) * m_blockSize;
    *reinterpret_cast<void**>(block) = m_freeList;
    MV_POISON(block, m_blockSize);
    m_freeList = block;
  }
  return true;
}

void* CFixedBlockAlloc::TakeBlock() {
  Guard g(m_lock);
  if (!m_enabled || (!m_freeList && !AddChunk())) return nullptr;
  void* block = m_freeList;
  MV_UNPOISON(block, m_blockSize);
  m_freeList = *static_cast<void**>(block);
  std::memset(block, 0, m_blockSize);
  ++m_blocksInUse;
  return block;
}

void* CFixedBlockAlloc::Alloc(uint8_t* kind) {
  if (void* block = TakeBlock()) {
    if (kind) *kind = kAllocPool;
    return block;
  }
  if (kind) *kind = kAllocCHeap;
  return std::malloc(m_blockSize);
}

void CFixedBlockAlloc::Free(void* block, uint8_t kind) {
  if (!block) return;
  if (!(kind & kAllocPool)) {
    std::free(block);
    return;
  }
  Guard g(m_lock);
  *static_cast<void**>(block) = m_freeList;
  MV_POISON(block, m_blockSize);
  m_freeList = block;
  if (--m_blocksInUse == 0 && m_releaseWhenEmpty) ReleaseMemory();
}

void CFixedBlockAlloc::ReleaseMemory() {
  Guard g(m_lock);
  // The chunks lie end to end in their regions: one unmap of each region gives
  // them all back, where decommitting each first cost a system call apiece.
  for (int i = 0; i < m_regionCount; ++i) {
    const Region& region = m_regions[i];
    // A full region holds as many whole chunks as fit.
    const size_t used = i == m_regionCount - 1 ? size_t(m_nextCommit - region.start)
                                               : kRegionSize / m_chunkSize * m_chunkSize;
    MV_UNPOISON(region.start, used);
    plat::ReleaseAddressRange(region.start, kRegionSize);
    m_regions[i] = {};
  }
  m_regionCount = 0;
  m_nextCommit = m_committedEnd = nullptr;
  m_committed = 0;
  m_heapChunks.ReleaseAll(m_chunkSize);
  m_chunkSize = 0;
  m_chunks = nullptr;
  m_freeList = nullptr;
}
