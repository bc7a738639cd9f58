/*
 * Checks how handheld paths become host paths under a device root, and how that root is chosen.
 * MapDevicePath ignores case, drops a drive prefix and doubled separators, and tells paths that
 * leave the root from malformed ones. The root comes from the --root argument or from
 * MVENTORA_ROOT, and SetDeviceRoot writes it back to that variable. Root and variable belong to
 * the whole process, so the tests share them.
 */
#include "platform/os/fs/path_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace {

class PathMapTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    MakeHostFile("My Documents/Data.TXT", "x");
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    ASSERT_EQ(symlink(Host("My Documents").c_str(), Host("inside").c_str()), 0);
    ASSERT_EQ(symlink("/tmp", Host("outside").c_str()), 0);
    // Creating a file through a link with no target would make the file at the target, so such a
    // link counts as leaving the root.
    ASSERT_EQ(symlink("/nonexistent/target", Host("dangling").c_str()), 0);
  }
};

struct MapCase {
  const wchar_t* device;
  int result;
  // Null for refused paths; an empty string stands for the root itself.
  const char* host;  // relative to the root when mapped
};

TEST_F(PathMapTest, MapsHandheldPathsUnderTheRootAndRefusesEscapes) {
  // Names found on disk take the disk's spelling and others keep the caller's: \MY
  // DOCUMENTS\data.txt becomes My Documents/Data.TXT, while \TMP\log.txt stays TMP/log.txt. A ".."
  // is refused even where it would stay inside, as in \a\..\b.
  const MapCase cases[] = {
      {L"\\My Documents\\Data.TXT", plat::kFsOk, "My Documents/Data.TXT"},
      {L"\\MY DOCUMENTS\\data.txt", plat::kFsOk, "My Documents/Data.TXT"},
      {L"C:\\my documents\\DATA.TXT", plat::kFsOk, "My Documents/Data.TXT"},
      {L"My Documents\\new.txt", plat::kFsOk, "My Documents/new.txt"},
      {L"\\my documents\\New\\Sub\\x.txt", plat::kFsOk, "My Documents/New/Sub/x.txt"},
      {L"\\sdmmc\\flights\\", plat::kFsOk, "SDMMC/Flights"},
      {L"\\TMP\\log.txt", plat::kFsOk, "TMP/log.txt"},
      {L"\\a\\.\\b", plat::kFsOk, "a/b"},
      {L"\\\\a\\\\b", plat::kFsOk, "a/b"},
      {L"\\inside\\data.txt", plat::kFsOk, "My Documents/Data.TXT"},
      {L"\\", plat::kFsOk, ""},
      {L"\\a\\..\\b", plat::kFsOutsideRoot, nullptr},
      {L"..\\x", plat::kFsOutsideRoot, nullptr},
      {L"\\My Documents\\..", plat::kFsOutsideRoot, nullptr},
      {L"/etc/passwd", plat::kFsOutsideRoot, nullptr},
      {L"\\outside\\x", plat::kFsOutsideRoot, nullptr},
      {L"\\OUTSIDE", plat::kFsOutsideRoot, nullptr},
      {L"\\dangling", plat::kFsOutsideRoot, nullptr},
      {L"\\a/b", plat::kFsInvalidPath, nullptr},
      {L"COM1:", plat::kFsInvalidPath, nullptr},
      {L"\\a\\b:c", plat::kFsInvalidPath, nullptr},
      {L"", plat::kFsInvalidPath, nullptr},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "path " << plat::WideToUtf8(c.device));
    std::string host;
    ASSERT_EQ(plat::MapDevicePath(c.device, host), c.result);
    if (c.host) {
      EXPECT_EQ(host, *c.host ? Host(c.host) : m_root);
    }
  }
}

TEST(PathNames, CompareIgnoringCaseIncludingLatinLetters) {
  EXPECT_TRUE(plat::NamesEqualNoCase(L"Flights", L"FLIGHTS"));
  EXPECT_TRUE(plat::NamesEqualNoCase(L"\u00e9t\u00e9.txt", L"\u00c9T\u00c9.TXT"));
  // A trailing blank is part of the name and is not trimmed.
  EXPECT_FALSE(plat::NamesEqualNoCase(L"a.txt", L"a.txt "));
  EXPECT_FALSE(plat::NamesEqualNoCase(L"a", L"b"));
}

TEST(DeviceRoot, RootOptionIsTakenOutOfTheArguments) {
  std::string dir = mvtest::MakeTempDir("rootarg");
  std::string option = "--root";
  char prog[] = "prog", a[] = "-x", b[] = "tail";
  char* argv[] = {prog, a, option.data(), dir.data(), b, nullptr};
  // Counts the five arguments without the closing null. Taking out --root and its value leaves
  // three, and the null moves down to argv[3].
  int argc = 5;
  ASSERT_EQ(plat::InitDeviceRoot(argc, argv), 0);
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(argv[1], "-x");
  EXPECT_STREQ(argv[2], "tail");
  EXPECT_EQ(argv[3], nullptr);
  EXPECT_EQ(plat::GetDeviceRoot(), std::filesystem::canonical(dir).string());
  std::filesystem::remove_all(dir);
}

TEST(DeviceRoot, EnvironmentChoosesTheRootWithoutOption) {
  // The last two levels do not exist yet, so InitDeviceRoot has to make them; the clean-up climbs
  // two levels to remove the whole temporary folder.
  std::string dir = mvtest::MakeTempDir("rootenv") + "/made/here";
  setenv("MVENTORA_ROOT", dir.c_str(), 1);
  char prog[] = "prog";
  char* argv[] = {prog, nullptr};
  int argc = 1;
  ASSERT_EQ(plat::InitDeviceRoot(argc, argv), 0);
  // Cleared before the checks: the root must stay chosen once the variable is gone.
  unsetenv("MVENTORA_ROOT");
  EXPECT_EQ(plat::GetDeviceRoot(), dir);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(std::filesystem::path(dir).parent_path().parent_path());
}

// A driver library has its own copy of the platform layer and finds the root
// through the environment.
TEST(DeviceRoot, ChosenRootIsPublishedForLoadedLibraries) {
  std::string dir = mvtest::MakeTempDir("rootpub");
  ASSERT_EQ(plat::SetDeviceRoot(dir), 0);
  const char* env = getenv("MVENTORA_ROOT");
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(std::string(env), std::filesystem::canonical(dir).string());
  std::filesystem::remove_all(dir);
}

}  // namespace
