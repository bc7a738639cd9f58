/*
 * Checks memory, heap and file streams, whose calls return a status and give the bytes moved or
 * the new position through a pointer. CountingStrm and ShortStrm each override one call, to show
 * how copies are cut into chunks and how a destination that takes too little is noticed. The last
 * test sends encoded text through the same Write.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/ConverterBase.h"
#include "core/io/StrmFile.h"
#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "core/io/StrmUtil.h"
#include "tests/support/temp_device_root.h"

namespace {

// i * 7 alone repeats every 256 bytes, and the copy chunk of 16384 is a multiple of that, so
// swapped chunks would look alike; i / 251 breaks the repetition.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

TEST(StrmMem, ReadsSeeksAndReportsTheEnd) {
  const char data[] = "0123456789";
  CStrmMem s(data, 10);
  char buf[16];
  // Starts at 99 to show that a read of length 0 does set the count.
  uint32_t n = 99;
  EXPECT_EQ(s.Read(buf, 0, &n), STRM_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(s.Read(buf, 4, &n), STRM_OK);
  EXPECT_EQ(std::string(buf, n), "0123");
  // A request beyond the end succeeds with the 6 bytes left; STRM_END comes only once nothing
  // remains.
  EXPECT_EQ(s.Read(buf, 16, &n), STRM_OK);
  EXPECT_EQ(std::string(buf, n), "456789");
  EXPECT_EQ(s.Read(buf, 1, &n), STRM_END);
  EXPECT_EQ(n, 0u);

  uint32_t pos = 0;
  EXPECT_EQ(s.Seek(-3, STRM_END_POS, &pos), STRM_OK);
  EXPECT_EQ(pos, 7u);
  EXPECT_EQ(s.Seek(-8, STRM_CURRENT, &pos), STRM_INVALID);
  EXPECT_EQ(s.Seek(11, STRM_BEGIN, &pos), STRM_INVALID);
  EXPECT_EQ(s.Seek(0, 7, &pos), STRM_INVALID);
  // Reading '7' shows that the three refused seeks left the position at 7.
  EXPECT_EQ(s.Read(buf, 1, &n), STRM_OK);
  EXPECT_EQ(buf[0], '7');
  EXPECT_EQ(s.SetSize(3), STRM_INVALID);

  uint8_t* p = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(s.GetBuffer(nullptr, &size), STRM_INVALID);
  EXPECT_EQ(s.GetBuffer(&p, &size), STRM_OK);
  EXPECT_EQ(size, 10u);
  // Without data GetBuffer fails, while Read merely reports the end.
  CStrmMem empty;
  EXPECT_EQ(empty.GetBuffer(&p, &size), STRM_IO_ERROR);
  EXPECT_EQ(empty.Read(buf, 1, &n), STRM_END);
}

TEST(StrmHeap, GrowsByDoublingAndShrinksBackToTheFirstBlock) {
  CStrmHeap s;
  EXPECT_EQ(s.GetCapacity(), 4000u);
  uint32_t pos = 0, n = 0;
  ASSERT_EQ(s.Seek(3995, STRM_BEGIN, &pos), STRM_OK);
  EXPECT_EQ(s.GetSize(), 3995u);
  // The write ends at 4005, past the 4000 available, so the capacity doubles.
  ASSERT_EQ(s.Write("0123456789", 10, &n), STRM_OK);
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(s.GetCapacity(), 8000u);
  EXPECT_EQ(s.GetSize(), 4005u);

  // Doubling 8000 would give only 16000, so the capacity becomes the 20000 needed.
  ASSERT_EQ(s.Seek(20000, STRM_BEGIN, &pos), STRM_OK);
  EXPECT_EQ(s.GetSize(), 20000u);
  EXPECT_EQ(s.GetCapacity(), 20000u);
  EXPECT_EQ(s.Seek(-20001, STRM_CURRENT, &pos), STRM_INVALID);
  EXPECT_EQ(s.GetPosition(), 20000u);

  ASSERT_EQ(s.Seek(500, STRM_BEGIN, &pos), STRM_OK);
  // Shrinking below the position pulls it back from 500 to the new end.
  ASSERT_EQ(s.SetSize(100), STRM_OK);
  EXPECT_EQ(s.GetPosition(), 100u);
  EXPECT_EQ(s.GetCapacity(), 4000u);
  EXPECT_EQ(s.Write("", 0, &n), STRM_OK);
  ASSERT_EQ(s.SetSize(5000), STRM_OK);
  EXPECT_EQ(s.GetSize(), 5000u);

  // Only five of the ten bytes are compared below, because the others lay at 4000 and up, outside
  // the block kept by the shrink.
  ASSERT_EQ(s.Seek(3995, STRM_BEGIN, &pos), STRM_OK);
  char back[10];
  ASSERT_EQ(s.Read(back, 10, &n), STRM_OK);
  EXPECT_EQ(std::string(back, 5), "01234");  // survived the shrink below 4000
}

// Records the length of every read, to show the chunking of copies.
class CountingStrm : public CStrmMem {
 public:
  using CStrmMem::CStrmMem;
  uint32_t Read(void* buffer, uint32_t length, uint32_t* count) override {
    uint32_t status = CStrmMem::Read(buffer, length, count);
    // Stores the bytes delivered, not the length asked for.
    reads.push_back(*count);
    return status;
  }
  std::vector<uint32_t> reads;
};

// Accepts at most limit bytes in total.
class ShortStrm : public CStrmHeap {
 public:
  explicit ShortStrm(uint32_t limit) : m_limit(limit) {}
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* count) override {
    // take never exceeds what is left, so m_taken cannot pass m_limit and the subtraction cannot
    // wrap. A cut write still returns the heap's own status, so a caller must compare the count to
    // notice it.
    uint32_t take = std::min(length, m_limit - m_taken);
    m_taken += take;
    return CStrmHeap::Write(buffer, take, count);
  }

 private:
  uint32_t m_limit;
  uint32_t m_taken = 0;
};

TEST(StrmCopy, MovesSixteenKilobyteChunksAcrossStreams) {
  auto bytes = Pattern(40000);
  CountingStrm source(bytes.data(), 40000);
  CStrmHeap dest;
  uint32_t read = 0, written = 0;
  ASSERT_EQ(source.CopyTo(&dest, 40000, &read, &written), STRM_OK);
  // 2 * 16384 + 7232 = 40000, with no extra read to find the end.
  EXPECT_EQ(source.reads, (std::vector<uint32_t>{16384, 16384, 7232}));
  EXPECT_EQ(read, 40000u);
  EXPECT_EQ(written, 40000u);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(dest.GetBuffer(&data, &size), STRM_OK);
  EXPECT_EQ(std::vector<uint8_t>(data, data + size), bytes);
  EXPECT_EQ(source.CopyTo(nullptr, 1, &read, &written), STRM_INVALID);
}

TEST(StrmCopy, CopyAllFromTheStartAndShortDestinationsFail) {
  auto bytes = Pattern(50000);
  CStrmMem source(bytes.data(), 50000);
  uint32_t pos;
  // CopyStreamAll must rewind first, or the copy would be 123 bytes short.
  source.Seek(123, STRM_BEGIN, &pos);
  CStrmHeap dest;
  EXPECT_EQ(CopyStreamAll(&source, &dest), STRM_OK);
  EXPECT_EQ(dest.GetSize(), 50000u);
  EXPECT_EQ(GetStreamSize(&source), 50000u);
  ShortStrm small(20000);
  EXPECT_EQ(CopyStreamAll(&source, &small), STRM_IO_ERROR);
  EXPECT_EQ(CopyStreamAll(nullptr, &dest), STRM_IO_ERROR);
  EXPECT_EQ(GetStreamSize(nullptr), 0u);
}

using StrmFileTest = mvtest::TempDeviceRoot;

TEST_F(StrmFileTest, FileStreamReadsWritesAndSizes) {
  {
    CStrmFile f(L"\\Data\\s.bin", plat::CREATE_ALWAYS, plat::GENERIC_READ | plat::GENERIC_WRITE, 0, 0);
    EXPECT_FALSE(f.IsOpen());  // the folder is missing
  }
  // Creating this file also creates the folder that the open above lacked.
  MakeHostFile("Data/keep", "");
  auto f = std::make_unique<CStrmFile>(L"\\data\\S.BIN", plat::CREATE_ALWAYS,
                                       plat::GENERIC_READ | plat::GENERIC_WRITE, 0, 0);
  ASSERT_TRUE(f->IsOpen());
  EXPECT_NE(f->GetHandle(), nullptr);
  uint32_t n = 0, pos = 0;
  ASSERT_EQ(f->Write("abcdefghij", 10, &n), STRM_OK);
  EXPECT_EQ(GetStreamSize(f.get()), 10u);
  ASSERT_EQ(f->Seek(2, STRM_BEGIN, &pos), STRM_OK);
  ASSERT_EQ(f->SetSize(6), STRM_OK);
  ASSERT_EQ(f->Seek(0, STRM_CURRENT, &pos), STRM_OK);
  EXPECT_EQ(pos, 2u);
  ASSERT_EQ(f->Seek(5, STRM_BEGIN, &pos), STRM_OK);
  // The position 5 lies beyond the new size and is pulled back to 4; the 2 above lay within 6 and
  // stayed.
  ASSERT_EQ(f->SetSize(4), STRM_OK);
  ASSERT_EQ(f->Seek(0, STRM_CURRENT, &pos), STRM_OK);
  EXPECT_EQ(pos, 4u);
  char buf[8];
  // At its end a file stream returns STRM_OK with a count of 0, where CStrmMem returns STRM_END,
  // so a read loop has to check the count as well.
  EXPECT_EQ(f->Read(buf, 8, &n), STRM_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(f->Seek(-1, STRM_BEGIN, &pos), STRM_IO_ERROR);
  uint8_t* data;
  uint32_t size;
  EXPECT_EQ(f->GetBuffer(&data, &size), STRM_INVALID);
  EXPECT_TRUE(f->Flush());
  EXPECT_EQ(ReadHostFile("Data/S.BIN"), "abcd");
  EXPECT_EQ(OpenFileStream(L"\\DATA\\s.bin"), nullptr);  // held without sharing
  // Closes the unshared handle, without which the next open would fail too.
  f.reset();

  auto reader = OpenFileStream(L"\\DATA\\s.bin");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read(buf, 8, &n), STRM_OK);
  EXPECT_EQ(std::string(buf, n), "abcd");
  EXPECT_EQ(OpenFileStream(L"\\data\\none.bin"), nullptr);
}

}  // namespace

namespace {

TEST(StrmText, WritesTextInTheConvertersCodePage) {
  CConverterBase converter;
  converter.SetLocale(1033);
  CStrmHeap heap;
  ASSERT_TRUE(WriteStreamText(&heap, converter, L"Caf\u00e9"));
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(heap.GetBuffer(&data, &size), STRM_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "Caf\xE9");
  EXPECT_FALSE(WriteStreamText(nullptr, converter, L"x"));
  // Two of three bytes are accepted, and the short count must turn into false.
  ShortStrm shortStream(2);
  EXPECT_FALSE(WriteStreamText(&shortStream, converter, L"abc"));
}

}  // namespace
