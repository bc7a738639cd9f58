#include "core/memory/FixedAllocPool.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/os/system/vmem.h"

namespace {

// A pool with the default classes installed as the global one for one test.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDefaultSizeClasses(&m_pool);
    SetGlobalFixedAlloc(&m_pool);
  }
  void TearDown() override { SetGlobalFixedAlloc(nullptr); }

  CFixedBlockAlloc* ClassOf(uint32_t blockSize) {
    for (int i = 0; i < m_pool.GetCount(); ++i)
      if (m_pool.GetAt(i)->GetBlockSize() == blockSize) return m_pool.GetAt(i);
    return nullptr;
  }

  CFixedAllocPool m_pool;
};

}  // namespace

TEST_F(PoolTest, SizesGoToTheFirstClassThatFitsOrToTheCHeap) {
  struct Case {
    size_t size;
    uint32_t blockSize;  // 0: C heap
  };
  const Case cases[] = {{1, 64}, {64, 64}, {65, 128}, {200, 256}, {512, 512}, {513, 0}, {100000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    uint8_t kind = 0;
    void* p = PoolAlloc(c.size, &kind);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, c.size);
    if (c.blockSize) {
      EXPECT_EQ(kind, kAllocPool);
      EXPECT_TRUE(ClassOf(c.blockSize)->Owns(p));
      EXPECT_EQ(ClassOf(c.blockSize)->GetBlocksInUse(), 1);
    } else {
      EXPECT_EQ(kind, kAllocCHeap);
      for (int i = 0; i < m_pool.GetCount(); ++i) EXPECT_FALSE(m_pool.GetAt(i)->Owns(p));
    }
    PoolFree(p, c.size, kind);
    if (c.blockSize) {
      EXPECT_EQ(ClassOf(c.blockSize)->GetBlocksInUse(), 0);
    }
  }
}

TEST_F(PoolTest, DefaultClassesFillWholePagesOfSixtyFourKilobytes) {
  if (plat::GetPageSize() != 4096) GTEST_SKIP() << "page size is not 4 KB";
  const struct {
    uint32_t blockSize;
    int32_t blocksPerChunk;
  } expected[] = {{64, 1023}, {128, 511}, {256, 255}, {512, 127}};
  for (const auto& e : expected) {
    CFixedBlockAlloc* c = ClassOf(e.blockSize);
    uint8_t kind;
    void* block = c->Alloc(&kind);
    c->Free(block, kind);
    EXPECT_EQ(c->GetChunkSize(), 65536u) << e.blockSize;
    EXPECT_EQ(c->GetBlocksPerChunk(), e.blocksPerChunk) << e.blockSize;
  }
}

TEST(PoolSizeClasses, BlocksGoOutInAscendingOrderAndASecondChunkFollowsTheFirst) {
  CFixedBlockAlloc c(64, 1023, false);
  EXPECT_EQ(c.GetRegionStart(), nullptr);  // nothing reserved before first use
  uint8_t kind;
  std::vector<void*> blocks;
  const int perChunk = 1023;
  for (int i = 0; i < perChunk + 1; ++i) blocks.push_back(c.Alloc(&kind));
  ASSERT_EQ(c.GetBlocksPerChunk(), perChunk);
  const char* first = static_cast<const char*>(c.GetRegionStart()) + CFixedBlockAlloc::kChunkHeaderSize;
  EXPECT_EQ(blocks[0], first);
  EXPECT_EQ(blocks[1], first + 64);
  EXPECT_EQ(blocks[perChunk - 1], first + 64 * (perChunk - 1));
  EXPECT_EQ(blocks[perChunk], first + c.GetChunkSize());
  for (void* b : blocks) c.Free(b, kAllocPool);
  EXPECT_EQ(c.GetBlocksInUse(), 0);
}

// Past a few chunks a class commits more at a time, in steps that end on
// large-page boundaries: the chunks still follow each other and every block
// handed out is writable.
TEST(PoolSizeClasses, ChunksStayEndToEndAndWritableAcrossLongerCommits) {
  CFixedBlockAlloc c(256, 255, false);
  uint8_t kind;
  std::vector<char*> blocks;
  for (int i = 0; i < 255 * 48; ++i) {  // three megabytes: steps of every length
    blocks.push_back(static_cast<char*>(c.Alloc(&kind)));
    ASSERT_EQ(kind, kAllocPool);
    std::memset(blocks.back(), 0x5A, 256);
  }
  ASSERT_EQ(c.GetBlocksPerChunk(), 255);
  const char* first = static_cast<const char*>(c.GetRegionStart()) + CFixedBlockAlloc::kChunkHeaderSize;
  for (size_t i = 0; i < blocks.size(); ++i)
    ASSERT_EQ(blocks[i], first + i / 255 * c.GetChunkSize() + i % 255 * 256) << i;
  for (char* b : blocks) c.Free(b, kAllocPool);
}

