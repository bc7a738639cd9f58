/*
 * Checks the memory behind two kinds of strings, XML strings of one-byte characters and
 * reference-counted buffers of two-byte characters. Both take a block from the global pool when a
 * size class is large enough and otherwise use the object heap, and they record which it was so
 * that the matching free function can return the block. They differ in the capacity they report:
 * an XML string keeps the one asked for, a string buffer gets what the block can hold. Empty
 * strings share a static object and use no pool memory.
 */
#include <gtest/gtest.h>

#include "core/memory/FixedAllocPool.h"
#include "core/memory/StringBufferAlloc.h"
#include "core/memory/XmlStringAlloc.h"

namespace {

class PoolStringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddDefaultSizeClasses(&m_pool);
    SetGlobalFixedAlloc(&m_pool);
  }
  void TearDown() override { SetGlobalFixedAlloc(nullptr); }
  // Sums over the size classes, so a block left behind in any of them shows up.
  int32_t InUseTotal() {
    int32_t n = 0;
    for (int i = 0; i < m_pool.GetCount(); ++i) n += m_pool.GetAt(i)->GetBlocksInUse();
    return n;
  }
  // The class a block belongs to, 0 when no class holds it.
  uint32_t BlockSizeOf(const void* p) {
    // Asks the classes themselves instead of trusting the kind stored in the string.
    for (int i = 0; i < m_pool.GetCount(); ++i)
      if (m_pool.GetAt(i)->Owns(p)) return m_pool.GetAt(i)->GetBlockSize();
    return 0;
  }

  CFixedAllocPool m_pool;
};

}  // namespace

TEST_F(PoolStringsTest, XmlStringsTakeTheRoundedRequest) {
  struct Case {
    uint32_t capacity;
    uint32_t blockSize;  // 0: object heap
  };
  // The limits correspond to 12 bytes on top of the capacity, terminator included: 52 + 12 = 64
  // still fits the smallest class, 53 + 12 = 65 needs 128. At the upper end 500 + 12 = 512 fits
  // and 501 goes to the object heap.
  const Case cases[] = {{1, 64}, {4, 64}, {49, 64}, {52, 64}, {53, 128}, {500, 512}, {501, 0}, {600, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    // The length is half the capacity, so mixing up the two fields would be noticed, and the
    // terminator is expected at the length, not at the end of the buffer.
    XmlStringRep* rep = AllocXmlString(c.capacity / 2, c.capacity);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->length, c.capacity / 2);
    EXPECT_EQ(rep->capacity, c.capacity);
    EXPECT_EQ(rep->Chars()[c.capacity / 2], 0);
    EXPECT_EQ(rep->kind, c.blockSize ? kAllocPool : kAllocObjectHeap);
    EXPECT_EQ(BlockSizeOf(rep), c.blockSize);
    // The whole capacity and its terminator are usable.
    for (uint32_t i = 0; i < c.capacity; ++i) rep->Chars()[i] = 'x';
    rep->Chars()[c.capacity] = 0;
    FreeXmlString(rep);
    EXPECT_EQ(InUseTotal(), 0);
  }
}

TEST_F(PoolStringsTest, EmptyXmlStringTakesNoMemory) {
  XmlStringRep* rep = AllocXmlString(0, 0);
  EXPECT_EQ(rep, GetEmptyXmlString());
  EXPECT_EQ(rep->length, 0u);
  EXPECT_EQ(rep->Chars()[0], 0);
  EXPECT_EQ(InUseTotal(), 0);
  // The shared empty string may be passed to the free function like any other, so callers need no
  // special case.
  FreeXmlString(rep);
  EXPECT_EQ(AllocXmlString(5, 4), nullptr);  // a length beyond the capacity
}

TEST_F(PoolStringsTest, StringBuffersGetTheWholeBlockAsCapacity) {
  struct Case {
    int32_t length;
    uint32_t blockSize;  // 0: object heap
    int32_t capacity;
  };
  // The capacities correspond to 16 bytes of header and one two-byte terminator: (64 - 16) / 2 - 1
  // = 23, (128 - 16) / 2 - 1 = 55 and (512 - 16) / 2 - 1 = 247. A length of 248 would need 16 +
  // 249 * 2 = 514 bytes, so it goes to the object heap and gets exactly its length.
  const Case cases[] = {{1, 64, 23}, {10, 64, 23}, {23, 64, 23}, {24, 128, 55},
                        {50, 128, 55}, {247, 512, 247}, {248, 0, 248}, {300, 0, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    StringBufferHeader* b = AllocStringBuffer(c.length);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->refs, 1);
    EXPECT_EQ(b->length, c.length);
    EXPECT_EQ(b->capacity, c.capacity);
    EXPECT_EQ(b->kind, c.blockSize ? kAllocPool : kAllocObjectHeap);
    EXPECT_EQ(BlockSizeOf(b), c.blockSize);
    EXPECT_EQ(b->Chars()[c.length], 0);
    // Fills up to the reported capacity, beyond the requested length, since callers may grow the
    // string in place that far.
    for (int32_t i = 0; i < b->capacity; ++i) b->Chars()[i] = u'x';
    b->Chars()[b->capacity] = 0;
    FreeStringBuffer(b);
    EXPECT_EQ(InUseTotal(), 0);
  }
}

TEST_F(PoolStringsTest, EmptyAndInvalidStringBuffers) {
  StringBufferHeader* empty = AllocStringBuffer(0);
  EXPECT_EQ(empty, GetEmptyStringBuffer());
  EXPECT_EQ(empty->Chars()[0], 0);
  FreeStringBuffer(empty);
  // A negative length is refused with null, unlike 0, which gives the shared buffer.
  EXPECT_EQ(AllocStringBuffer(-1), nullptr);
  EXPECT_EQ(InUseTotal(), 0);
}

TEST(PoolStringsNoPool, ObjectHeapBeforeThePoolIsInstalled) {
  SetGlobalFixedAlloc(nullptr);
  StringBufferHeader* b = AllocStringBuffer(10);
  EXPECT_EQ(b->kind, kAllocObjectHeap);
  // Without a pool block there is no spare room to hand out, so the capacity is the 10 asked for
  // and not 23.
  EXPECT_EQ(b->capacity, 10);
  FreeStringBuffer(b);
  XmlStringRep* rep = AllocXmlString(3, 10);
  EXPECT_EQ(rep->kind, kAllocObjectHeap);
  FreeXmlString(rep);
}
