// The program an item starts, from its program's registry values.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/registry/registry.h"
#include "tests/support/temp_device_root.h"
#include "today/item/TodayProgram.h"
#include "today/item/TodayVariant.h"

namespace {

// Writes a program's registry values and checks the path built from them, then checks that a path
// which must not run is refused. A folder that is missing, too long or not text gives the whole
// default path, and the file value is then ignored. A file name that is too long loses only
// itself: the folder stays and the default name follows it.
class TodayProgram : public mvtest::TempDeviceRoot {};

TEST_F(TodayProgram, PathFromTheRegistryValues) {
  const std::wstring longFolder = L"\\" + std::wstring(143, L'a');  // 144 characters
  const std::wstring tooLong = longFolder + L"b";
  struct Case {
    const char* what;
    bool key;
    const wchar_t* folder;  // null: no value
    const wchar_t* file;    // null: no value
    std::wstring path;
  };
  const Case cases[] = {
      {"no key", false, nullptr, nullptr, L"\\Program Files\\mVentora\\Fetchwing.exe"},
      {"no folder value", true, nullptr, L"Other.exe", L"\\Program Files\\mVentora\\Fetchwing.exe"},
      {"folder", true, L"\\Storage Card\\Apps", nullptr, L"\\Storage Card\\Apps\\Fetchwing.exe"},
      {"folder with its backslash", true, L"\\Storage Card\\Apps\\", nullptr, L"\\Storage Card\\Apps\\Fetchwing.exe"},
      {"folder and file", true, L"\\Storage Card\\Apps", L"fetchwing", L"\\Storage Card\\Apps\\fetchwing"},
      {"empty folder", true, L"", nullptr, L"\\Fetchwing.exe"},
      {"folder of 144 characters", true, longFolder.c_str(), nullptr, longFolder + L"\\Fetchwing.exe"},
      {"folder of 145 characters", true, tooLong.c_str(), L"x.exe",
       L"\\Program Files\\mVentora\\Fetchwing.exe"},
      {"file of 19 characters", true, L"\\Apps", L"abcdefghijklmno.exe", L"\\Apps\\abcdefghijklmno.exe"},
      {"file of 20 characters", true, L"\\Apps", L"abcdefghijklmnop.exe", L"\\Apps\\Fetchwing.exe"},
  };
  for (const Case& c : cases) {
    plat::RegKey key;
    // The cases share one registry, so the program's key is dropped before each. Otherwise
    // "Other.exe" from the second case would still be set in the third, which writes no file name.
    // The delete goes unchecked because the first case has nothing to delete.
    ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel"), 0);
    key.DeleteSubKey(L"Fetchwing");
    if (c.key) {
      ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, kFetchwingToday.registryKey), 0);
      // Null leaves the value out, but an empty string is stored: L"" gives "\Fetchwing.exe", not
      // the default folder.
      if (c.folder) {
        ASSERT_EQ(key.SetString(L"ProgramFolder", c.folder), 0);
      }
      if (c.file) {
        ASSERT_EQ(key.SetString(L"ProgramFile", c.file), 0);
      }
    }
    EXPECT_EQ(TodayProgramPath(kFetchwingToday), c.path) << c.what;
  }
}

TEST_F(TodayProgram, AFolderThatIsNoTextCountsAsAbsent) {
  plat::RegKey key;
  ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, kVentoraToday.registryKey), 0);
  ASSERT_EQ(key.SetDword(L"ProgramFolder", 7), 0);
  EXPECT_EQ(TodayProgramPath(kVentoraToday), L"\\Program Files\\mVentora\\mVentora.exe");
  // Each item reads its own program's key.
  ASSERT_EQ(key.SetString(L"ProgramFolder", L"\\Flight"), 0);
  EXPECT_EQ(TodayProgramPath(kVentoraToday), L"\\Flight\\mVentora.exe");
  EXPECT_EQ(TodayProgramPath(kFetchwingToday), L"\\Program Files\\mVentora\\Fetchwing.exe");
}

TEST_F(TodayProgram, OnlyAnExecutableFileUnderTheRootStarts) {
  MakeHostFile("Apps/notes.txt", "not a program");
  plat::RegKey key;
  ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, kFetchwingToday.registryKey), 0);
  // The first two aim at the host's own shell, outside the device root; the third file exists but
  // is not a program, and the last does not exist.
  const struct {
    const wchar_t* folder;
    const wchar_t* file;
  } refused[] = {{L"\\..\\..\\bin", L"sh"}, {L"/bin", L"sh"}, {L"\\Apps", L"notes.txt"}, {L"\\Apps", L"missing"}};
  for (const auto& r : refused) {
    ASSERT_EQ(key.SetString(L"ProgramFolder", r.folder), 0);
    ASSERT_EQ(key.SetString(L"ProgramFile", r.file), 0);
    EXPECT_LT(StartTodayProgram(kFetchwingToday), 0) << TodayProgramPath(kFetchwingToday).size();
  }
}

}  // namespace
