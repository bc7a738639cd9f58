/*
 * Tests reading and appending zip archives that may sit behind other data in the same file. An
 * archive is located by where it ends, so one file can carry a prefix and several archives, and a
 * window picks an earlier one. Members are inflated into a memory stream and judged by result code
 * and content. Handles come from an open call and go back through the close call for reading or
 * for writing.
 */
#include "core/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/StrmHeap.h"
#include "core/io/StrmMem.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/zip_builder.h"

namespace {

// Host gives the path on the host machine, while names such as \a.pak reach the same files through
// the device paths used by the tested code.
class ZipArchive : public mvtest::TempDeviceRoot {
 protected:
  // Copies by size, so zero bytes in the data survive, and the stream's position plays no part.
  static std::string Content(CStrmHeap& stream) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetBuffer(&data, &size);
    return std::string(reinterpret_cast<const char*>(data), size);
  }
  // Inflates a member of the archive ending at the window (0: file end).
  int Unzip(const std::wstring& path, const std::string& member, std::string& out, uint64_t window = 0,
            uint32_t maxBytes = kUnzipNoLimit) {
    ZipHandle zip = ZipOpenRead(path, window);
    EXPECT_NE(zip, nullptr);
    CStrmHeap sink;
    const int result = UnzipMember(zip, member, &sink, maxBytes);
    ZipCloseRead(zip);
    // Set whatever the result was, so text from an earlier call never lingers in out.
    out = Content(sink);
    return result;
  }
};

}  // namespace

TEST_F(ZipArchive, TwoArchivesInOneFileOpenByWhereTheyEnd) {
  MakeHostFile("a.pak", "HEADER");
  mvtest::AppendZip(Host("a.pak"), {{"first.txt", "one"}});
  // The file size at this point is where the first archive ends; it serves as the window further
  // down.
  const uint64_t firstEnd = ReadHostFile("a.pak").size();
  mvtest::AppendZip(Host("a.pak"), {{"Second.TXT", "two"}});
  std::string out;
  EXPECT_EQ(Unzip(L"\\a.pak", "second.txt", out), kUnzipDone);  // letter case does not matter
  EXPECT_EQ(out, "two");
  // Without a window only the last archive is seen, so a member of the first one is missing.
  EXPECT_EQ(Unzip(L"\\a.pak", "first.txt", out), kUnzipMissing);
  EXPECT_EQ(Unzip(L"\\a.pak", "first.txt", out, firstEnd), kUnzipDone);
  EXPECT_EQ(out, "one");
  uint64_t before = 0;
  ASSERT_TRUE(ZipArchiveStart(L"\\a.pak", 0, before));
  EXPECT_EQ(before, firstEnd);
  ASSERT_TRUE(ZipArchiveStart(L"\\a.pak", firstEnd, before));
  // The first archive starts after the 6 bytes of HEADER.
  EXPECT_EQ(before, 6u);

  MakeHostFile("plain.txt", "no archive at all");
  EXPECT_EQ(ZipOpenRead(L"\\plain.txt"), nullptr);
  EXPECT_EQ(ZipOpenRead(L"\\missing.zip"), nullptr);
  EXPECT_FALSE(ZipArchiveStart(L"\\plain.txt", 0, before));
}

TEST_F(ZipArchive, MembersTooLargeOrCorruptFail) {
  const std::string big(200000, 'x');
  // A third value is the size the entry states, whatever its data is. The one for bad-crc is true;
  // its CRC is damaged further down.
  mvtest::AppendZip(Host("z.zip"), {
                                       {"big", big},
                                       {"lies-small", big, 100},          // gives more than it states
                                       {"lies-huge", "tiny", 5000000000},  // states more than 4 GB
                                       {"bad-crc", std::string(50, 'y'), 50},
                                   });
  std::string out;
  // The limit is inclusive: 200000 bytes pass a limit of 200000 and fail one of 199999. lies-small
  // states 100 bytes, below its limit of 150000, yet must fail because its data inflates to
  // 200000.
  const struct {
    const char* member;
    uint32_t maxBytes;
    int result;
  } cases[] = {
      {"big", 200000, kUnzipDone},
      {"big", 199999, kUnzipFailed},
      {"lies-small", 150000, kUnzipFailed},
      {"lies-huge", kUnzipNoLimit, kUnzipFailed},
      {"absent", kUnzipNoLimit, kUnzipMissing},
  };
  for (const auto& test : cases) EXPECT_EQ(Unzip(L"\\z.zip", test.member, out, 0, test.maxBytes), test.result) << test.member;

  // A member whose stored CRC does not match its data.
  std::string bytes = ReadHostFile("z.zip");
  const size_t local = bytes.rfind(std::string("PK\3\4"));  // the last member's local header
  ASSERT_NE(local, std::string::npos);
  // In the zip format the CRC lies 14 bytes into a local header and 16 bytes into a central
  // directory entry. Both copies get the same change, so they do not start to disagree with each
  // other because of it.
  bytes[local + 14] ^= 0x55;  // its CRC
  const size_t central = bytes.rfind(std::string("PK\1\2"));
  bytes[central + 16] ^= 0x55;
  MakeHostFile("z.zip", bytes);
  EXPECT_EQ(Unzip(L"\\z.zip", "bad-crc", out), kUnzipFailed);
}

