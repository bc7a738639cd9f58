/*
 * Tests the installation of zip packages found in the program folder of a temporary device root.
 * Each fixture test prepares files on the host, usually builds a package with minizip, runs the
 * installer and then looks at its result and at what is on disk. Entries go to the given target
 * folder, or to the program folder when the target is null. A package disappears once installed or
 * when it is not wanted, and stays when its installation fails. The last test checks the rule for
 * entry names on its own.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/thread/LogFile.h"
#include "core/io/ZipPackage.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/file_time.h"
#include "tests/support/temp_device_root.h"

namespace {

namespace fs = std::filesystem;

// Relative to the root and ending in a slash, so file names can be appended directly. The tested
// code sees this folder as \Program Files\mVentora.
const std::string kZipPackageTestProgram = "Program Files/mVentora/";

// The name goes into the zip unchanged, which lets tests use names with parent folders or drive
// letters. Empty data gives an entry of zero bytes.
struct ZipPackageTestEntry {
  std::string name;
  std::string data;
};

class ZipPackageTest : public mvtest::TempDeviceRoot {
 protected:
  // A zip in the program folder; entries stored uncompressed, dated 2021-06-15 10:20:30.
  void MakeZip(const std::string& zipName, const std::vector<ZipPackageTestEntry>& entries) {
    // zipOpen64 creates a file but no folders, so the program folder has to exist first; this call
    // also sees to that.
    MakeHostFile(kZipPackageTestProgram + zipName, "");
    zipFile zip = zipOpen64(Host(kZipPackageTestProgram + zipName).c_str(), 0);
    // An ASSERT in this helper leaves only the helper, and the calling test goes on.
    ASSERT_NE(zip, nullptr);
    for (const ZipPackageTestEntry& e : entries) {
      zip_fileinfo info = {};
      // The order is second, minute, hour, day, month, year, with months counted from 0, so 5 is
      // June. The 30 seconds are even and survive the two-second steps of zip times.
      info.tmz_date = {30, 20, 10, 15, 5, 2021};
      // Method 0 stores the data as it is, which lets a test find an entry's content in the
      // package and change it there.
      ASSERT_EQ(zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0), ZIP_OK);
      if (!e.data.empty()) {
        ASSERT_EQ(zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
      }
      ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
  }

  bool Exists(const std::string& relative) const { return fs::exists(Host(relative)); }

  // Every file below the root, relative to it.
  std::set<std::string> AllFiles() const {
    // Only regular files are gathered, not folders. generic_string gives forward slashes, so the
    // names can be compared with the literals in the tests.
    std::set<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(m_root)) {
      if (item.is_regular_file()) files.insert(fs::relative(item.path(), m_root).generic_string());
    }
    return files;
  }
};

TEST_F(ZipPackageTest, EntriesUnpackIntoTheTargetWithTheirDates) {
  MakeZip("KQ.zip", {{"Fonts/a.ttc", "font-a"}, {"readme.txt", "hello"}, {"empty.bin", ""}});
  // The first argument asks for extraction, the two nulls leave out the clean-up of old libraries,
  // and the last one is the target folder.
  EXPECT_TRUE(InstallZipPackage(true, L"KQ.zip", nullptr, nullptr, L"\\ResidentFlash2\\"));
  EXPECT_EQ(ReadHostFile("ResidentFlash2/Fonts/a.ttc"), "font-a");
  EXPECT_EQ(ReadHostFile("ResidentFlash2/readme.txt"), "hello");
  EXPECT_TRUE(Exists("ResidentFlash2/empty.bin"));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "KQ.zip")) << "an installed package is deleted";

  // Zip times carry no time zone and are taken as local time. tm_year counts from 1900, so 121 is
  // 2021, and tm_isdst of -1 lets mktime work out whether summer time applied.
  std::tm local = {};
  local.tm_year = 121;
  local.tm_mon = 5;
  local.tm_mday = 15;
  local.tm_hour = 10;
  local.tm_min = 20;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  plat::File file;
  ASSERT_EQ(file.Open(L"\\ResidentFlash2\\readme.txt", plat::GENERIC_READ, plat::FILE_SHARE_READ, plat::OPEN_EXISTING), 0);
  plat::FileTime written = 0;
  ASSERT_EQ(file.GetTimes(nullptr, nullptr, &written), 0);
  EXPECT_EQ(plat::FileTimeToTimespec(written).tv_sec, std::mktime(&local));
}

TEST_F(ZipPackageTest, EntriesLeavingTheTargetAreRefusedAndLogged) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  // The names try parent folders, absolute paths and a drive letter, with both separators.
  // Locale/../../z goes down one folder and up two, so it ends outside although it starts inside.
  // The one valid entry stands behind most of the refused ones.
  MakeZip("mqvLocale.zip", {{"..\\x", "1"},
                            {"../y", "2"},
                            {"/etc/x", "3"},
                            {"\\abs", "4"},
                            {"C:\\x", "5"},
                            {"Locale/../../z", "6"},
                            {"Locale/de_DE/LC_MESSAGES/mVentora.mo", "catalogue"},
                            {"..", "7"}});
  // Taken after the package was made, so the zip is not counted as added.
  std::set<std::string> before = AllFiles();
  // A refused entry is skipped and does not count as a failure: the valid entry is unpacked and
  // the result is true.
  EXPECT_TRUE(InstallZipPackage(true, L"mqvLocale.zip", nullptr, nullptr, nullptr));

  std::set<std::string> after = AllFiles();
  std::set<std::string> added;
  for (const std::string& f : after) {
    if (!before.count(f)) added.insert(f);
  }
  std::set<std::string> expected = {kZipPackageTestProgram + "Locale/de_DE/LC_MESSAGES/mVentora.mo"};
  for (const std::string& f : added) {
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    if (f.rfind("TMP/", 0) == 0) continue;  // the log
    EXPECT_TRUE(expected.count(f)) << "written outside the package's place: " << f;
  }
  EXPECT_EQ(ReadHostFile(kZipPackageTestProgram + "Locale/de_DE/LC_MESSAGES/mVentora.mo"), "catalogue");
  EXPECT_FALSE(Exists("etc/x"));
  EXPECT_FALSE(Exists("Program Files/x"));
  EXPECT_FALSE(Exists("z"));

  std::string log;
  // Joins the content of each file in the folder, so the log need not be known by its exact name.
  for (const auto& item : fs::directory_iterator(Host("TMP"))) {
    std::ifstream in(item.path(), std::ios::binary);
    log += std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The log has backslashes even where the zip had slashes: ../y is looked for as ..\y. The bare
  // .. is left out, as it would be found inside the other names anyway.
  for (const char* name : {"..\\x", "..\\y", "\\etc\\x", "C:\\x", "Locale\\..\\..\\z"}) {
    EXPECT_NE(log.find(name), std::string::npos) << name;
  }
}

TEST_F(ZipPackageTest, EntriesWithOverlongNamesAreRefused) {
  InitLogFilePath(L"\\TMP\\VTXLOG.TXT");
  std::string longest;  // 300 bytes, the longest accepted, in folders of 9 bytes
  for (int i = 0; i < 29; ++i) longest += "ddddddddd/";
  // 29 folders of 10 bytes, slash included, make 290, and these 10 letters bring the name to 300.
  longest += std::string(10, 'e');
  // The first name is one byte over the limit. The second shows that the whole path counts, 6
  // bytes of folder and 400 of file name.
  MakeZip("KQ.zip", {{std::string(301, 'a'), "1"},
                     {"Fonts/" + std::string(400, 'b'), "2"},
                     {longest, "3"},
                     {"kept.txt", "4"}});
  EXPECT_TRUE(InstallZipPackage(true, L"KQ.zip", nullptr, nullptr, L"\\ResidentFlash2\\"));
  EXPECT_EQ(ReadHostFile("ResidentFlash2/kept.txt"), "4");
  EXPECT_EQ(ReadHostFile("ResidentFlash2/" + longest), "3");
  const std::set<std::string> files = AllFiles();
  // A file passes when it lies outside the target or is one of the two accepted entries, so a
  // shortened name is caught whatever it was cut to.
  for (const std::string& f : files)
    EXPECT_TRUE(f.rfind("ResidentFlash2/", 0) != 0 || f == "ResidentFlash2/kept.txt" ||
                f == "ResidentFlash2/" + longest)
        << "an overlong name was cut and written: " << f.substr(0, 40);
}

TEST_F(ZipPackageTest, FileInUseIsMovedAsideAndReplaced) {
  MakeHostFile(kZipPackageTestProgram + "busy.dat", "old busy");
  // A leftover from an earlier replacement must not block the new one: it ends up holding "old
  // busy".
  MakeHostFile(kZipPackageTestProgram + "busy.dat.old", "older");
  MakeHostFile(kZipPackageTestProgram + "free.dat", "old free");
  plat::File holder;
  // Share mode 0 denies others access while the holder is open, which is what puts the file in
  // use.
  ASSERT_EQ(holder.Open(L"\\Program Files\\mVentora\\busy.dat", plat::GENERIC_READ, 0, plat::OPEN_EXISTING), 0);
  MakeZip("mqvLocale.zip", {{"busy.dat", "new busy"}, {"free.dat", "new free"}});
  EXPECT_TRUE(InstallZipPackage(true, L"mqvLocale.zip", nullptr, nullptr, nullptr));
  EXPECT_EQ(ReadHostFile(kZipPackageTestProgram + "busy.dat"), "new busy");
  EXPECT_EQ(ReadHostFile(kZipPackageTestProgram + "busy.dat.old"), "old busy");
  EXPECT_EQ(ReadHostFile(kZipPackageTestProgram + "free.dat"), "new free");
  // Only the file in use is moved aside; the free one is replaced without leaving a copy.
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "free.dat.old"));
  char byte = 0;
  uint32_t got = 0;
  // The open handle follows the file through its renaming. The first byte of "old busy" is o,
  // while the new content would give n.
  EXPECT_EQ(holder.Read(&byte, 1, &got), 0);
  EXPECT_EQ(byte, 'o') << "the holder keeps reading the old file";
}

TEST_F(ZipPackageTest, DamagedEntryKeepsTheOldFileAndThePackage) {
  MakeHostFile(kZipPackageTestProgram + "a.txt", "old a");
  MakeZip("mqvLocale.zip", {{"first.txt", "first"}, {"a.txt", "new content of a"}, {"last.txt", "last"}});
  std::string bytes = ReadHostFile(kZipPackageTestProgram + "mqvLocale.zip");
  size_t data = bytes.find("new content of a");
  ASSERT_NE(data, std::string::npos);
  // One changed letter keeps the length but no longer fits the stored CRC, so the damage shows
  // only when the data is checked.
  bytes[data] = 'N';
  // The temporary stream is closed at the end of this statement, so the damaged package is on disk
  // before the installation starts.
  std::ofstream(Host(kZipPackageTestProgram + "mqvLocale.zip"), std::ios::binary | std::ios::trunc) << bytes;

  EXPECT_FALSE(InstallZipPackage(true, L"mqvLocale.zip", nullptr, nullptr, nullptr));
  EXPECT_EQ(ReadHostFile(kZipPackageTestProgram + "a.txt"), "old a") << "never a half-written or damaged file";
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "a.txt.new"));
  // Entries unpacked before the failure stay in place; nothing is rolled back.
  EXPECT_EQ(ReadHostFile(kZipPackageTestProgram + "first.txt"), "first");
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "last.txt")) << "installation stops at the failed entry";
  EXPECT_TRUE(Exists(kZipPackageTestProgram + "mqvLocale.zip")) << "tried again at the next start";
}

TEST_F(ZipPackageTest, EntryThatCannotBeWrittenStopsTheInstallation) {
  // A folder with the entry's own name blocks the file, so the write fails although the package is
  // intact.
  fs::create_directories(Host(kZipPackageTestProgram + "taken"));
  MakeZip("mqvLocale.zip", {{"taken", "file where a folder is"}, {"after.txt", "x"}});
  EXPECT_FALSE(InstallZipPackage(true, L"mqvLocale.zip", nullptr, nullptr, nullptr));
  EXPECT_TRUE(fs::is_directory(Host(kZipPackageTestProgram + "taken")));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "taken.new"));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "after.txt"));
  EXPECT_TRUE(Exists(kZipPackageTestProgram + "mqvLocale.zip"));
}

TEST_F(ZipPackageTest, FolderOnlyPackageCreatesTheFolderAndIsDeleted) {
  // A name that ends in a slash stands for a folder, so no file comes out of this entry.
  MakeZip("KQ.zip", {{"Maps/", ""}});
  // The target has no closing separator here, unlike in the tests above; both forms must work.
  EXPECT_TRUE(InstallZipPackage(true, L"KQ.zip", nullptr, nullptr, L"\\ResidentFlash2"));
  EXPECT_TRUE(fs::is_directory(Host("ResidentFlash2/Maps")));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "KQ.zip"));
}

TEST_F(ZipPackageTest, UnreadableOrMissingPackageIsNotInstalled) {
  MakeHostFile(kZipPackageTestProgram + "mqvLocale.zip", "this is no zip archive");
  EXPECT_FALSE(InstallZipPackage(true, L"mqvLocale.zip", nullptr, nullptr, nullptr));
  // A package that cannot be read is kept, like one whose installation failed halfway.
  EXPECT_TRUE(Exists(kZipPackageTestProgram + "mqvLocale.zip"));
  EXPECT_FALSE(InstallZipPackage(true, L"missing.zip", nullptr, nullptr, nullptr));
}

TEST_F(ZipPackageTest, PackageNotToExtractIsDeleted) {
  MakeZip("KQ.zip", {{"a.txt", "a"}});
  // With only read permission left on the file, the deletion has to cope with a read-only package.
  fs::permissions(Host(kZipPackageTestProgram + "KQ.zip"), fs::perms::owner_read);
  // False means here that nothing was installed; the package is deleted all the same.
  EXPECT_FALSE(InstallZipPackage(false, L"KQ.zip", nullptr, nullptr, L"\\ResidentFlash2\\"));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "KQ.zip"));
  EXPECT_FALSE(Exists("ResidentFlash2/a.txt"));
}

TEST_F(ZipPackageTest, OldLanguageLibrariesAreCleanedUpWithOrWithoutThePackage) {
  for (const char* name : {"Lang/mQV_DE.dll", "Lang/mqv_fr.DLL", "Lang/other.txt"}) MakeHostFile(kZipPackageTestProgram + name, "x");
  // There is no package yet, so the result is false, but the clean-up still runs. The pattern
  // ignores letter case: mQV_*.dll also takes mqv_fr.DLL.
  EXPECT_FALSE(InstallZipPackage(true, L"mqvLocale.zip", L"Lang", L"mQV_*.dll", nullptr));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "Lang/mQV_DE.dll"));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "Lang/mqv_fr.DLL"));
  EXPECT_TRUE(Exists(kZipPackageTestProgram + "Lang/other.txt")) << "the folder stays while not empty";

  // Once the file that does not match is gone, the next clean-up empties the folder and can remove
  // it.
  fs::remove(Host(kZipPackageTestProgram + "Lang/other.txt"));
  MakeHostFile(kZipPackageTestProgram + "Lang/mQV_IT.dll", "x");
  MakeZip("mqvLocale.zip", {{"a.txt", "a"}});
  EXPECT_TRUE(InstallZipPackage(true, L"mqvLocale.zip", L"Lang", L"mQV_*.dll", nullptr));
  EXPECT_FALSE(Exists(kZipPackageTestProgram + "Lang"));
}

TEST_F(ZipPackageTest, StartUpInstallsTheLanguageAndTheFamilysResourcePackage) {
  // Both rounds use the same root, so each one builds its packages and the old library anew.
  for (bool newer : {false, true}) {
    MakeHostFile(kZipPackageTestProgram + "Lang/mQV_DE.dll", "old library");
    MakeZip("mqvLocale.zip", {{"Locale/de_DE/LC_MESSAGES/mVentora.mo", "catalogue"}});
    MakeZip("KQ.zip", {{"kq.txt", "kq"}});
    MakeZip("TAMV.zip", {{"tamv.txt", "tamv"}});
    InstallStartupPackages(newer);
    EXPECT_EQ(ReadHostFile(kZipPackageTestProgram + "Locale/de_DE/LC_MESSAGES/mVentora.mo"), "catalogue");
    EXPECT_FALSE(Exists(kZipPackageTestProgram + "Lang"));
    // The flag picks the resource package: false unpacks KQ.zip and true TAMV.zip. The one not
    // picked is deleted without being unpacked.
    EXPECT_EQ(Exists("ResidentFlash2/kq.txt"), !newer);
    EXPECT_EQ(Exists("ResidentFlash2/tamv.txt"), newer);
    for (const char* zip : {"mqvLocale.zip", "KQ.zip", "TAMV.zip"}) EXPECT_FALSE(Exists(kZipPackageTestProgram + zip)) << zip;
    // Without this, kq.txt from the first round would still exist in the second, where it must
    // not.
    fs::remove_all(Host("ResidentFlash2"));
  }
}

TEST(ZipEntryName, NamesLeavingTheFolderAreUnsafe) {
  // Only a whole component of two dots is refused: a..b and ..a\b pass. a\.. is refused even
  // though it leads no higher than the folder itself, a colon is refused in a later component too,
  // and so is an empty name.
  struct Case {
    const wchar_t* name;
    bool safe;
  } cases[] = {{L"a.txt", true},         {L"Locale\\de\\x.mo", true}, {L"a..b", true},     {L"..a\\b", true},
               {L"dir\\", true},         {L"..", false},              {L"..\\x", false},   {L"a\\..\\..\\x", false},
               {L"a\\..", false},        {L"\\etc\\x", false},        {L"C:\\x", false},   {L"a\\b:c", false},
               {L"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
}

}  // namespace
