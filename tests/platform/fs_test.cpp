/*
 * Runs the file layer against a temporary folder on the host that stands in for the device's root.
 * Test bodies put files there by host path, call the plat functions with backslash paths, often in
 * another letter case, and then look at the host side, so both the returned code and the effect on
 * disk are checked. Single file and folder calls come first, then whole-file saves with their temp
 * files and locks, then the File and MappedFile objects, and last the refusal of what is not a
 * regular file.
 */
#include "platform/os/fs/fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/fs/file.h"
#include "platform/os/fs/mapped_file.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace {

using FsTest = mvtest::TempDeviceRoot;

// Sorted because the order in which a folder lists its entries is not fixed. The comparison is by
// character code, so capitals come first: "Jov.DLL" stands before "brixa.dll".
std::vector<std::wstring> Names(const std::vector<plat::FindData>& found) {
  std::vector<std::wstring> names;
  for (const auto& f : found) names.push_back(f.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FsTest, AttributesTellFilesFoldersAndTheStorageCard) {
  MakeHostFile("Data/a.txt", "abc");
  std::filesystem::create_directories(Host("SDMMC"));
  // Both the folder and the file are spelled in another case than on disk, so the lookup must
  // ignore case at each level of the path.
  EXPECT_EQ(plat::GetFileAttributes(L"\\data\\A.TXT"), plat::FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(plat::GetFileAttributes(L"\\Data"), plat::FILE_ATTRIBUTE_DIRECTORY);
  // The card's folder carries one flag more than an ordinary folder such as \Data; that flag is
  // how a caller tells it is removable storage.
  EXPECT_EQ(plat::GetFileAttributes(L"\\sdmmc"), plat::FILE_ATTRIBUTE_DIRECTORY | plat::FILE_ATTRIBUTE_TEMPORARY);
  EXPECT_EQ(plat::GetFileAttributes(L"\\Data\\missing"), plat::INVALID_FILE_ATTRIBUTES);
  // Climbing above the device's root gives the same answer as a missing file, even where the host
  // has such a folder.
  EXPECT_EQ(plat::GetFileAttributes(L"\\..\\etc"), plat::INVALID_FILE_ATTRIBUTES);
}

TEST_F(FsTest, FoldersAreCreatedOneLevelAndRemovedWhenEmpty) {
  // Only the last level is made, so a missing parent is an error and a caller must create folders
  // from the top down.
  EXPECT_EQ(plat::CreateDirectory(L"\\a\\b"), plat::kFsNotFound);
  EXPECT_EQ(plat::CreateDirectory(L"\\a"), plat::kFsOk);
  // Differs from the existing folder in case only, so it counts as the same folder and no second
  // one appears beside it.
  EXPECT_EQ(plat::CreateDirectory(L"\\A"), plat::kFsExists);
  EXPECT_EQ(plat::CreateDirectory(L"\\a\\b"), plat::kFsOk);
  EXPECT_EQ(plat::RemoveDirectory(L"\\a"), plat::kFsNotEmpty);
  EXPECT_EQ(plat::RemoveDirectory(L"\\A\\B"), plat::kFsOk);
  EXPECT_EQ(plat::RemoveDirectory(L"\\a"), plat::kFsOk);
  // The root itself can't be removed, and the answer is a denial whether or not it is empty.
  EXPECT_EQ(plat::RemoveDirectory(L"\\"), plat::kFsDenied);
  EXPECT_FALSE(std::filesystem::exists(Host("a")));
}

TEST_F(FsTest, MoveCopyAndDeleteWorkThroughHandheldNames) {
  MakeHostFile("In/One.txt", "first");
  MakeHostFile("In/two.txt", "second");
  // A plain move never overwrites: the target exists, so both files stay, and the source is still
  // there for the successful move below.
  EXPECT_EQ(plat::MoveFile(L"\\in\\one.txt", L"\\IN\\two.txt"), plat::kFsExists);
  EXPECT_EQ(plat::MoveFile(L"\\in\\missing", L"\\in\\x"), plat::kFsNotFound);
  EXPECT_EQ(plat::MoveFile(L"\\in\\one.txt", L"\\in\\three.txt"), plat::kFsOk);
  EXPECT_EQ(ReadHostFile("In/three.txt"), "first");
  // Source and target are the same file here. It must not be taken for an occupied target, or a
  // name's case could never be changed.
  EXPECT_EQ(plat::MoveFile(L"\\in\\three.txt", L"\\in\\THREE.TXT"), plat::kFsOk);
  EXPECT_TRUE(std::filesystem::exists(Host("In/THREE.TXT")));

  // The last argument asks for failure when the target exists; with false the target is
  // overwritten.
  EXPECT_EQ(plat::CopyFile(L"\\in\\two.txt", L"\\in\\three.txt", true), plat::kFsExists);
  EXPECT_EQ(plat::CopyFile(L"\\in\\two.txt", L"\\in\\three.txt", false), plat::kFsOk);
  // The overwritten file keeps the spelling it had on disk, although the copy named it in small
  // letters.
  EXPECT_EQ(ReadHostFile("In/THREE.TXT"), "second");
  // A copy takes over the source's modification time instead of the time of copying.
  EXPECT_EQ(std::filesystem::last_write_time(Host("In/THREE.TXT")),
            std::filesystem::last_write_time(Host("In/two.txt")));

  EXPECT_EQ(plat::DeleteFile(L"\\in\\TWO.TXT"), plat::kFsOk);
  EXPECT_EQ(plat::DeleteFile(L"\\in\\two.txt"), plat::kFsNotFound);
  EXPECT_EQ(plat::DeleteFile(L"\\in"), plat::kFsDenied);
  // The source exists, so the code can only be about the target, which lies outside the root.
  EXPECT_EQ(plat::MoveFile(L"\\in\\three.txt", L"\\..\\escaped"), plat::kFsOutsideRoot);
}

TEST_F(FsTest, ReplaceByMoveTakesTheFinishedFilesPlace) {
  MakeHostFile("Out/new.tmp", "new");
  MakeHostFile("Out/old.dat", "old");
  std::filesystem::create_directories(Host("Out/folder"));
  // A folder is refused on either side. The refusal must leave new.tmp in place, since the
  // successful replacement below still needs it.
  EXPECT_EQ(plat::ReplaceFileByMove(L"\\out\\new.tmp", L"\\out\\folder"), plat::kFsDenied);
  EXPECT_EQ(plat::ReplaceFileByMove(L"\\out\\folder", L"\\out\\x"), plat::kFsDenied);
  // With no source there is nothing to put in place, so the old target must survive untouched.
  EXPECT_EQ(plat::ReplaceFileByMove(L"\\out\\missing", L"\\out\\old.dat"), plat::kFsNotFound);
  EXPECT_EQ(ReadHostFile("Out/old.dat"), "old");
  // The target in capitals has to resolve to the existing old.dat; a rename to the literal name
  // would leave two files on a host that tells case apart.
  EXPECT_EQ(plat::ReplaceFileByMove(L"\\out\\new.tmp", L"\\out\\OLD.DAT"), plat::kFsOk);
  EXPECT_EQ(ReadHostFile("Out/old.dat"), "new");
  EXPECT_FALSE(std::filesystem::exists(Host("Out/new.tmp")));
  // The target need not exist: then the call acts as a simple move.
  MakeHostFile("Out/second", "2");
  EXPECT_EQ(plat::ReplaceFileByMove(L"\\out\\second", L"\\out\\fresh"), plat::kFsOk);
  EXPECT_EQ(ReadHostFile("Out/fresh"), "2");
}

TEST_F(FsTest, FindFilesMatchesWildcardsIgnoringCase) {
  MakeHostFile("Prog/Jov.DLL", "1");
  MakeHostFile("Prog/brixa.dll", "22");
  MakeHostFile("Prog/readme.txt", "3");
  MakeHostFile("Prog/.hidden", "4");
  std::filesystem::create_directories(Host("Prog/Sub"));
  std::vector<plat::FindData> found;
  // One int carries either the number of matches or an error code, and the vector is filled anew
  // for each search.
  EXPECT_EQ(plat::FindFiles(L"\\prog\\*.dll", found), 2);
  EXPECT_EQ(Names(found), (std::vector<std::wstring>{L"Jov.DLL", L"brixa.dll"}));
  // Five matches are the three plain files, the dot file and the subfolder. The entries "." and
  // ".." are not among them, and a name without a dot, like Sub, matches too.
  EXPECT_EQ(plat::FindFiles(L"\\PROG\\*.*", found), 5);
  // Without a wildcard the search finds the folder itself, not what it holds.
  EXPECT_EQ(plat::FindFiles(L"\\prog\\sub", found), 1);
  EXPECT_EQ(found[0].attributes, plat::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(plat::FindFiles(L"\\prog\\b?ixa.dll", found), 1);
  EXPECT_EQ(found[0].size, 2u);
  EXPECT_EQ(plat::FindFiles(L"\\nowhere\\*.*", found), plat::kFsNotFound);
}

// A pattern must cover the whole name, so "*.igc" fails on "a.igc.bak". "?" takes exactly one
// character and "*" may take none. In "axbxy", "*x*y" fits with "a" for the first star and "bx"
// for the second.
TEST(Wildcards, MatchLikeTheHandheld) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool match;
  } cases[] = {
      {L"*.igc", L"2024-05-01.IGC", true}, {L"*.igc", L"a.igc.bak", false}, {L"*.*", L"noext", true},
      {L"a?c", L"abc", true},           {L"a?c", L"ac", false},           {L"*", L"", true},
      {L"*x*y", L"axbxy", true},        {L"*.XML", L"profile.xml", true}, {L"a*", L"b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::MatchWildcard(c.pattern, c.name), c.match) << plat::WideToUtf8(c.name);
}

TEST_F(FsTest, ReplaceContentSwapsWholeFilesAndLeavesNoTempBehind) {
  // The old content is longer than the new, so writing over it in place without cutting the file
  // would leave a visible tail.
  MakeHostFile("Settings/reg.dat", "old content that is longer");
  const std::string fresh = "new";
  ASSERT_EQ(plat::ReplaceFileContent(L"\\settings\\REG.DAT", fresh.data(), fresh.size()), plat::kFsOk);
  EXPECT_EQ(ReadHostFile("Settings/reg.dat"), "new");
  // One entry in the folder means the temp file was renamed over the target and not left beside
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("Settings")), {}), 1);
  EXPECT_EQ(plat::ReplaceFileContent(L"\\missing\\x.dat", "a", 1), plat::kFsNotFound);
  std::string content;
  ASSERT_EQ(plat::ReadFileContent(L"\\Settings\\reg.dat", content), plat::kFsOk);
  EXPECT_EQ(content, "new");
  // The last argument limits the size: the file's 3 bytes exceed 2, and the read is refused
  // instead of cut short.
  EXPECT_EQ(plat::ReadFileContent(L"\\Settings\\reg.dat", content, 2), plat::kFsDenied);
}