TEST_F(ZipArchive, MissingMemberLeavesTheSinkAndFoundOnesRewindIt) {
  mvtest::AppendZip(Host("m.zip"), {{"dir/pic.jpg", "JPEG"}});
  ZipHandle zip = ZipOpenRead(L"\\m.zip");
  ASSERT_NE(zip, nullptr);
  CStrmHeap sink;
  uint32_t count = 0;
  // Puts the position at 4, so that a rewind would show even if the content stayed the same.
  sink.Write("keep", 4, &count);
  EXPECT_EQ(UnzipMember(zip, "nothing", &sink), kUnzipMissing);
  EXPECT_EQ(Content(sink), "keep");
  EXPECT_EQ(sink.GetPosition(), 4u);
  sink.SetSize(0);
  // The member is stored as dir/pic.jpg; either separator finds it, with or without a leading one.
  for (const wchar_t* name : {L"dir/pic.jpg", L"/dir/pic.jpg", L"\\dir\\pic.jpg", L"dir\\pic.jpg"}) {
    sink.SetSize(0);
    EXPECT_EQ(UnzipMemberAnySeparator(zip, name, &sink), kUnzipDone) << name;
    // A found member leaves the sink at its start, ready to be read.
    EXPECT_EQ(sink.GetPosition(), 0u);
    EXPECT_EQ(Content(sink), "JPEG");
  }
  // The folder belongs to the name, so the bare file name does not match.
  EXPECT_EQ(UnzipMemberAnySeparator(zip, L"pic.jpg", &sink), kUnzipMissing);
  ZipCloseRead(zip);
}

TEST_F(ZipArchive, StreamsAddedAsMembersReadBack) {
  MakeHostFile("out.zip", "PREFIX");
  ZipHandle zip = ZipOpenAppend(L"\\out.zip");
  ASSERT_NE(zip, nullptr);
  const std::string text(100000, 'q');
  CStrmMem full(text.data(), uint32_t(text.size()));
  CStrmMem empty;
  full.Seek(500, STRM_BEGIN, nullptr);  // the whole source goes in, wherever it stands
  EXPECT_EQ(ZipAddStream(zip, "POINTS.CUP", &full), kZipAdded);
  EXPECT_EQ(ZipAddStream(zip, "empty", &empty), kZipAdded);
  // The leading separator is dropped and the other one turned, as the read of PICS/a.jpg below
  // shows.
  EXPECT_EQ(ZipAddStreamPath(zip, L"\\PICS\\a.jpg", &empty), kZipAdded);
  // Has to come before the reads, because a zip's directory is written at its end when the archive
  // is closed.
  ASSERT_TRUE(ZipCloseWrite(zip));
  EXPECT_EQ(ReadHostFile("out.zip").substr(0, 6), "PREFIX");
  std::string out;
  EXPECT_EQ(Unzip(L"\\out.zip", "POINTS.CUP", out), kUnzipDone);
  EXPECT_EQ(out, text);
  EXPECT_EQ(Unzip(L"\\out.zip", "empty", out), kUnzipDone);
  EXPECT_EQ(out, "");
  EXPECT_EQ(Unzip(L"\\out.zip", "PICS/a.jpg", out), kUnzipDone);
  uint64_t before = 0;
  ASSERT_TRUE(ZipArchiveStart(L"\\out.zip", 0, before));
  // The new archive starts after the 6 bytes of PREFIX, which the append left in place.
  EXPECT_EQ(before, 6u);
  EXPECT_EQ(ZipOpenAppend(L"\\no\\such\\file.zip"), nullptr);
}
