// A program's Today item installed from its folder and removed again: the
// library copied over a read-only one in "\Windows", one key however often it
// is installed, nothing registered without the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ui/shell/TodayItem.h"
#include "platform/os/fs/fs.h"
#include "platform/os/registry/registry.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kItem = L"\"Ventora Voviva\"";
constexpr const wchar_t* kLibrary = L"libVentoraToday.so";

class TodayItemInstall : public TempDeviceRoot {
 protected:
  int ItemKeys() {
    plat::RegKey items;
    if (items.Open(plat::RegHive::LocalMachine, kTodayItemsKey) != 0) return 0;
    int count = 0;
    std::wstring name;
    for (uint32_t i = 0; items.EnumSubKey(i, name) == 0; ++i) count += name == kItem;
    return count;
  }
  std::wstring Dll() {
    plat::RegKey key;
    std::wstring dll;
    if (key.Open(plat::RegHive::LocalMachine, std::wstring(kTodayItemsKey) + L"\\" + kItem) == 0)
      key.QueryString(L"DLL", dll);
    return dll;
  }
};

TEST_F(TodayItemInstall, TheLibraryIsCopiedOverAReadOnlyOneAndRegisteredOnce) {
  // Without the library in the program folder nothing is registered.
  EXPECT_FALSE(InstallTodayItem(L"\\Program Files\\mVentora", kLibrary, kItem));
  EXPECT_EQ(ItemKeys(), 0);

  MakeHostFile("Program Files/mVentora/libVentoraToday.so", "new library");
  MakeHostFile("Windows/libVentoraToday.so", "old library");
  ASSERT_EQ(plat::SetFileAttributes(L"\\Windows\\libVentoraToday.so", plat::FILE_ATTRIBUTE_READONLY), 0);
  ASSERT_TRUE(InstallTodayItem(L"\\Program Files\\mVentora\\", kLibrary, kItem));
  ASSERT_TRUE(InstallTodayItem(L"\\Program Files\\mVentora", kLibrary, kItem));
  EXPECT_EQ(ReadHostFile("Windows/libVentoraToday.so"), "new library");
  EXPECT_EQ(ItemKeys(), 1);
  EXPECT_EQ(Dll(), L"\\Windows\\libVentoraToday.so");

  EXPECT_TRUE(RemoveTodayItem(kLibrary, kItem));
  EXPECT_EQ(ItemKeys(), 0);
  EXPECT_FALSE(fs::exists(Host("Windows/libVentoraToday.so")));
  // A library already in "\Windows" is enough, as when the program folder lost it.
  MakeHostFile("Windows/libVentoraToday.so", "kept library");
  fs::remove(Host("Program Files/mVentora/libVentoraToday.so"));
  EXPECT_TRUE(InstallTodayItem(L"\\Program Files\\mVentora", kLibrary, kItem));
  EXPECT_EQ(ItemKeys(), 1);
}

}  // namespace
}  // namespace mvtest
