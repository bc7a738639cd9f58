/*
 * Checks the archive that keeps program state in a file, down to its exact bytes, and the stream
 * that opens a second file beside the main one. Write calls on the archive queue records in
 * memory; Save, or the destructor, puts them in the file behind a version header. A reading
 * archive checks that header on opening and hands the fields back in sequence. The files carry no
 * type marks, so reads must repeat the order of the writes. The interval source and the tick
 * offset are global and are reset after use.
 */
#include "core/io/StateArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/io/CompanionFileStream.h"
#include "platform/os/thread/sync.h"
#include "tests/support/temp_device_root.h"

namespace {

// A character count of 8, then "9.45.001" as UTF-16 with the low byte first: 4 + 16 = 20 bytes.
// The literal is split so that a digit after \0 is not taken into an octal escape, and the length
// is given because the text contains zero bytes.
const std::string kHeader("\x08\0\0\0" "9\0.\0" "4\0" "5\0.\0" "0\0" "0\0" "1\0", 20);

std::string Le32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// The count is in characters, not bytes: "9.45" gives 4 followed by 8 bytes. Adding a zero byte to
// each character is enough for ASCII versions.
std::string Utf16Header(const std::string& version) {
  std::string out = Le32(static_cast<int32_t>(version.size()));
  for (char c : version) out += std::string{c, '\0'};
  return out;
}

uint32_t g_interval = 60000;
// The archive asks for the interval through this function, so a test can change g_interval while
// an archive is open.
uint32_t Interval() { return g_interval; }

class StateArchiveTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    CStateArchive::SetIntervalSource(nullptr);
    std::filesystem::create_directories(Host("Rcv"));
  }
  void TearDown() override {
    CStateArchive::SetIntervalSource(nullptr);
    TempDeviceRoot::TearDown();
  }
  // The host directory is created as "Rcv" but addressed as "rcv", so finding the file relies on
  // names being matched without regard to case.
  static constexpr const wchar_t* kPath = L"\\rcv\\mqv_task.rcv";
  std::string File() const { return ReadHostFile("Rcv/mqv_task.rcv"); }
};

TEST_F(StateArchiveTest, WritesTheGoldenBytesOfTheHeaderAndFields) {
  {
    CStateArchive archive(kPath);
    archive.Open(CStateArchive::kWrite);
    ASSERT_EQ(archive.Save(true, false), 1);
    EXPECT_EQ(File(), kHeader);
    EXPECT_TRUE(archive.WriteInt(1));
    EXPECT_TRUE(archive.WriteString(L"ab"));
    ASSERT_EQ(archive.Save(true, false), 1);
  }
  // The string is stored as its character count 2 and four bytes of text, with no terminator. This
  // check runs after the destructor, so it also covers what the destructor leaves in the file.
  EXPECT_EQ(File(), kHeader + std::string("\x01\0\0\0\x02\0\0\0a\0b\0", 12));
}

TEST_F(StateArchiveTest, TypedValuesReadBackInTheirWrittenOrder) {
  const int64_t stamp = -1234567890123ll;
  const uint8_t blob[5] = {1, 2, 3, 4, 5};
  {
    CStateArchive out(kPath);
    out.Open(CStateArchive::kWrite);
    out.WriteInt(-7);
    out.WriteByte(200);
    out.WriteDouble(47.123456789);
    out.WriteFloat(-0.5f);
    out.WriteInt64(&stamp);
    // The last character lies beyond 16 bits and takes a surrogate pair in UTF-16, so the stored
    // count and the conversion must both allow for two units.
    out.WriteString(L"Z\u00fcrich \U0001F6E9");
    out.WriteString(L"");
    out.WriteBlob(blob, 5);
    ASSERT_EQ(out.Save(true, false), 1);
  }
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  int32_t i = 0;
  uint8_t b = 0;
  double d = 0;
  float f = 0;
  int64_t t = 0;
  std::wstring s, empty = L"kept";
  uint8_t back[5] = {};
  // The && chain fixes the order of the reads and stops at the first failure.
  EXPECT_TRUE(in.ReadInt(i) && in.ReadByte(b) && in.ReadDouble(d) && in.ReadFloat(f) && in.ReadInt64(t) &&
              in.ReadString(s) && in.ReadString(empty) && in.ReadBlob(back, 5));
  EXPECT_EQ(i, -7);
  EXPECT_EQ(b, 200);
  EXPECT_EQ(d, 47.123456789);
  EXPECT_EQ(f, -0.5f);
  EXPECT_EQ(t, stamp);
  EXPECT_EQ(s, L"Z\u00fcrich \U0001F6E9");
  // Reading an empty string succeeds but leaves the target alone, so a caller that needs "" must
  // clear the variable first.
  EXPECT_EQ(empty, L"kept");
  EXPECT_EQ(memcmp(back, blob, 5), 0);
  EXPECT_EQ(in.GetRemaining(), 0u);
  // A read at the end of the data fails and keeps the old value.
  EXPECT_FALSE(in.ReadByte(b));
  EXPECT_EQ(b, 200);
}

