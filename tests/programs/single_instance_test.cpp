// One copy per device root: the lock in the user's runtime folder, the
// hand-over to the running copy, and a killed copy that blocks nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "programs/mventora/application/SingleInstance.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(SingleInstance, ASecondStartOnTheSameRootHandsOverAndAnotherRootRuns) {
  const std::string folder = mvtest::MakeTempDir("instance");
  chmod(folder.c_str(), 0700);
  std::atomic<int> fronts{0};
  {
    CSingleInstance first(folder, "/root/a");
    ASSERT_TRUE(first.Acquire([&] { ++fronts; }));
    CSingleInstance second(folder, "/root/a");
    EXPECT_FALSE(second.Acquire(nullptr));
    EXPECT_TRUE(second.HandOver(1, 0));
    EXPECT_EQ(fronts.load(), 1);
    CSingleInstance other(folder, "/root/b");
    EXPECT_TRUE(other.Acquire(nullptr));
  }
  // The first copy ended: nobody answers, and the next start runs.
  CSingleInstance late(folder, "/root/a");
  EXPECT_FALSE(late.HandOver(2, 10));
  EXPECT_TRUE(late.Acquire(nullptr));
  fs::remove_all(folder);
}

TEST(SingleInstance, AKilledHolderLeavesNoLockBehind) {
  const std::string folder = mvtest::MakeTempDir("instance");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    CSingleInstance holder(folder, "/root");
    const char held = holder.Acquire(nullptr) ? 1 : 0;
    if (write(ready[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 1);
  {
    CSingleInstance second(folder, "/root");
    EXPECT_FALSE(second.Acquire(nullptr));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  // The socket file it left is still there; the next start takes over.
  CSingleInstance next(folder, "/root");
  EXPECT_TRUE(fs::exists(next.SocketPath()));
  EXPECT_TRUE(next.Acquire(nullptr));
  CSingleInstance after(folder, "/root");
  EXPECT_TRUE(after.HandOver(1, 0));
  fs::remove_all(folder);
}

TEST(SingleInstance, OnlyAPrivateFolderOfOursHoldsTheLock) {
  const std::string base = mvtest::MakeTempDir("instance");
  struct SCase {
    const char* name;
    mode_t mode;
    bool link;
    bool privateFolder;
  } cases[] = {{"private", 0700, false, true}, {"open", 0755, false, false}, {"group", 0770, false, false},
               {"link", 0700, true, false}};
  for (const SCase& c : cases) {
    const std::string path = base + "/" + c.name;
    if (c.link) {
      mkdir((path + "-target").c_str(), 0700);
      symlink((path + "-target").c_str(), path.c_str());
    } else {
      mkdir(path.c_str(), 0700);
      chmod(path.c_str(), c.mode);
    }
    EXPECT_EQ(CSingleInstance::IsPrivateFolder(path), c.privateFolder) << c.name;
  }
  EXPECT_FALSE(CSingleInstance::IsPrivateFolder(base + "/missing"));
  // Without a folder of ours every start runs and nothing is made elsewhere.
  CSingleInstance first("", "/root"), second("", "/root");
  EXPECT_TRUE(first.Acquire(nullptr));
  EXPECT_TRUE(second.Acquire(nullptr));
  EXPECT_TRUE(first.LockPath().empty());
  fs::remove_all(base);
}

// The real program: a second start on the running copy's root ends at once
// with status 0 and the running copy hears of it; a start on another root runs.
TEST(SingleInstance, TheRealProgramHandsASecondStartOver) {
  const std::string root = mvtest::MakeTempDir("instance-run");
  mvtest::CProgramRun first({"--root", root, "--play-sample", "--speed", "1"});
  ASSERT_TRUE(first.WaitFor("playing ", 60000)) << first.Output();
  mvtest::CProgramRun second({"--root", root});
  EXPECT_EQ(second.Finish(), 0) << second.Output();
  EXPECT_NE(second.Output().find("already runs on this device root: it was brought to the front"), std::string::npos)
      << second.Output();
  EXPECT_TRUE(first.WaitFor("a second start was handed over to this copy", 60000)) << first.Output();
  first.Terminate();
  EXPECT_EQ(first.Finish(), 0) << first.Output();
  fs::remove_all(root);
}

}  // namespace