// The program's classes take their first chunks from the C heap (its large
// pages), then go on in their region; each block is the class's own and
// writable, and a release gives the heap's chunks back (the sanitizer's leak
// check fails the run when it does not).
TEST(PoolSizeClasses, FirstChunksComeFromTheHeapThenTheRegion) {
  CFixedBlockAlloc c(64, 63, false);  // a page a chunk
  c.SetHeapChunkLimit(2);
  const int perChunk = 63;
  uint8_t kind;
  std::vector<char*> blocks;
  for (int i = 0; i < perChunk * 3; ++i) {
    blocks.push_back(static_cast<char*>(c.Alloc(&kind)));
    ASSERT_EQ(kind, kAllocPool) << i;
    std::memset(blocks.back(), 0x5A, 64);
    if (i < perChunk * 2) ASSERT_EQ(c.GetRegionStart(), nullptr) << i;
  }
  EXPECT_EQ(c.GetHeapChunkCount(), 2);
  ASSERT_EQ(c.GetBlocksPerChunk(), perChunk);
  for (int i = 0; i < perChunk * 3; ++i) {
    ASSERT_TRUE(c.Owns(blocks[i])) << i;
    if (i % perChunk) ASSERT_EQ(blocks[i], blocks[i - 1] + 64) << i;
  }
  const char* region = static_cast<const char*>(c.GetRegionStart());
  EXPECT_EQ(blocks[perChunk * 2], region + CFixedBlockAlloc::kChunkHeaderSize);
  // Memory of the heap beside its chunks is not the class's.
  void* other = std::malloc(64);
  EXPECT_FALSE(c.Owns(other));
  std::free(other);
  // The byte past a heap chunk is not the class's, unless the other chunk starts there.
  const char* chunks[] = {blocks[0] - CFixedBlockAlloc::kChunkHeaderSize,
                          blocks[perChunk] - CFixedBlockAlloc::kChunkHeaderSize};
  for (const char* chunk : chunks) {
    EXPECT_TRUE(c.Owns(chunk + c.GetChunkSize() - 1));
    const char* past = chunk + c.GetChunkSize();
    if (past != chunks[0] && past != chunks[1]) EXPECT_FALSE(c.Owns(past));
  }
  for (char* b : blocks) c.Free(b, kAllocPool);
  c.ReleaseMemory();
  EXPECT_EQ(c.GetHeapChunkCount(), 0);
  EXPECT_FALSE(c.Owns(blocks[0]));
  // Served again from the heap after the release.
  void* again = c.Alloc(&kind);
  EXPECT_EQ(c.GetHeapChunkCount(), 1);
  EXPECT_TRUE(c.Owns(again));
  c.Free(again, kind);
}

// A class ended while blocks of it are still out (objects that die later at
// exit) leaves its heap chunks allocated under them.
TEST(PoolSizeClasses, BlocksOutliveTheirClassInItsHeapChunks) {
  auto* c = new CFixedBlockAlloc(128, 31, false);
  c->SetHeapChunkLimit(1);
  uint8_t kind;
  auto* block = static_cast<char*>(c->Alloc(&kind));
  ASSERT_EQ(c->GetHeapChunkCount(), 1);
  delete c;
  std::memset(block, 0x5A, 128);  // the sanitizer reports a write to freed memory
  EXPECT_EQ(block[127], 0x5A);
}

TEST_F(PoolTest, AReturnedBlockIsHandedOutNextAndComesBackZeroed) {
  uint8_t kind;
  void* a = PoolAlloc(100, &kind);
  void* b = PoolAlloc(100, &kind);
  std::memset(a, 0xAB, 128);
  PoolFree(a, 100, kind);
  auto* again = static_cast<unsigned char*>(PoolAlloc(120, &kind));
  EXPECT_EQ(again, a);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(again[i], 0) << i;
  PoolFree(again, 120, kind);
  PoolFree(b, 100, kind);
}

TEST(PoolWithoutGlobal, UsesTheCHeapAndFreesIt) {
  SetGlobalFixedAlloc(nullptr);
  uint8_t kind = 0;
  void* p = PoolAlloc(32, &kind);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(kind, kAllocCHeap);
  PoolFree(p, 32, kind);  // the sanitizer reports a leak when this does not free
  PoolFree(nullptr, 32, kAllocPool);
}

