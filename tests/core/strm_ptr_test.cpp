/*
 * Checks the views that CreateStrmPtr lays over memory, heap and file streams. MovePtr moves by
 * bytes and MoveRecordPtr by records, with STRM_BEGIN counted from the base offset, and both
 * return null when the requested bytes are not there. In the cache tests the records carry their
 * own index, so RecordAt tells which one a pointer reached, while SpyFileStrm lists where the
 * loads began.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/io/StrmFile.h"
#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "core/io/StrmPtr.h"
#include "tests/support/temp_device_root.h"

namespace {

// 50 records at 4 to a window leave the last window half full, and a 12-byte header is no multiple
// of the record size, so a base left out of a calculation would show.
constexpr uint32_t kRecord = 8;
constexpr uint32_t kPerWindow = 4;
constexpr uint32_t kBase = 12;
constexpr uint32_t kRecords = 50;

// A header of kBase bytes, then records holding their own index twice.
std::string RecordFile() {
  std::string bytes(kBase, 'H');
  for (uint32_t i = 0; i < kRecords; ++i) {
    uint32_t v[2] = {i, i};
    bytes.append(reinterpret_cast<const char*>(v), sizeof v);
  }
  return bytes;
}

// Copies the bytes out because the pointer need not be aligned for uint32_t; equal halves show
// that both come from the same record.
uint32_t RecordAt(const uint8_t* p) {
  uint32_t v[2];
  memcpy(v, p, sizeof v);
  EXPECT_EQ(v[0], v[1]);
  return v[0];
}

// A file stream that records where each window load starts.
class SpyFileStrm : public CStrmFile {
 public:
  using CStrmFile::CStrmFile;
  // Only seeks from the beginning are listed, so relative moves do not blur the list of loads.
  uint32_t Seek(int32_t offset, int origin, uint32_t* pos) override {
    if (origin == STRM_BEGIN) seeks.push_back(offset);
    return CStrmFile::Seek(offset, origin, pos);
  }
  std::vector<int32_t> seeks;
};

TEST(StrmPtrMap, ChecksEveryPointerAgainstTheData) {
  const char data[] = "0123456789ABCDEFGHIJ";
  CStrmMem mem(data, 20);
  auto view = CreateStrmPtr(L"bytes", &mem, 1, 16, 0);
  ASSERT_NE(view, nullptr);
  // Only 5 bytes remain, so asking for 10 gives null, but the position still moves to 15.
  EXPECT_EQ(view->MovePtr(STRM_END_POS, -5, 10), nullptr);
  EXPECT_EQ(view->GetPos(), 15);
  const uint8_t* p = view->MovePtr(STRM_END_POS, -5, 5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, 'F');
  EXPECT_EQ(view->MovePtr(STRM_CURRENT, 1, 0)[0], 'G');
  EXPECT_EQ(view->MovePtr(STRM_BEGIN, -1, 0), nullptr);
  // Offset 20 is the end of the data, with no byte to point at, so even a minimum of 0 gives null.
  EXPECT_EQ(view->MovePtr(STRM_BEGIN, 20, 0), nullptr);
  EXPECT_EQ(view->MovePtr(9, 0, 0), nullptr);  // an unknown origin keeps the position

  // Behind a base of 4 the 20 bytes hold four records, at offsets 4, 8, 12 and 16.
  auto records = CreateStrmPtr(L"records", &mem, 4, 2, 4);
  EXPECT_EQ(records->MoveRecordPtr(STRM_BEGIN, 0, 1)[0], '4');
  EXPECT_EQ(records->MoveRecordPtr(STRM_CURRENT, 2, 1)[0], 'C');
  EXPECT_EQ(records->MoveRecordPtr(STRM_CURRENT, 1, 1)[0], 'G');
  EXPECT_EQ(records->MoveRecordPtr(STRM_CURRENT, 1, 1), nullptr);
  EXPECT_EQ(records->MoveRecordPtr(STRM_BEGIN, -1, 1), nullptr);
}

TEST(StrmPtrFactory, RefusesBadArgumentsAndPicksTheViewKind) {
  CStrmHeap heap;
  EXPECT_EQ(CreateStrmPtr(L"x", nullptr, 4, 4, 0), nullptr);
  EXPECT_EQ(CreateStrmPtr(L"x", &heap, 0, 4, 0), nullptr);
  EXPECT_EQ(CreateStrmPtr(L"x", &heap, 4, -1, 0), nullptr);
  uint32_t n;
  // The write leaves the heap's own position at 8; the view still finds offset 4, counted from its
  // base.
  heap.Write("abcdefgh", 8, &n);
  auto view = CreateStrmPtr(L"heap", &heap, 4, 4, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetName(), L"heap");
  EXPECT_EQ(view->MovePtr(STRM_BEGIN, 4, 0)[0], 'e');
}

class StrmPtrCacheTest : public mvtest::TempDeviceRoot {
 protected:
  // The base fixture goes first, since MakeHostFile needs its device root.
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("records.bin", RecordFile());
    stream = std::make_unique<SpyFileStrm>(L"\\records.bin", plat::OPEN_EXISTING, plat::GENERIC_READ,
                                           plat::FILE_SHARE_READ, 0);
    ASSERT_TRUE(stream->IsOpen());
    view = CreateStrmPtr(L"records", stream.get(), kRecord, kPerWindow, kBase);
    ASSERT_NE(view, nullptr);
  }
  // Declared before view so that it is destroyed after it: the view was created from a raw pointer
  // to this stream.
  std::unique_ptr<SpyFileStrm> stream;
  std::unique_ptr<CStrmPtr> view;
};

TEST_F(StrmPtrCacheTest, ForwardWalkReadsEachWindowOnce) {
  for (uint32_t i = 0; i < kRecords; ++i) {
    const uint8_t* p = view->MoveRecordPtr(i == 0 ? STRM_BEGIN : STRM_CURRENT, i == 0 ? 0 : 1, 1);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(RecordAt(p), i);
  }
  EXPECT_EQ(view->MoveRecordPtr(STRM_CURRENT, 1, 1), nullptr);
  std::vector<int32_t> windowStarts;
  for (int32_t s : stream->seeks)
    if (s != 0) windowStarts.push_back(s);
  // Rounded up, 50 records need 13 windows, starting at 12, 44, 76 and so on to 396; loading one
  // twice would add an entry.
  ASSERT_EQ(windowStarts.size(), (kRecords + kPerWindow - 1) / kPerWindow);
  for (size_t w = 0; w < windowStarts.size(); ++w) EXPECT_EQ(windowStarts[w], int32_t(kBase + w * kPerWindow * kRecord));
}

TEST_F(StrmPtrCacheTest, BackwardWalkLoadsWindowsEndingAtTheRecord) {
  ASSERT_NE(view->MoveRecordPtr(STRM_BEGIN, kRecords - 1, 1), nullptr);
  stream->seeks.clear();
  for (int i = kRecords - 2; i >= 0; --i) {
    const uint8_t* p = view->MoveRecordPtr(STRM_CURRENT, -1, 1);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(RecordAt(p), uint32_t(i));
  }
  ASSERT_FALSE(stream->seeks.empty());
  // The first backward load ends just after record kRecords-2.
  EXPECT_EQ(stream->seeks[0], int32_t(kBase + (kRecords - 1) * kRecord - kPerWindow * kRecord));
  // Going back, windows end at records 48, 44 and so on to 4, and then at 0. That last one would
  // start at 12 + 8 - 32 = -12, so its start is held at the base. This makes 13 loads, just the
  // bound checked next.
  EXPECT_EQ(stream->seeks.back(), int32_t(kBase));
  EXPECT_LE(stream->seeks.size(), kRecords / kPerWindow + 1);
  EXPECT_EQ(view->MovePtr(STRM_BEGIN, -1, 0), nullptr);
  EXPECT_EQ(view->GetPos(), kBase - 1);
}

TEST_F(StrmPtrCacheTest, LongRequestsAndShortMinimumsStillCoverTheRecord) {
  // Six records exceed the window of four, yet they must lie in one unbroken block.
  const uint8_t* p = view->MovePtr(STRM_BEGIN, 40 * kRecord, 6 * kRecord);
  ASSERT_NE(p, nullptr);
  for (uint32_t r = 0; r < 6; ++r) EXPECT_EQ(RecordAt(p + r * kRecord), 40 + r);
  p = view->MovePtr(STRM_BEGIN, 3 * kRecord, 1);  // below the record size
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(RecordAt(p), 3u);
  // Records 45 to 49 are only five, so a request for six gives null.
  EXPECT_EQ(view->MovePtr(STRM_BEGIN, 45 * kRecord, 6 * kRecord), nullptr);
}

TEST_F(StrmPtrCacheTest, ThreadsReadOneFileEachWithItsOwnCursor) {
  constexpr int kThreads = 4;
  std::atomic<int> errors{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread walks a different stride; its position must be its own.
      for (int round = 0; round < 20; ++round) {
        for (uint32_t i = t; i < kRecords; i += t + 1) {
          // The pointer must stay good while other threads move through the same view.
          const uint8_t* p = view->MoveRecordPtr(STRM_BEGIN, int32_t(i), 1);
          if (!p || RecordAt(p) != i || view->GetPos() != int64_t(kBase + i * kRecord)) ++errors;
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(errors.load(), 0);
  ASSERT_NE(view->MoveRecordPtr(STRM_BEGIN, 7, 1), nullptr);
  EXPECT_EQ(view->GetPos(), kBase + 7 * kRecord);
}

}  // namespace
