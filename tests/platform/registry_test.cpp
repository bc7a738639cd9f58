/*
 * Checks a registry kept in Windows/Registry.dat under the device root. Keys hold typed values,
 * names match without regard to case, and the two hives are separate. A change goes to the file at
 * once, and an open key sees what another process wrote. The tests also work on the file from
 * outside: a watch counts the saves, child processes read and write it, and one test supplies a
 * handmade file.
 */
#include "platform/os/registry/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/fs/device_root.h"
#include "tests/support/child_process.h"
#include "tests/support/rename_watch.h"
#include "tests/support/temp_device_root.h"

namespace {

using plat::RegHive;
using plat::RegKey;

class Registry : public mvtest::TempDeviceRoot {};

TEST_F(Registry, KeyOpenedForWriteIsMadeByItsFirstChangeInOneSave) {
  // The folder has to exist before it can be watched, and the watch has to start before the first
  // save.
  std::filesystem::create_directories(Host("Windows"));
  mvtest::RenameWatch saves(Host("Windows"));
  RegKey key;
  // Succeeds although the key is missing; the key is made only when a value is set through it.
  ASSERT_EQ(key.OpenForWrite(RegHive::CurrentUser, L"Software\\Skarvel\\New"), plat::kRegOk);
  uint32_t dw = 0;
  EXPECT_EQ(key.QueryDword(L"V", dw), plat::kRegNotFound);
  RegKey absent;
  EXPECT_EQ(absent.Open(RegHive::CurrentUser, L"Software\\Skarvel\\New"), plat::kRegNotFound)
      << "nothing is made before a change";
  EXPECT_EQ(saves.Count("Registry.dat"), 0);

  ASSERT_EQ(key.SetDword(L"V", 9), plat::kRegOk);
  // One save carries both the new key and its value, so no other process can find the key there
  // without the value.
  EXPECT_EQ(saves.Count("Registry.dat"), 1);
  RegKey reopened;
  ASSERT_EQ(reopened.Open(RegHive::CurrentUser, L"software\\skarvel\\new"), plat::kRegOk);
  EXPECT_EQ(reopened.QueryDword(L"V", dw), plat::kRegOk);
  EXPECT_EQ(dw, 9u);
  // A lone backslash names no key below the hive.
  EXPECT_EQ(key.OpenForWrite(RegHive::CurrentUser, L"\\"), plat::kRegInvalid);
}

TEST_F(Registry, TypedValuesAndTypeChecks) {
  RegKey key;
  bool created = false;
  ASSERT_EQ(key.Create(RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug", &created), plat::kRegOk);
  EXPECT_TRUE(created);
  ASSERT_EQ(key.SetDword(L"LogWriteFlags", 0xFFFFFFFFu), plat::kRegOk);
  ASSERT_EQ(key.SetString(L"Name", L"abc"), plat::kRegOk);
  const unsigned char bin[] = {0, 1, 0xFF};
  ASSERT_EQ(key.SetBinary(L"Blob", bin, sizeof bin), plat::kRegOk);

  uint32_t dw = 0;
  std::wstring text;
  std::string bytes;
  EXPECT_EQ(key.QueryDword(L"logwriteflags", dw), plat::kRegOk);
  EXPECT_EQ(dw, 0xFFFFFFFFu);
  EXPECT_EQ(key.QueryDword(L"Name", dw), plat::kRegWrongType) << "text where a number is expected";
  EXPECT_EQ(key.QueryString(L"LogWriteFlags", text), plat::kRegWrongType);
  // The limit counts bytes, two per character, with the closing null: "abc" needs (3 + 1) x 2 = 8,
  // so 8 is enough and 7 gives kRegMoreData.
  EXPECT_EQ(key.QueryString(L"Name", text, 8), plat::kRegOk);
  EXPECT_EQ(text, L"abc");
  EXPECT_EQ(key.QueryString(L"Name", text, 7), plat::kRegMoreData);
  EXPECT_EQ(key.QueryBinary(L"Blob", bytes), plat::kRegOk);
  // The length is given because the data starts with a zero byte, which would otherwise end the
  // string at once.
  EXPECT_EQ(bytes, std::string("\0\1\xFF", 3));
  EXPECT_EQ(key.QueryString(L"Missing", text), plat::kRegNotFound);

  RegKey again;
  // Create opens a key that already exists, here spelled in another case, and reports that through
  // created.
  ASSERT_EQ(again.Create(RegHive::LocalMachine, L"software\\SKARVEL\\debug", &created), plat::kRegOk);
  EXPECT_FALSE(created);
  RegKey user;
  EXPECT_EQ(user.Open(RegHive::CurrentUser, L"SOFTWARE\\Skarvel\\Debug"), plat::kRegNotFound) << "hives are apart";
  EXPECT_FALSE(user.IsOpen());
  // A key whose Open failed stays closed, and a write through it is kRegInvalid rather than
  // kRegNotFound.
  EXPECT_EQ(user.SetDword(L"x", 1), plat::kRegInvalid);
}

TEST_F(Registry, AwkwardNamesAndDataSurviveTheFile) {
  // The file holds one name=value per line, so an equals sign or a line break in a name must not
  // be taken for structure. The empty name is a value like the others.
  std::wstring names[] = {L"a=b", L"100%", L"line\nbreak", L"back\\slash", L"\u00E9t\u00E9", L""};
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  {
    RegKey key;
    ASSERT_EQ(key.Create(RegHive::CurrentUser, L"Software\\K=%\u20AC"), plat::kRegOk);
    for (const auto& n : names) ASSERT_EQ(key.SetString(n, n + L"=%\r\n"), plat::kRegOk);
    ASSERT_EQ(key.SetBinary(L"bin", allBytes.data(), allBytes.size()), plat::kRegOk);
  }
  // A second process reads what the first wrote.
  EXPECT_TRUE(mvtest::RunInChild([&] {
    RegKey key;
    // The child reports through one bool, so each later step runs only while ok still holds.
    bool ok = key.Open(RegHive::CurrentUser, L"Software\\K=%\u20AC") == plat::kRegOk;
    for (const auto& n : names) {
      std::wstring v;
      ok = ok && key.QueryString(n, v) == plat::kRegOk && v == n + L"=%\r\n";
    }
    std::string b;
    return ok && key.QueryBinary(L"bin", b) == plat::kRegOk && b == allBytes;
  }));
}

TEST_F(Registry, ChangesFromAnotherProcessAreSeen) {
  RegKey key;
  ASSERT_EQ(key.Create(RegHive::LocalMachine, L"SOFTWARE\\X"), plat::kRegOk);
  ASSERT_EQ(key.SetDword(L"v", 1), plat::kRegOk);
  ASSERT_TRUE(mvtest::RunInChild([] {
    RegKey child;
    return child.Open(RegHive::LocalMachine, L"SOFTWARE\\X") == plat::kRegOk && child.SetDword(L"v", 2) == plat::kRegOk;
  }));
  uint32_t v = 0;
  // The key was opened before the child's write, so an answer from an old copy in memory would
  // still be 1.
  EXPECT_EQ(key.QueryDword(L"v", v), plat::kRegOk);
  EXPECT_EQ(v, 2u);
}

TEST_F(Registry, DeletingAKeyTakesEverythingBelow) {
  RegKey top;
  ASSERT_EQ(top.Create(RegHive::CurrentUser, L"Software\\Skarvel"), plat::kRegOk);
  RegKey deep;
  ASSERT_EQ(deep.Create(RegHive::CurrentUser, L"Software\\Skarvel\\mVentora\\Flags"), plat::kRegOk);
  ASSERT_EQ(deep.SetDword(L"Recover", 1), plat::kRegOk);
  RegKey other;
  ASSERT_EQ(other.Create(RegHive::CurrentUser, L"Software\\Skarvel\\Other"), plat::kRegOk);

  std::wstring name;
  // Only direct children are listed, in the spelling they were created with: Flags lies under
  // mVentora and does not show up here. The first index past the end gives kRegNotFound.
  ASSERT_EQ(top.EnumSubKey(0, name), plat::kRegOk);
  EXPECT_EQ(name, L"mVentora");
  ASSERT_EQ(top.EnumSubKey(1, name), plat::kRegOk);
  EXPECT_EQ(name, L"Other");
  EXPECT_EQ(top.EnumSubKey(2, name), plat::kRegNotFound);

  EXPECT_EQ(top.DeleteSubKey(L"MVENTORA"), plat::kRegOk);
  EXPECT_EQ(top.DeleteSubKey(L"mVentora"), plat::kRegNotFound);
  uint32_t v = 0;
  EXPECT_EQ(deep.QueryDword(L"Recover", v), plat::kRegNotFound) << "the key is gone";
  // A write through a key deleted meanwhile must not bring it back, unlike the first write after
  // OpenForWrite.
  EXPECT_EQ(deep.SetDword(L"Recover", 1), plat::kRegNotFound);
  RegKey reopened;
  EXPECT_EQ(reopened.Open(RegHive::CurrentUser, L"Software\\Skarvel\\mVentora\\Flags"), plat::kRegNotFound);
  EXPECT_EQ(other.Flush(), plat::kRegOk);
  EXPECT_EQ(top.DeleteValue(L"none"), plat::kRegNotFound);
}

TEST_F(Registry, FailedWriteChangesNothing) {
  RegKey key;
  ASSERT_EQ(key.Create(RegHive::LocalMachine, L"A"), plat::kRegOk);
  ASSERT_EQ(key.SetDword(L"kept", 7), plat::kRegOk);
  std::string before = ReadHostFile("Windows/Registry.dat");
  // The limit is the file's present size, so adding 100 characters cannot fit. It is set in a
  // child to keep it away from the other tests.
  EXPECT_TRUE(mvtest::RunInChildWithFileSizeLimit(before.size(), [&] {
    uint32_t v = 0;
    // The failed value must be gone from memory too. kRegNotFound shows that it is; a string left
    // behind would give kRegWrongType.
    return key.SetString(L"lost", std::wstring(100, L'x')) == plat::kRegIoError &&
           key.QueryDword(L"lost", v) == plat::kRegNotFound && key.QueryDword(L"kept", v) == plat::kRegOk && v == 7;
  }));
  EXPECT_EQ(ReadHostFile("Windows/Registry.dat"), before);
}

TEST_F(Registry, EachDeviceRootHasItsOwnRegistryAndBadLinesAreSkipped) {
  // Good lines stand among bad ones: n must be read although a garbage line comes before its key,
  // and the X line must leave no value behind.
  MakeHostFile("Windows/Registry.dat",
               "MVREG 1\ngarbage\nK HKLM\\A\nD n=5\nX bad=1\nS noequals\nK HKZZ\\B\nS lost=1\nK HKLM\\A\\\\C\nS t=ok\n");
  RegKey key;
  ASSERT_EQ(key.Open(RegHive::LocalMachine, L"A"), plat::kRegOk);
  uint32_t v = 0;
  EXPECT_EQ(key.QueryDword(L"n", v), plat::kRegOk);
  EXPECT_EQ(v, 5u);
  uint32_t type = 0;
  EXPECT_EQ(key.QueryType(L"bad", type), plat::kRegNotFound);

  std::string other = mvtest::MakeTempDir("root2");
  ASSERT_EQ(plat::SetDeviceRoot(other), 0);
  // The open key is looked up under the current root at each query, so its value vanishes with the
  // switch and returns with the old root.
  EXPECT_EQ(key.QueryDword(L"n", v), plat::kRegNotFound);
  ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
  EXPECT_EQ(key.QueryDword(L"n", v), plat::kRegOk);
  std::filesystem::remove_all(other);
}

}  // namespace
