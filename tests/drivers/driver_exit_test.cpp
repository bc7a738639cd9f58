// A host that loads a driver library, calls it and ends without unloading it:
// the process still ends cleanly (the exported interface is public, not only
// for the two programs, which unload first).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_paths.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

class DriverExit : public TempDeviceRoot {};

void CallVersionAndExit(const std::string& path) {
  void* library = dlopen(path.c_str(), RTLD_NOW);
  if (!library) std::_Exit(2);
  auto version = reinterpret_cast<int (*)(char*, int, int*)>(dlsym(library, "Version"));
  if (!version) std::_Exit(3);
  int needed = 0;
  char text[4000];
  version(text, sizeof text, &needed);
  std::exit(0);
}

TEST_F(DriverExit, ALibraryLeftLoadedLetsTheProcessEndCleanly) {
  // The tests' clock has a thread of its own: a child made by fork alone could
  // inherit a lock it held, so each child is started afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* const kLibraries[][2] = {
      {"norvik", "Norvik"}, {"tessar", "Tessar"},   {"jov", "Jov"},         {"jov302", "Jov302"},
      {"brixa", "Brixa"},   {"dolvin", "Dolvin"},   {"marlo", "Marlo"},     {"kestra", "Kestra"},
      {"qel", "Qel"},       {"quorra", "Quorra"},   {"pelorin", "Pelorin"}, {"halvex", "Halvex"},
      {"sulvane", "Sulvane"}, {"ostrel4", "Ostrel4"}};
  for (const auto& [folder, name] : kLibraries) {
    const std::string path = BinaryDir() + "/drivers/" + folder + "/lib" + name + ".so";
    EXPECT_EXIT(CallVersionAndExit(path), ::testing::ExitedWithCode(0), "") << name;
  }
}

}  // namespace
}  // namespace mvtest
