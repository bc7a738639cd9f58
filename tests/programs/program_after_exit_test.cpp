// A program started after the exit: an absolute path only, its arguments
// passed as they are, never through a shell.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "programs/mventora/application/ProgramAfterExit.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramAfterExit, OnlyAnAbsolutePathStartsAndItsArgumentsReachNoShell) {
  const std::string folder = mvtest::MakeTempDir("after-exit");
  // A file name a shell would split at the blank and the ';'.
  const std::string name = folder + "/a b;c";
  std::string error;
  const pid_t pid = StartProgramAfterExit({"/usr/bin/touch", {name}}, error);
  ASSERT_GT(pid, 0) << error;
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(name));
  EXPECT_FALSE(fs::exists(folder + "/a"));

  const struct {
    const char* path;
    const char* said;
  } refused[] = {{"touch", "not an absolute path"}, {"", "not an absolute path"},
                 {"./touch", "not an absolute path"}, {"/no/such/program", "/no/such/program: "}};
  for (const auto& c : refused) {
    error.clear();
    EXPECT_EQ(StartProgramAfterExit({c.path, {folder + "/x"}}, error), -1) << c.path;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.path << ": " << error;
  }
  EXPECT_FALSE(fs::exists(folder + "/x"));
  fs::remove_all(folder);
}

}  // namespace
