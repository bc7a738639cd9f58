/*
 * Puts a sample library under a temporary device root, loads it by its handheld path, calls two of
 * its exports, and checks that bad paths give a null module.
 */
#include "platform/os/system/library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace {

class LibraryTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    InstallSampleLibrary();
  }
};

TEST_F(LibraryTest, LoadsFromTheProgramFolderAndFindsExports) {
  plat::HMODULE module = plat::LoadLibrary(L"\\program files\\mventora\\SAMPLE.DLL");
  ASSERT_NE(module, nullptr) << plat::GetLibraryError();
  using SetFn = void (*)(void*);
  using SeenFn = void* (*)();
  auto set = reinterpret_cast<SetFn>(plat::GetProcAddress(module, "SetFixedAlloc"));
  auto seen = reinterpret_cast<SeenFn>(plat::GetProcAddress(module, "GetFixedAllocSeen"));
  ASSERT_NE(set, nullptr);
  ASSERT_NE(seen, nullptr);
  // The address of this local serves as the value: getting it back shows that both exports work on
  // the same state of the one loaded module.
  int token = 0;
  set(&token);
  EXPECT_EQ(seen(), &token);
  // A name the library does not export gives null and an error text; the module stays loaded and
  // still has to be freed.
  EXPECT_EQ(plat::GetProcAddress(module, "DevOpen"), nullptr);
  EXPECT_FALSE(plat::GetLibraryError().empty());
  EXPECT_TRUE(plat::FreeLibrary(module));
}

TEST_F(LibraryTest, RefusesMissingFilesAndPathsOutsideTheRoot) {
  EXPECT_EQ(plat::LoadLibrary(L"\\Program Files\\mVentora\\none.dll"), nullptr);
  EXPECT_FALSE(plat::GetLibraryError().empty());
  std::string outside = mvtest::BinaryDir() + "/tests/libs/libmv_sample_library.so";
  EXPECT_EQ(plat::LoadLibrary(plat::Utf8ToWide(outside)), nullptr);
  EXPECT_EQ(plat::LoadLibrary(L"\\..\\x.dll"), nullptr);
  EXPECT_FALSE(plat::FreeLibrary(nullptr));
}

}  // namespace