TEST_F(StateArchiveTest, AcceptsOnlyTheSameMajorMinorVersion) {
  // The first two version parts must match exactly; the third may differ or be absent. "9.5" does
  // not count as "9.45", and a character count larger than the file is refused.
  struct {
    std::string header;
    bool ok;
  } cases[] = {
      {Utf16Header("9.45.001"), true}, {Utf16Header("9.45.002"), true}, {Utf16Header("9.45.100"), true},
      {Utf16Header("9.45"), true},     {Utf16Header("9.46.001"), false}, {Utf16Header("9.5.001"), false},
      {Utf16Header("10.45.001"), false}, {Utf16Header(""), false},       {"", false},
      {Le32(100) + "9\0", false},
  };
  for (const auto& c : cases) {
    // With the empty header, the 42 itself is taken as the character count, and no characters
    // follow it.
    MakeHostFile("Rcv/mqv_task.rcv", c.header + Le32(42));
    CStateArchive in(kPath);
    in.Open(CStateArchive::kRead);
    int32_t v = 0;
    EXPECT_EQ(in.ReadInt(v), c.ok) << c.header.size();
    EXPECT_EQ(in.IsOk(), c.ok);
  }
  CStateArchive missing(L"\\rcv\\none.rcv");
  missing.Open(CStateArchive::kRead);
  EXPECT_FALSE(missing.IsOk());
}

TEST_F(StateArchiveTest, TruncatedFilesReadAsNotOkAndLeaveValuesAlone) {
  std::string full = kHeader + Le32(5) + Le32(2) + std::string("x\0y\0", 4) + Le32(3) + "abc" + Le32(9);
  // The complete file has 43 bytes, so each cut from 0 to 42 leaves at least the last integer
  // incomplete.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    MakeHostFile("Rcv/mqv_task.rcv", full.substr(0, cut));
    CStateArchive in(kPath);
    in.Open(CStateArchive::kRead);
    int32_t a = -1, z = -1;
    std::wstring s = L"old";
    uint8_t blob[3] = {0, 0, 0};
    bool all = in.ReadInt(a) && in.ReadString(s) && in.ReadBlob(blob, 3) && in.ReadInt(z);
    EXPECT_FALSE(all) << cut;
    EXPECT_FALSE(in.IsOk()) << cut;
    // A field is either read whole or left at its old value; a partly read value must never show.
    EXPECT_TRUE(a == -1 || a == 5) << cut;
    EXPECT_TRUE(s == L"old" || s == L"xy") << cut;
    EXPECT_EQ(z, -1) << cut;
  }
  MakeHostFile("Rcv/mqv_task.rcv", kHeader + std::string("\x01\0", 2));
  CStateArchive shortInt(kPath);
  shortInt.Open(CStateArchive::kRead);
  int32_t v = 77;
  EXPECT_FALSE(shortInt.ReadInt(v));
  EXPECT_EQ(v, 77);
}

