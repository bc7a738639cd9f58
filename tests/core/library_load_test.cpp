/*
 * Loads a sample library and checks that the loader passes it the program's own allocation pool
 * exactly once, by asking the library what it received through two exported functions.
 */
#include "core/io/LibraryLoad.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/memory/FixedAllocPool.h"
#include "tests/support/temp_device_root.h"

namespace {

class LibraryLoadTest : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    InstallSampleLibrary();
    // The pool is global to the process, so one that already exists is kept.
    if (!GetFixedAlloc()) InitFixedAllocPool();
  }
};

TEST_F(LibraryLoadTest, HandsTheProgramPoolToTheLibrary) {
  plat::HMODULE module = LoadLibraryWithAlloc(L"\\Program Files\\mVentora\\sample.dll");
  ASSERT_NE(module, nullptr) << plat::GetLibraryError();
  auto seen = reinterpret_cast<void* (*)()>(plat::GetProcAddress(module, "GetFixedAllocSeen"));
  auto calls = reinterpret_cast<int (*)()>(plat::GetProcAddress(module, "GetFixedAllocCalls"));
  ASSERT_NE(seen, nullptr);
  ASSERT_NE(GetFixedAlloc(), nullptr);
  EXPECT_EQ(seen(), GetFixedAlloc());
  EXPECT_EQ(calls(), 1);
  UnloadLibrary(module);
  // A missing library yields null, and unloading null must be harmless.
  EXPECT_EQ(LoadLibraryWithAlloc(L"\\Program Files\\mVentora\\missing.dll"), nullptr);
  UnloadLibrary(nullptr);
}

}  // namespace
