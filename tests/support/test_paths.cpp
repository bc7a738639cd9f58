/*
 * Gives tests their folders: four paths fixed at compile time by macros, and a new one under /tmp
 * per MakeTempDir call.
 */
#include "tests/support/test_paths.h"

#include <cstdlib>
#include <stdexcept>

namespace mvtest {
std::string TestDataDir() { return MV_TESTDATA_DIR; }
std::string ProgramDataDir() { return MV_PROGRAM_DATA_DIR; }
std::string FixturesDir() { return MV_TEST_FIXTURES_DIR; }
std::string BinaryDir() { return MV_BINARY_DIR; }

std::string MakeTempDir(const std::string& tag) {
  std::string pattern = "/tmp/mv-" + tag + "-XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern then holds the created folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}
}  // namespace mvtest
