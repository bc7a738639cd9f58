/*
 * Exercises a byte queue that a writer fills and a reader empties. Its buffer grows on demand up
 * to a bound on the queued bytes; beyond that, a write is refused whole and works again once the
 * reader has made room. Reading takes either a number of bytes or one text line. Most tests send
 * numbered bytes and compare what comes out, which reveals lost, repeated or reordered data, and
 * the last one does so with two threads at once.
 */
#include "core/memory/RingBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The values repeat after 251 bytes, which does not divide the buffer sizes, so data displaced by
// a whole kilobyte would differ: 1024 % 251 = 20.
std::vector<uint8_t> Sequence(int from, int n) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = uint8_t((from + i) % 251);
  return v;
}

// Returns what was there, which may be less than n; a read that finds too little still succeeds.
std::vector<uint8_t> ReadAll(CRingBuffer& ring, int32_t n) {
  std::vector<uint8_t> out(static_cast<size_t>(n));
  int32_t count = -1;
  EXPECT_TRUE(ring.Read(out.data(), n, &count));
  out.resize(size_t(count));
  return out;
}

bool WriteText(CRingBuffer& ring, const std::string& text) {
  return ring.Write(text.data(), int32_t(text.size()));
}

}  // namespace

TEST(CRingBuffer, HoldsOneByteLessThanItsCapacityThenDoublesKeepingOrder) {
  CRingBuffer ring;
  ring.Reserve(1014);
  ASSERT_EQ(ring.GetCapacity(), 1024);
  // One byte stays unused, because a completely full ring would have equal read and write
  // positions and look empty.
  EXPECT_EQ(ring.GetFree(), 1023);
  // Wrapped contents first, so growth has to straighten them out.
  ASSERT_TRUE(ring.Write(Sequence(0, 600).data(), 600));
  EXPECT_EQ(ReadAll(ring, 500), Sequence(0, 500));
  // 100 bytes are left from the first write, so 100 + 923 = 1023 fills the ring. The write starts
  // at 600, puts 424 bytes up to the end and the other 499 at the front.
  ASSERT_TRUE(ring.Write(Sequence(600, 923).data(), 923));
  EXPECT_EQ(ring.GetAvailable(), 1023);
  EXPECT_EQ(ring.GetFree(), 0);
  EXPECT_EQ(ring.GetCapacity(), 1024);
  ASSERT_TRUE(ring.Write(Sequence(1523, 1).data(), 1));
  EXPECT_EQ(ring.GetCapacity(), 3072);  // 2048 asked, plus slack, in whole kilobytes
  EXPECT_EQ(ring.GetAvailableUnlocked(), 1024);
  EXPECT_EQ(ReadAll(ring, 5000), Sequence(500, 1024));
}

TEST(CRingBuffer, WriteAndReadWrapAroundTheEnd) {
  CRingBuffer ring;
  ring.Reserve(1014);
  ASSERT_TRUE(ring.Write(Sequence(0, 700).data(), 700));
  EXPECT_EQ(ReadAll(ring, 600), Sequence(0, 600));
  // Wraps without growing: 324 bytes fit behind position 700 and 376 go to the front. The read of
  // 800 then takes 424 bytes up to the end and those 376.
  ASSERT_TRUE(ring.Write(Sequence(700, 700).data(), 700));
  EXPECT_EQ(ring.GetCapacity(), 1024);
  EXPECT_EQ(ReadAll(ring, 800), Sequence(600, 800));
  EXPECT_EQ(ring.GetAvailable(), 0);
  EXPECT_EQ(ReadAll(ring, 10), std::vector<uint8_t>{});
}

TEST(CRingBuffer, RefusesWritesBeyondItsBoundAndRecoversWhenRead) {
  // The bound limits the queued bytes, not the buffer. Seven blocks make 4900 bytes and an eighth
  // would make 5600, so it is refused and none of it is stored.
  CRingBuffer ring(0, 5000);
  EXPECT_EQ(ring.GetMaxQueued(), 5000);
  const std::vector<uint8_t> block = Sequence(0, 700);
  int written = 0;
  while (ring.Write(block.data(), 700)) ++written;
  EXPECT_EQ(written, 7);
  EXPECT_EQ(ring.GetAvailable(), 4900);
  EXPECT_LE(ring.GetCapacity(), 6144);
  EXPECT_TRUE(ring.Write(block.data(), 100));  // exactly up to the bound
  EXPECT_FALSE(ring.Write(block.data(), 1));
  EXPECT_EQ(ring.GetAvailable(), 5000);
  EXPECT_EQ(ReadAll(ring, 700), block);
  EXPECT_TRUE(ring.Write(block.data(), 700));
  // A null source with a length and a negative length are refused, while writing nothing succeeds.
  EXPECT_FALSE(ring.Write(nullptr, 5));
  EXPECT_FALSE(ring.Write(block.data(), -1));
  EXPECT_TRUE(ring.Write(block.data(), 0));
}

TEST(CRingBuffer, AStalledReaderStopsASerialQueueAtFiftyThousandBytes) {
  CRingBuffer ring;
  ring.Reserve(2048);
  const std::vector<uint8_t> block(2048, 'x');
  int32_t accepted = 0;
  for (int i = 0; i < 100; ++i)
    if (ring.Write(block.data(), 2048)) accepted += 2048;
  // 24 blocks are 49152 bytes; a 25th would bring the queue to 51200, above the default bound.
  EXPECT_EQ(accepted, 24 * 2048);
  EXPECT_EQ(ring.GetAvailable(), accepted);
  EXPECT_LE(accepted, CRingBuffer::kDefaultMaxQueued);
}