TEST(PoolSizeClasses, InsertInAscendingOrderAndFindTheFirstFit) {
  CFixedAllocPool pool;
  AddSizeClass(&pool, 256, 10, false);
  AddSizeClass(&pool, 64, 10, false);
  AddSizeClass(&pool, 128, 10, false);
  ASSERT_EQ(pool.GetCount(), 3);
  EXPECT_EQ(pool.GetAt(0)->GetBlockSize(), 64u);
  EXPECT_EQ(pool.GetAt(1)->GetBlockSize(), 128u);
  EXPECT_EQ(pool.GetAt(2)->GetBlockSize(), 256u);
  int index = 7;
  EXPECT_EQ(FindSizeClass(&pool, 100, &index), pool.GetAt(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(FindSizeClass(&pool, 257, &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(FindSizeClass(nullptr, 1, &index), nullptr);
  EXPECT_EQ(AddSizeClass(nullptr, 64, 1, false), nullptr);
  EXPECT_EQ(AddDefaultSizeClasses(nullptr), nullptr);
  pool.RemoveAll();
  EXPECT_EQ(pool.GetCount(), 0);
}

TEST(PoolSizeClasses, InitInstallsTheProgramPoolOnce) {
  InitFixedAllocPool();
  InitFixedAllocPool();
  CFixedAllocPool* pool = GetFixedAlloc();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->GetCount(), 4);
  EXPECT_EQ(pool->GetAt(0)->GetBlockSize(), 64u);
  EXPECT_EQ(pool->GetAt(3)->GetBlockSize(), 512u);
}

TEST(PoolSizeClasses, AClassThatReleasesWhenEmptyStartsAFreshRegionAfterwards) {
  CFixedBlockAlloc c(1024, 16, true);
  uint8_t kind;
  void* a = c.Alloc(&kind);
  void* b = c.Alloc(&kind);
  ASSERT_EQ(kind, kAllocPool);
  EXPECT_NE(c.GetRegionStart(), nullptr);
  c.Free(a, kind);
  EXPECT_NE(c.GetRegionStart(), nullptr);
  c.Free(b, kind);
  EXPECT_EQ(c.GetRegionStart(), nullptr);
  EXPECT_EQ(c.GetChunkSize(), 0u);
  void* again = c.Alloc(&kind);
  EXPECT_EQ(kind, kAllocPool);
  EXPECT_TRUE(c.Owns(again));
  c.Free(again, kind);
}

// The released range goes back to the system whole; whatever is mapped there
// next (here another class, whose chunk headers fall where the first class's
// freed blocks were) must be usable: nothing of the first class's bookkeeping,
// in sanitized builds its marks on freed blocks, may outlive the release.
TEST(PoolSizeClasses, ReleasedMemoryServesWhateverIsMappedThereNext) {
  uint8_t kind;
  std::vector<void*> blocks;
  auto* first = new CFixedBlockAlloc(48, 100, false);
  for (int i = 0; i < 350; ++i) blocks.push_back(first->Alloc(&kind));  // several chunks
  ASSERT_EQ(kind, kAllocPool);
  for (void* b : blocks) first->Free(b, kAllocPool);
  first->ReleaseMemory();
  EXPECT_EQ(first->GetRegionStart(), nullptr);
  EXPECT_FALSE(first->Owns(blocks[0]));

  CFixedBlockAlloc second(200, 20, false);
  std::vector<void*> more;
  for (int i = 0; i < 100; ++i) {
    void* p = second.Alloc(&kind);
    ASSERT_EQ(kind, kAllocPool);
    std::memset(p, 0x5A, 200);
    more.push_back(p);
  }
  for (void* p : more) second.Free(p, kAllocPool);
  // The first class serves again from a fresh region.
  void* again = first->Alloc(&kind);
  EXPECT_EQ(kind, kAllocPool);
  EXPECT_TRUE(first->Owns(again));
  first->Free(again, kind);
  delete first;
}

// A class keeps to its one 64 MB region unless let grow: the block past it
// comes from the C heap, and returns there.
TEST(PoolSizeClasses, AClassHoldsOneRegionThenServesFromTheCHeap) {
  // Chunks of just over 32 MB: one fits a region, a second does not.
  const uint32_t blockSize = 8 << 20;
  CFixedBlockAlloc big(blockSize, 4, false);
  uint8_t kind;
  std::vector<void*> blocks;
  for (int i = 0; i < 4; ++i) {
    blocks.push_back(big.Alloc(&kind));
    ASSERT_EQ(kind, kAllocPool) << i;
  }
  void* past = big.Alloc(&kind);
  ASSERT_NE(past, nullptr);
  EXPECT_EQ(kind, kAllocCHeap);
  EXPECT_FALSE(big.Owns(past));
  EXPECT_EQ(big.GetRegionCount(), 1);
  EXPECT_EQ(big.GetBlocksInUse(), 4);
  big.Free(past, kind);
  EXPECT_EQ(big.GetBlocksInUse(), 4);
  for (void* b : blocks) big.Free(b, kAllocPool);
}

TEST(PoolSizeClasses, AFullRegionIsFollowedByAnotherUpToTheLimitThenTheCHeap) {
  // Chunks of just over 32 MB: one fits a 64 MB region, a second does not.
  const uint32_t blockSize = 8 << 20;
  CFixedBlockAlloc big(blockSize, 4, false);
  big.SetRegionLimit(2);
  uint8_t kind;
  std::vector<void*> blocks;
  for (int i = 0; i < 8; ++i) {
    blocks.push_back(big.Alloc(&kind));
    ASSERT_EQ(kind, kAllocPool) << i;
    ASSERT_TRUE(big.Owns(blocks.back())) << i;
    static_cast<char*>(blocks.back())[blockSize - 1] = 1;  // the whole block is committed
  }
  EXPECT_EQ(big.GetRegionCount(), 2);
  const char* firstRegion = static_cast<const char*>(big.GetRegionStart());
  const auto* fifth = static_cast<const char*>(blocks[4]);
  EXPECT_TRUE(fifth < firstRegion || fifth >= firstRegion + CFixedBlockAlloc::kRegionSize)
      << "the fifth block lies in the second region";
  void* extra = big.Alloc(&kind);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(kind, kAllocCHeap) << "past the region limit";
  EXPECT_FALSE(big.Owns(extra));
  big.Free(extra, kind);
  for (void* b : blocks) big.Free(b, kAllocPool);
  big.ReleaseMemory();
  EXPECT_EQ(big.GetRegionCount(), 0);
  EXPECT_FALSE(big.Owns(blocks[4]));
}

TEST(PoolSizeClasses, FallsBackToTheCHeapForChunksLargerThanARegionOrWhenDisabled) {
  uint8_t kind;
  void* p;
  CFixedBlockAlloc huge(64, 2000000, false);  // a chunk larger than a region
  p = huge.Alloc(&kind);
  EXPECT_EQ(kind, kAllocCHeap);
  huge.Free(p, kind);

  CFixedBlockAlloc off(64, 16, false);
  off.SetEnabled(false);
  p = off.Alloc(&kind);
  EXPECT_EQ(kind, kAllocCHeap);
  EXPECT_EQ(off.GetBlocksInUse(), 0);
  off.Free(p, kind);
}

TEST_F(PoolTest, ThreadsShareClassesAndFreeEachOthersBlocks) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 3000;
  struct Allocation {
    unsigned char* p;
    size_t size;
    uint8_t kind;
  };
  std::vector<std::vector<Allocation>> made(kThreads);
  std::barrier sync(kThreads);
  auto body = [&](int t) {
    for (int i = 0; i < kPerThread; ++i) {
      const size_t size = 1 + size_t((i * 37 + t * 101) % 600);  // all classes and the C heap
      uint8_t kind;
      auto* p = static_cast<unsigned char*>(PoolAlloc(size, &kind));
      std::memset(p, t + 1, size);
      made[t].push_back({p, size, kind});
    }
    sync.arrive_and_wait();
    // Every block still holds its owner's bytes, then the next thread's blocks are freed here.
    for (const Allocation& a : made[t])
      for (size_t i = 0; i < a.size; ++i)
        if (a.p[i] != t + 1) ADD_FAILURE() << "block shared between threads";
    sync.arrive_and_wait();
    for (const Allocation& a : made[(t + 1) % kThreads]) PoolFree(a.p, a.size, a.kind);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(body, t);
  for (auto& th : threads) th.join();

  std::set<unsigned char*> distinct;
  for (auto& list : made)
    for (const Allocation& a : list) distinct.insert(a.p);
  EXPECT_EQ(distinct.size(), size_t(kThreads * kPerThread));
  for (int i = 0; i < m_pool.GetCount(); ++i) EXPECT_EQ(m_pool.GetAt(i)->GetBlocksInUse(), 0);
}