// A save of what the file already holds writes nothing (no new file, no
// flush of the card); any other content, the same size or not, is written.
TEST_F(FsTest, ReplacingContentWithTheSameBytesLeavesTheFileAlone) {
  // "bytez" has the same length and differs in its last byte, so comparing sizes is not enough.
  // The strings with a zero byte are built with an explicit length of 3; a comparison that stopped
  // at the zero would see both as "a" and skip the write.
  const struct {
    std::string stored;
    std::string saved;
    bool written;
  } cases[] = {{"same bytes", "same bytes", false}, {"same bytes", "same bytez", true},
               {"same bytes", "longer bytes", true}, {"", std::string(), false}, {"x", std::string(), true},
               {std::string("a\0b", 3), std::string("a\0c", 3), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    MakeHostFile("S/p.dat", c.stored);
    // The time is set a day back so that a rewrite shows: a file saved right after its creation
    // could otherwise carry the same time.
    const auto longAgo = std::filesystem::last_write_time(Host("S/p.dat")) - std::chrono::hours(24);
    std::filesystem::last_write_time(Host("S/p.dat"), longAgo);
    struct stat before {};
    // The inode number tells a new file renamed into place from the old one left alone, which the
    // content can't show when the bytes are equal.
    ASSERT_EQ(stat(Host("S/p.dat").c_str(), &before), 0);
    ASSERT_EQ(plat::ReplaceFileContent(L"\\S\\p.dat", c.saved.data(), c.saved.size()), plat::kFsOk);
    EXPECT_EQ(ReadHostFile("S/p.dat"), c.saved);
    struct stat after {};
    ASSERT_EQ(stat(Host("S/p.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, c.written) << "a save writes a new file and renames it over the old";
    EXPECT_EQ(std::filesystem::last_write_time(Host("S/p.dat")) != longAgo, c.written);
  }
}

namespace {
// A set makes the comparison independent of listing order and shows both a leftover file and one
// removed by mistake.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}
}  // namespace

// A temp name is a dot, the file's full name, a dot and six letters or digits. The look-alikes
// each miss one part: three characters in ".p.xml.txt", a hyphen in ".p.xml.abc-ef", seven in
// ".p.xml.abcdefg", no leading dot, or another file's name. Removing by prefix alone would delete
// them.
TEST_F(FsTest, SavingOrReadingAFileRemovesTempFilesOfItsCutOffSaves) {
  // Left by saves killed before their rename, beside files that only look alike.
  const std::set<std::string> others = {"p.xml", ".p.xml.txt", ".p.xml.abc-ef", ".q.xml.abcdef", "p.xml.abcdef",
                                        ".p.xml.abcdefg"};
  for (bool bySaving : {true, false}) {
    SCOPED_TRACE(bySaving ? "saving" : "reading");
    // Set up again in each round, because the round before has removed the stale files.
    for (const std::string& name : others) MakeHostFile("S/" + name, "x");
    for (const char* stale : {".p.xml.a1B2c3", ".p.xml.ZZZZZZ", ".p.xml.000000"}) MakeHostFile(std::string("S/") + stale, "");
    std::string content;
    if (bySaving)
      ASSERT_EQ(plat::ReplaceFileContent(L"\\S\\p.xml", "new", 3), plat::kFsOk);
    else
      ASSERT_EQ(plat::ReadFileContent(L"\\S\\p.xml", content), plat::kFsOk);
    // p.xml is itself one of the others, so the set is the same after a save as after a read.
    EXPECT_EQ(FilesIn(Host("S")), others);
  }
}

TEST_F(FsTest, TempFileOfASaveInProgressIsLeftAlone) {
  MakeHostFile("S/p.xml", "old");
  MakeHostFile("S/.p.xml.Busy01", "half");
  // Another writer holds its temp file, as a save does until its rename.
  const int fd = open(Host("S/.p.xml.Busy01").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so it conflicts with a separate open even
  // within one process. That lets this test play the other writer.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ASSERT_EQ(plat::ReplaceFileContent(L"\\S\\p.xml", "new", 3), plat::kFsOk);
  EXPECT_TRUE(std::filesystem::exists(Host("S/.p.xml.Busy01")));
  // Closing the only descriptor drops the lock, as the death of a writer would, and the temp file
  // becomes stale. The next save has different bytes and clears it away.
  close(fd);
  ASSERT_EQ(plat::ReplaceFileContent(L"\\S\\p.xml", "newer", 5), plat::kFsOk);
  EXPECT_EQ(FilesIn(Host("S")), std::set<std::string>{"p.xml"});
  EXPECT_EQ(ReadHostFile("S/p.xml"), "newer");
}

TEST_F(FsTest, NamesUpToTheLimitAreSavedAtomically) {
  std::vector<std::string> names;
  // Common file systems allow 255 bytes in a name. A dot before and a dot with six characters
  // after add 8, so names up to 247 bytes leave room for a full temp name, while those from 248 on
  // need a shortened one.
  for (size_t length = 245; length <= 255; ++length) names.push_back(std::string(length, 'n'));
  std::string wide;  // 254 bytes of two-byte characters: the temp name must not cut one
  for (int i = 0; i < 127; ++i) wide += "\xC3\xA9";
  names.push_back(wide);
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    MakeHostFile("L/" + name, "old");
    const std::wstring path = L"\\L\\" + plat::Utf8ToWide(name);
    ASSERT_EQ(plat::ReplaceFileContent(path, "new", 3), plat::kFsOk);
    EXPECT_EQ(ReadHostFile("L/" + name), "new");
    // With the saved file gone, anything still in the folder must be a temp file, and the next
    // name starts with an empty folder.
    std::filesystem::remove(Host("L/" + name));
    EXPECT_TRUE(std::filesystem::is_empty(Host("L"))) << "no temp file left";
  }
}

TEST_F(FsTest, ExclusiveOpenKeepsOthersOutAndARefusedCreateKeepsTheContent) {
  MakeHostFile("f.bin", "keep me");
  plat::File owner;
  // A share mode of 0 lets nobody else open the file until Close.
  ASSERT_EQ(owner.Open(L"\\F.BIN", plat::GENERIC_READ, 0, plat::OPEN_EXISTING), plat::kFsOk);
  plat::File other;
  // CREATE_ALWAYS empties an existing file. The sharing check must come before that, or a refused
  // open would still destroy the content.
  EXPECT_EQ(other.Open(L"\\f.bin", plat::GENERIC_WRITE, plat::FILE_SHARE_READ, plat::CREATE_ALWAYS), plat::kFsBusy);
  EXPECT_EQ(ReadHostFile("f.bin"), "keep me");
  owner.Close();
  plat::File reader1, reader2;
  // Both readers allow others to read, so they can hold the file together.
  EXPECT_EQ(reader1.Open(L"\\f.bin", plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING), plat::kFsOk);
  EXPECT_EQ(reader2.Open(L"\\f.bin", plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING), plat::kFsOk);
}

TEST_F(FsTest, FileReadsWritesSeeksAndTruncates) {
  plat::File f;
  // The failed open must not create the file, or CREATE_NEW on the next line would find it. The
  // same object can be opened again afterwards.
  EXPECT_EQ(f.Open(L"\\new.bin", plat::GENERIC_READ, 0, plat::OPEN_EXISTING), plat::kFsNotFound);
  ASSERT_EQ(f.Open(L"\\new.bin", plat::GENERIC_READ | plat::GENERIC_WRITE, 0, plat::CREATE_NEW,
                   plat::FILE_FLAG_WRITE_THROUGH),
            plat::kFsOk);
  uint32_t n = 0;
  ASSERT_EQ(f.Write("0123456789", 10, &n), plat::kFsOk);
  EXPECT_EQ(n, 10u);
  // Seek returns the new position: 10 bytes less 4 is 6. The read of 8 then gets only the 4 bytes
  // left, and n holds the true count.
  EXPECT_EQ(f.Seek(-4, plat::FILE_END), 6);
  char buf[8] = {};
  ASSERT_EQ(f.Read(buf, 8, &n), plat::kFsOk);
  EXPECT_EQ(std::string(buf, n), "6789");
  // Reading at the end succeeds with a count of 0; callers must test the count, not the code, to
  // notice the end.
  ASSERT_EQ(f.Read(buf, 8, &n), plat::kFsOk);
  EXPECT_EQ(n, 0u);
  // From position 10 this would lead to -10, which is reported by a negative result.
  EXPECT_LT(f.Seek(-20, plat::FILE_CURRENT), 0);
  EXPECT_EQ(f.Seek(3, plat::FILE_BEGIN), 3);
  // The file is cut at the current position, here 3, so the seek before it decides the new size.
  ASSERT_EQ(f.SetEndOfFile(), plat::kFsOk);
  EXPECT_EQ(f.GetSize(), 3);
  plat::FileTime write = 0, later = 0;
  ASSERT_EQ(f.GetTimes(nullptr, nullptr, &write), plat::kFsOk);
  // An hour back in steps of 100 nanoseconds, far enough that reading the old time again could not
  // pass for the new one.
  later = write - 10000000ull * 3600;
  ASSERT_EQ(f.SetTimes(nullptr, nullptr, &later), plat::kFsOk);
  ASSERT_EQ(f.GetTimes(nullptr, nullptr, &write), plat::kFsOk);
  EXPECT_EQ(write, later);
  f.Close();
  plat::File again;
  EXPECT_EQ(again.Open(L"\\NEW.BIN", plat::GENERIC_WRITE, 0, plat::CREATE_NEW), plat::kFsExists);
  // OPEN_ALWAYS takes an existing file without emptying it, and Existed tells the caller whether
  // the file was there before.
  ASSERT_EQ(again.Open(L"\\NEW.BIN", plat::GENERIC_WRITE, 0, plat::OPEN_ALWAYS), plat::kFsOk);
  EXPECT_TRUE(again.Existed());
  EXPECT_EQ(again.GetSize(), 3);
}

TEST_F(FsTest, MappedFileShowsTheWholeFile) {
  MakeHostFile("m.txt", "mapped bytes");
  MakeHostFile("empty.txt", "");
  plat::MappedFile map;
  ASSERT_EQ(map.Open(L"\\M.TXT"), plat::kFsOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.Data()), map.Size()), "mapped bytes");
  // Opening again replaces the earlier mapping. An empty file counts as open although mmap can't
  // map zero bytes, so IsOpen, not the size, tells success.
  ASSERT_EQ(map.Open(L"\\empty.txt"), plat::kFsOk);
  EXPECT_TRUE(map.IsOpen());
  EXPECT_EQ(map.Size(), 0u);
  // A failed open also drops the mapping held before, so no stale view remains.
  EXPECT_EQ(map.Open(L"\\none.txt"), plat::kFsNotFound);
  EXPECT_FALSE(map.IsOpen());
}

// Pages given back after a reader passed them are read from the file again
// when wanted: the view never changes.
TEST_F(FsTest, AMappedFileReadsTheSameAfterItsReadPagesAreGivenBack) {
  std::string text;
  // A little over 196,708 bytes spans many pages, and the numbered lines make a page brought back
  // from the wrong place visible.
  for (int i = 0; text.size() < 3 * 65536 + 100; ++i) text += "line " + std::to_string(i) + "\n";
  MakeHostFile("big.txt", text);
  plat::MappedFile map;
  ASSERT_EQ(map.Open(L"\\big.txt"), plat::kFsOk);
  const auto view = [&] { return std::string(reinterpret_cast<const char*>(map.Data()), map.Size()); };
  // Copying the whole view touches each page, so there are loaded pages to give back below.
  ASSERT_EQ(view(), text);
  // The offsets are nothing, the middle of the first page, just past a 64 KiB boundary, the exact
  // end and beyond the end; each must be accepted.
  for (uint64_t offset : {uint64_t(0), uint64_t(100), uint64_t(2 * 65536 + 7), map.Size(), map.Size() + 9})
    map.ReleaseBefore(offset);
  EXPECT_EQ(view(), text);
}

}  // namespace

// A FIFO, or a folder, where a data file should be: every way of reading
// refuses it at once, never waiting for the FIFO's other end.
TEST_F(FsTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  std::filesystem::create_directories(Host("Data/folder.cup"));
  // No process opens the other end, so a blocking open of this FIFO would hang the test.
  ASSERT_EQ(mkfifo(Host("Data/feed.cup").c_str(), 0600), 0);
  for (const wchar_t* path : {L"\\Data\\feed.cup", L"\\Data\\folder.cup"}) {
    plat::File file;
    const int opened = file.Open(path, plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING);
    EXPECT_NE(opened, plat::kFsOk) << plat::WideToUtf8(path);
    std::string content;
    EXPECT_NE(plat::ReadFileContent(path, content), plat::kFsOk) << plat::WideToUtf8(path);
  }
  plat::File fifo;
  // The loop above accepts whatever error a folder gives; for the FIFO the exact code is fixed,
  // also when opening for writing, which would otherwise wait for a reader.
  EXPECT_EQ(fifo.Open(L"\\Data\\feed.cup", plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING),
            plat::kFsNotAFile);
  EXPECT_EQ(fifo.Open(L"\\Data\\feed.cup", plat::GENERIC_WRITE, 0, plat::OPEN_ALWAYS), plat::kFsNotAFile);
  EXPECT_EQ(plat::FsErrorText(plat::kFsNotAFile), "not a regular file");
}
