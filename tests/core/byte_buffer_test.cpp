/*
 * Checks how CByteBuffer turns a requested size into a capacity and where it keeps the bytes. A
 * request gets 10 bytes of slack and is rounded up to whole kilobytes; the buffer is replaced when
 * that no longer fits. With BYTEBUF_VIRTUAL set, large capacities move to a reserved address
 * range.
 */
#include "core/memory/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CByteBuffer, ReservesWholeKilobytesWithTenBytesOfSlack) {
  const struct {
    int32_t size;
    // 1014 + 10 is exactly 1024 and still fits one kilobyte, while 1015 + 10 = 1025 spills into
    // the second.
    int32_t capacity;
  } cases[] = {{0, 1024}, {1, 1024}, {1014, 1024}, {1015, 2048}, {5000, 5120}};
  for (const auto& c : cases) {
    CByteBuffer buffer;
    ASSERT_NE(buffer.Reserve(c.size), nullptr) << c.size;
    EXPECT_EQ(buffer.GetCapacity(), c.capacity) << c.size;
  }
}

TEST(CByteBuffer, ASmallerRequestKeepsTheBufferAndItsContents) {
  CByteBuffer buffer;
  uint8_t* data = buffer.Reserve(1500);
  std::memcpy(data, "keep", 5);
  EXPECT_EQ(buffer.Reserve(100), data);
  // The first request of 1500 gave 2048 bytes, so 2038 + 10 just fits and the pointer must not
  // change. 2039 needs 2049 bytes and grows the buffer to 3072.
  EXPECT_EQ(buffer.Reserve(2038), data);
  EXPECT_STREQ(reinterpret_cast<char*>(data), "keep");
  ASSERT_NE(buffer.Reserve(2039), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 3072);
  // A negative size is refused with null, and the existing buffer keeps its capacity.
  EXPECT_EQ(buffer.Reserve(-1), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 3072);
  buffer.Free();
  EXPECT_EQ(buffer.GetCapacity(), 0);
}

TEST(CByteBuffer, GetDataReservesWhenThereIsNoBuffer) {
  CByteBuffer buffer;
  ASSERT_NE(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 2048);
}

TEST(CByteBuffer, LargeBuffersWithTheFlagLiveInAReservedRange) {
  const struct {
    uint32_t flags;
    int32_t size;
    bool isVirtual;
    // The range is 2 MiB unless the capacity is larger: 3000000 + 10 rounds up to 2930 kilobytes,
    // which is 3000320 bytes. It is 0 for a buffer outside such a range.
    size_t range;
  } cases[] = {{BYTEBUF_VIRTUAL, 200000, true, 2 * 1024 * 1024},
               {0, 200000, false, 0},
               {BYTEBUF_VIRTUAL, 102390, false, 0},  // 102400: not above the limit
               {BYTEBUF_VIRTUAL, 102391, true, 2 * 1024 * 1024},
               {BYTEBUF_VIRTUAL, 3000000, true, 3000320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    CByteBuffer buffer(c.flags);
    uint8_t* data = buffer.Reserve(c.size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(buffer.IsVirtual(), c.isVirtual);
    EXPECT_EQ(buffer.GetRegionSize(), c.range);
    // The whole capacity is writable.
    std::memset(data, 0x11, size_t(buffer.GetCapacity()));
  }
}