TEST_F(StateArchiveTest, CorruptCountsStopTheStreamWithoutAllocating) {
  // Only four bytes follow the count, so 1000 is already too large. The lowest int is written as a
  // subtraction because 2147483648 does not fit an int.
  for (int32_t count : {0x7FFFFFFF, 1000, -1, -2147483647 - 1}) {
    MakeHostFile("Rcv/mqv_task.rcv", kHeader + Le32(count) + "abcd");
    CStateArchive in(kPath);
    in.Open(CStateArchive::kRead);
    std::wstring s = L"old";
    EXPECT_FALSE(in.ReadString(s)) << count;
    EXPECT_EQ(s, L"old");
    // A fresh archive is needed, since the failed string read has stopped the first one.
    CStateArchive blobs(kPath);
    blobs.Open(CStateArchive::kRead);
    uint8_t buffer[4] = {};
    EXPECT_FALSE(blobs.ReadBlob(buffer, 4)) << count;
    int32_t next = 0;
    // After a bad count the position of the next field is unknown, so later reads fail even though
    // bytes remain.
    EXPECT_FALSE(blobs.ReadInt(next));
  }
}

TEST_F(StateArchiveTest, BlobsAreCutToTheBufferAndTheNextFieldStillReads) {
  const uint8_t ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  {
    CStateArchive out(kPath);
    out.Open(CStateArchive::kWrite);
    out.WriteBlob(ten, 10);
    out.WriteInt(99);
    out.WriteBlob(ten, 2);
    out.WriteInt(98);
  }
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  uint8_t four[4] = {};
  int32_t next = 0;
  // The stored length is 10: four bytes are copied and the other six skipped, so the following
  // integer still reads as 99.
  ASSERT_TRUE(in.ReadBlob(four, 4));
  EXPECT_EQ(memcmp(four, ten, 4), 0);
  ASSERT_TRUE(in.ReadInt(next));
  EXPECT_EQ(next, 99);
  uint8_t wide[6] = {9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(in.ReadBlob(wide, 6));
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(wide[1], 1);
  // Only the two stored bytes are copied; the rest of a larger buffer keeps its content.
  EXPECT_EQ(wide[2], 9);
  ASSERT_TRUE(in.ReadInt(next));
  EXPECT_EQ(next, 98);
}

TEST_F(StateArchiveTest, UnforcedSavesAreThrottledByTheRecoveryInterval) {
  CStateArchive::SetIntervalSource(&Interval);
  g_interval = 60000;
  CStateArchive archive(kPath);
  archive.Open(CStateArchive::kWrite);
  archive.WriteInt(1);
  ASSERT_EQ(archive.Save(true, false), 1);
  const std::string first = File();
  archive.WriteInt(2);
  // A throttled save also returns 1, so that result does not prove that the file was written. The
  // record stays queued and reaches the file with the next save that passes.
  EXPECT_EQ(archive.Save(false, false), 1);
  EXPECT_EQ(File(), first);
  g_interval = 0;
  EXPECT_EQ(archive.Save(false, false), 1);
  EXPECT_EQ(File(), first + Le32(2));
  // Without an interval source, unforced saves are not held back.
  CStateArchive::SetIntervalSource(nullptr);
  archive.WriteInt(3);
  EXPECT_EQ(archive.Save(false, false), 1);
  EXPECT_EQ(File(), first + Le32(2) + Le32(3));
}

TEST_F(StateArchiveTest, TheIntervalHoldsAcrossTheTickWrap) {
  CStateArchive::SetIntervalSource(&Interval);
  g_interval = 60000;
  const uint32_t base = plat::GetTickCount();
  // Puts the 32-bit tick counter about 5 seconds before its wrap. Thirty seconds later it reads
  // about 25000, and only an unsigned difference still gives 30000 ms, which is below the
  // interval.
  plat::SetTickOffset(0xFFFFFFFFu - 5000 - base);
  CStateArchive archive(kPath);
  archive.Open(CStateArchive::kWrite);
  ASSERT_EQ(archive.Save(true, false), 1);
  const std::string first = File();
  archive.WriteInt(1);
  plat::SetTickOffset(0xFFFFFFFFu - 5000 - base + 30000);  // 30 s later, past the wrap
  EXPECT_EQ(archive.Save(false, false), 1);
  EXPECT_EQ(File(), first);
  plat::SetTickOffset(0xFFFFFFFFu - 5000 - base + 70000);
  EXPECT_EQ(archive.Save(false, false), 1);
  EXPECT_EQ(File(), first + Le32(1));
  plat::SetTickOffset(0);
}

TEST_F(StateArchiveTest, AppendModeAddsChunksWithoutASecondHeader) {
  CStateArchive archive(kPath);
  archive.Open(CStateArchive::kWrite);
  archive.WriteInt(1);
  ASSERT_EQ(archive.Save(true, false), 1);
  // Drops the record already saved; otherwise the appending save would write the 1 again.
  archive.Rewind();
  archive.WriteInt(2);
  ASSERT_EQ(archive.Save(true, true), 1);
  EXPECT_TRUE(archive.GetAppend());
  archive.WriteInt(3);
  // Only the 3 is added, so an appending save must have emptied the queue of the 2 it wrote
  // before.
  ASSERT_EQ(archive.Save(true, true), 1);
  EXPECT_EQ(File(), kHeader + Le32(1) + Le32(2) + Le32(3));

  CStateArchive fresh(L"\\rcv\\mqv_histbuf.rcv");
  fresh.Open(CStateArchive::kWrite);
  EXPECT_EQ(fresh.Save(true, true), 0);  // appending needs an existing file
  EXPECT_FALSE(std::filesystem::exists(Host("Rcv/mqv_histbuf.rcv")));
  // Save does nothing in read mode, so the destructor will not create the file after all.
  fresh.Open(CStateArchive::kRead);
}

TEST_F(StateArchiveTest, FailedSavesKeepTheRecordsAndTheOldFile) {
  CStateArchive nowhere(L"\\missing\\mqv_wind.rcv");
  nowhere.Open(CStateArchive::kWrite);
  nowhere.WriteInt(5);
  EXPECT_EQ(nowhere.Save(true, false), 0);
  std::filesystem::create_directories(Host("missing"));
  // The same archive saves the 5 without another WriteInt, because the failed attempt kept it
  // queued.
  EXPECT_EQ(nowhere.Save(true, false), 1);
  EXPECT_EQ(ReadHostFile("missing/mqv_wind.rcv"), kHeader + Le32(5));

  CStateArchive reader(kPath);
  reader.Open(CStateArchive::kRead);
  EXPECT_EQ(reader.Save(true, false), 0);
  CStateArchive noPath(L"");
  noPath.Open(CStateArchive::kWrite);
  EXPECT_EQ(noPath.Save(true, false), 0);

  MakeHostFile("Rcv/mqv_task.rcv", "previous state");
  {
    CStateArchive archive(kPath);
    archive.Open(CStateArchive::kWrite);
    archive.WriteInt(4);
  }  // the destructor's forced save replaces the whole file
  EXPECT_EQ(File(), kHeader + Le32(4));
  // Exactly one entry in the directory means that saving leaves no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("Rcv")), {}), 1);
}

TEST_F(StateArchiveTest, CompanionStreamOpensBothFilesWriteThrough) {
  // Longer than the text written later, so the exact comparison with "mirror" shows that the old
  // content was cut off.
  MakeHostFile("Rcv/companion.igc", "old companion");
  {
    CCompanionFileStream stream(L"\\rcv\\main.igc", plat::OPEN_ALWAYS, L"\\rcv\\companion.igc");
    ASSERT_TRUE(stream.IsOpen());
    ASSERT_NE(stream.GetCompanion(), nullptr);
    ASSERT_TRUE(stream.GetCompanion()->IsOpen());
    uint32_t n = 0;
    EXPECT_EQ(stream.Write("main", 4, &n), STRM_OK);
    // Writing to the stream does not copy into the companion; the caller writes to each of them.
    EXPECT_EQ(stream.GetCompanion()->Write("mirror", 6, &n), STRM_OK);
  }
  EXPECT_EQ(ReadHostFile("Rcv/main.igc"), "main");
  EXPECT_EQ(ReadHostFile("Rcv/companion.igc"), "mirror");
  CCompanionFileStream none(L"\\rcv\\absent.igc", plat::OPEN_EXISTING);
  EXPECT_FALSE(none.IsOpen());
  EXPECT_EQ(none.GetCompanion(), nullptr);
}

}  // namespace
