// A driver library or a command-line tool runs where there is no display and no
// sound: nothing of a display or audio stack may be among what it loads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/test_paths.h"

namespace {

// Lists what each driver library and tool loads, using ldd, and searches the text for display and
// sound libraries. ldd also follows the libraries that those libraries need, so an indirect
// dependency is found as well. Errors are kept in the text, and a failed start gives "".
std::string SharedLibrariesOf(const std::string& path) {
  std::string out;
  FILE* pipe = popen(("ldd " + path + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char line[512];
  while (fgets(line, sizeof line, pipe)) out += line;
  pclose(pipe);
  return out;
}

TEST(Layers, DriverLibrariesAndToolsLoadNoDisplayOrAudioStack) {
  const char* const kBinaries[] = {"drivers/norvik/libNorvik.so", "drivers/tessar/libTessar.so",
                                   "drivers/jov/libJov.so",       "drivers/jov302/libJov302.so",
                                   "drivers/brixa/libBrixa.so",   "drivers/dolvin/libDolvin.so",
                                   "drivers/marlo/libMarlo.so",   "drivers/qel/libQel.so",
                                   "drivers/quorra/libQuorra.so", "drivers/kestra/libKestra.so",
                                   "drivers/pelorin/libPelorin.so", "drivers/halvex/libHalvex.so",
                                   "drivers/sulvane/libSulvane.so",
                                   "drivers/ostrel4/libOstrel4.so",
                                   "tools/mvload/mvload",
                                   "tools/recorder-sim/recorder-sim"};
  // Name beginnings without a version, so "libSDL2" also matches "libSDL2-2.0.so.0".
  const char* const kStacks[] = {"libSDL2", "libX11", "libxcb", "libwayland", "libpulse", "libasound"};
  for (const char* binary : kBinaries) {
    const std::string libraries = SharedLibrariesOf(mvtest::BinaryDir() + "/" + binary);
    // An empty or failed listing holds none of the stacks and would pass the checks below, so libc
    // must be seen first to show that ldd really read the binary.
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << binary << ": " << libraries;
    for (const char* stack : kStacks) EXPECT_EQ(libraries.find(stack), std::string::npos) << binary << " loads " << stack;
  }
}

}  // namespace