TEST(CRingBuffer, ReadLineTakesOneLineAtATime) {
  CRingBuffer ring;
  ring.Reserve(1014);
  char out[16];
  int32_t count = -1;
  ASSERT_TRUE(WriteText(ring, "abc"));
  // Without a newline in the queue the call succeeds with count 0 and leaves the bytes, so a
  // caller can simply try again later.
  EXPECT_TRUE(ring.ReadLine(out, 10, &count));
  EXPECT_EQ(count, 0);
  EXPECT_STREQ(out, "");
  ASSERT_TRUE(WriteText(ring, "\nde\n"));
  EXPECT_TRUE(ring.ReadLine(out, 10, &count));
  EXPECT_EQ(count, 4);
  EXPECT_STREQ(out, "abc\n");
  // The limit cuts the line after two characters and the newline stays for the next call. The
  // limit excludes the terminator, so the buffer needs one character more.
  EXPECT_TRUE(ring.ReadLine(out, 2, &count));
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(out, "de");
  EXPECT_EQ(ring.GetAvailable(), 1);
  // A limit of 0 is refused, but the count is still set.
  EXPECT_FALSE(ring.ReadLine(out, 0, &count));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(ring.ReadLine(out, 10, &count));
  EXPECT_STREQ(out, "\n");
}

TEST(CRingBuffer, ReadLineFindsALineAcrossTheWrap) {
  CRingBuffer ring;
  ring.Reserve(1014);
  std::vector<uint8_t> filler(1000, 'f');
  ASSERT_TRUE(ring.Write(filler.data(), 1000));
  EXPECT_EQ(ReadAll(ring, 1000).size(), 1000u);
  ASSERT_TRUE(WriteText(ring, "$GPRMC,1*00\r\n"));
  char out[32];
  int32_t count = 0;
  EXPECT_TRUE(ring.ReadLine(out, 31, &count));
  EXPECT_STREQ(out, "$GPRMC,1*00\r\n");
  EXPECT_EQ(ring.GetCapacity(), 1024);
}

TEST(CRingBuffer, ResetAndGivenPositions) {
  CRingBuffer ring;
  // A new ring has no buffer yet, hence no free space, although the write that follows succeeds by
  // allocating one.
  EXPECT_EQ(ring.GetFree(), 0);
  ASSERT_TRUE(WriteText(ring, "hello"));
  // Empties the queue but keeps the buffer, which the direct copy below relies on.
  ring.Reset();
  EXPECT_EQ(ring.GetAvailable(), 0);
  // Positions set while growing: the bytes between them survive.
  std::memcpy(ring.GetData(), "0123456789", 10);
  // Takes 2 as the read and 6 as the write position, so four of the bytes placed directly in the
  // buffer become readable.
  ring.Reserve(5000, 2, 6);
  EXPECT_EQ(ring.GetAvailable(), 4);
  char out[8];
  int32_t count = 0;
  ring.Read(out, 8, &count);
  EXPECT_EQ(std::string(out, size_t(count)), "2345");
  ring.Reserve(100000, 1 << 30, -5);  // positions outside the buffer are ignored
  EXPECT_EQ(ring.GetAvailable(), 0);
}

TEST(CRingBuffer, LargeRingsKeepTheirBytesInReservedMemory) {
  // The bound is raised to 1 << 20, since the default would refuse blocks of this size.
  CRingBuffer ring(BYTEBUF_VIRTUAL, 1 << 20);
  ASSERT_TRUE(ring.Write(Sequence(0, 200000).data(), 200000));
  EXPECT_TRUE(ring.IsVirtual());
  // Makes the ring grow with data in it; the read below shows that the first 200000 bytes
  // survived.
  ASSERT_TRUE(ring.Write(Sequence(200000, 300000).data(), 300000));
  EXPECT_EQ(ReadAll(ring, 500000), Sequence(0, 500000));
}

// One thread writes a numbered byte stream in uneven pieces, another reads it;
// the ring starts small and is bounded, so growth, wrap-around and refused
// writes all happen while both run.
TEST(CRingBuffer, ProducerAndConsumerOnTwoThreads) {
  CRingBuffer ring(0, 6000);
  constexpr int kTotal = 2000000;
  int refused = 0;
  std::thread producer([&] {
    int sent = 0;
    for (int i = 0; sent < kTotal; ++i) {
      // Pieces have 1 to 1500 bytes, and the last one is cut so that the stream ends exactly at
      // the total.
      const int n = std::min(1 + (i * 131) % 1500, kTotal - sent);
      const std::vector<uint8_t> piece = Sequence(sent, n);
      // A refused write stores nothing, so the same piece can be sent again whole without
      // repeating bytes.
      while (!ring.Write(piece.data(), n)) {
        ++refused;
        std::this_thread::yield();
      }
      sent += n;
    }
  });
  int received = 0;
  int errors = 0;
  std::vector<uint8_t> buffer(977);
  while (received < kTotal) {
    int32_t count = 0;
    // May return fewer bytes than asked for, or none; the position in the stream advances by the
    // count alone.
    ring.Read(buffer.data(), int32_t(buffer.size()), &count);
    for (int i = 0; i < count; ++i)
      if (buffer[size_t(i)] != uint8_t((received + i) % 251)) ++errors;
    received += count;
    if (count == 0) std::this_thread::yield();
  }
  // The count of refused writes belongs to the producer until this join, so it needs no lock.
  producer.join();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(received, kTotal);
  // Whether the bound was ever reached depends on scheduling; the refusal itself
  // is shown by RefusesWritesBeyondItsBoundAndRecoversWhenRead.
  (void)refused;
  // Holds for any scheduling, because the bound on queued bytes also limits how far the buffer
  // grows.
  EXPECT_LE(ring.GetCapacity(), 7168);
}
