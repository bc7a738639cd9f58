/*
 * Checks where new places objects derived from CPoolObject and that delete returns each block to
 * the place it came from. The fixture installs a pool with the default size classes as the global
 * allocator, and the tests watch the blocks in use in class 0, the smallest, rise and fall. The
 * objects also report an allocation kind: pool, C heap, or 0 when they were not created by their
 * own new. The last test runs without the fixture to show the fallback when no pool is installed.
 */
#include "core/memory/PoolObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/memory/FixedAllocPool.h"
#include "core/objects/SyncObj.h"

namespace {

class PoolObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDefaultSizeClasses(&m_pool);
    SetGlobalFixedAlloc(&m_pool);
  }
  // The pool is a member of the fixture and dies with it, so the global pointer must be cleared
  // first or later allocations would reach a destroyed pool.
  void TearDown() override { SetGlobalFixedAlloc(nullptr); }
  int32_t InUse(int index) { return m_pool.GetAt(index)->GetBlocksInUse(); }

  CFixedAllocPool m_pool;
};

// Owns the rest of its chain: deleting the head runs nested deletes, so inner blocks go back
// before the outer one.
struct CNode : CPoolObject<CNode> {
  explicit CNode(CNode* next) : m_next(next) {}
  ~CNode() { delete m_next; }
  CNode* m_next;
};

struct CLarge : CPoolObject<CLarge> {
  char m_bytes[600] = {};
};

// The pool-allocated part does not start the object.
struct COther {
  virtual ~COther() = default;
  long m_value = 0;
};
struct CTail : CPoolObject<CTail> {
  int m_x = 0;
};
// The class finds its operator new through CTail, but the CTail part lies behind COther. The block
// address is therefore that of the whole object, not that of the pool part.
struct CMixed : COther, CTail {};

}  // namespace

static_assert(sizeof(CCritSec) <= 64, "a heap-created lock must fit the smallest size class");

TEST_F(PoolObjectTest, HeapCritSecComesFromTheSmallestClassAndGoesBackThroughTheBase) {
  auto* cs = new CCritSec;
  EXPECT_EQ(cs->GetAllocKind(), kAllocPool);
  EXPECT_TRUE(m_pool.GetAt(0)->Owns(cs));
  EXPECT_EQ(InUse(0), 1);
  cs->Enter();
  cs->Leave();
  // Deletes through the base pointer, which must still reach the release code of the derived
  // class; otherwise the block would stay counted.
  std::unique_ptr<CSyncObj> owner(cs);
  owner.reset();
  EXPECT_EQ(InUse(0), 0);
}

TEST_F(PoolObjectTest, EmbeddedAndStackObjectsHaveNoKind) {
  CCritSec onStack;
  EXPECT_EQ(onStack.GetAllocKind(), 0);
  struct Holder {
    CCritSec lock;
  };
  // Holder has no pool base, so its memory comes from the ordinary new and the lock inside is no
  // allocation of its own.
  auto holder = std::make_unique<Holder>();
  EXPECT_EQ(holder->lock.GetAllocKind(), 0);
  EXPECT_EQ(InUse(0), 0);
}

TEST_F(PoolObjectTest, NestedNewExpressionsEachKeepTheirOwnKind) {
  // Since C++17 the storage of the outer object is allocated before its constructor arguments are
  // evaluated, so all three allocations come before the first constructor runs. A kind handed over
  // in a single slot and used up by the first constructor would be missing in the other two.
  auto* outer = new CNode(new CNode(new CNode(nullptr)));
  EXPECT_EQ(outer->GetAllocKind(), kAllocPool);
  EXPECT_EQ(outer->m_next->GetAllocKind(), kAllocPool);
  EXPECT_EQ(outer->m_next->m_next->GetAllocKind(), kAllocPool);
  EXPECT_EQ(InUse(0), 3);
  delete outer;
  EXPECT_EQ(InUse(0), 0);
}

TEST_F(PoolObjectTest, ObjectsAboveTheLargestClassUseTheCHeap) {
  auto* big = new CLarge;
  EXPECT_EQ(big->GetAllocKind(), kAllocCHeap);
  delete big;  // the sanitizer reports a mismatch or leak when freed wrongly
}

TEST_F(PoolObjectTest, AnObjectWhosePoolPartIsNotFirstStillGoesBackToItsClass) {
  auto* mixed = new CMixed;
  EXPECT_EQ(InUse(0), 1);
  delete mixed;
  EXPECT_EQ(InUse(0), 0);
}

TEST_F(PoolObjectTest, ObjectsDeletedOnAnotherThreadReturnToThePool) {
  auto* cs = new CCritSec;
  auto* node = new CNode(nullptr);
  // The blocks are freed by a thread that did not allocate them. The join makes sure both deletes
  // are done before the count is read.
  std::thread([&] {
    delete cs;
    delete node;
  }).join();
  EXPECT_EQ(InUse(0), 0);
}

TEST(PoolObjectNoPool, UsesTheCHeapBeforeThePoolIsInstalled) {
  SetGlobalFixedAlloc(nullptr);
  auto* cs = new CCritSec;
  EXPECT_EQ(cs->GetAllocKind(), kAllocCHeap);
  delete cs;
}
