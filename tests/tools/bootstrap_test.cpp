// tools/bootstrap, the first thing `make run` and `make test` do, over a fake
// package manager: it installs exactly what is missing, says what and why, and
// waits while another installation holds the lock instead of failing at once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Runs a copy of the bootstrap script in a temporary folder, with fake commands first in PATH, and
// checks its exit status, its output and the package manager calls it made. Small files steer the
// fakes: "installed" lists the packages present, each line of "locked" refuses one apt-get call,
// and "broken" makes the calls fail once no lock is left. The fake apt-get appends its arguments
// to "calls". A test therefore sets up these files, calls Start, and then reads the log.
struct ScriptRun {
  std::string output;
  // Stays -1 when the pipe could not be opened or the shell did not exit normally.
  int status = -1;
};

// A file that does not exist reads as "", which Calls relies on when apt-get was never run.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The output line that names the package ("" when none does).
std::string LineOf(const std::string& output, const std::string& package) {
  std::istringstream lines(output);
  // The two leading spaces and the one after the name make it match whole: "cmake" finds neither "
  // cmake-data ..." nor a sentence that mentions it.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  " + package + " ", 0) == 0) return line;
  return "";
}

// The search moves on by one character, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void WriteScript(const fs::path& path, const std::string& body) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // and no longer open for writing when it is run.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

class Bootstrap : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = mvtest::MakeTempDir("bootstrap");
    const fs::path source = fs::weakly_canonical(fs::path(mvtest::ProgramDataDir()) / "../tools/bootstrap");
    fs::create_directories(m_dir / "tools");
    fs::create_directories(m_dir / "bin");
    // The copy runs beside the packages.txt written next, so the tests do not depend on the
    // project's real package list.
    fs::copy_file(source, m_dir / "tools/bootstrap");
    std::ofstream(m_dir / "tools/packages.txt") << "# Debian packages (one a line)\n# build\ncmake\nninja-build\n"
                                                   "# libraries the system is built on\nlibmd-dev\n";
    // Installed: what the "installed" file lists ("dpkg-query -W -f=FORMAT NAME...").
    WriteScript(m_dir / "bin/dpkg-query",
                "shift 2\nfor p in \"$@\"; do\n"
                "  if grep -qx \"$p\" \"" + (m_dir / "installed").string() + "\"; then echo \"$p install ok installed\";\n"
                "  else echo \"dpkg-query: no packages found matching $p\" >&2; fi\ndone\n");
    // The lock is held for as many calls as the "locked" file has lines.
    WriteScript(m_dir / "bin/apt-get",
                "echo \"$*\" >> \"" + (m_dir / "calls").string() + "\"\n"
                "if [ -s \"" + (m_dir / "locked").string() + "\" ]; then\n"
                "  sed -i 1d \"" + (m_dir / "locked").string() + "\"\n"
                "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)' >&2\n"
                "  exit 100\nfi\n"
                "[ -e \"" + (m_dir / "broken").string() + "\" ] && { echo 'E: Unable to locate package libmd-dev' >&2; exit 100; }\n"
                "exit 0\n");
    // Runs the command as the same user; the name is looked up in PATH again, so apt-get still
    // reaches the fake.
    WriteScript(m_dir / "bin/sudo", "exec \"$@\"\n");
    // Returns at once, so a test that waits for the lock takes no real time.
    WriteScript(m_dir / "bin/sleep", "exit 0\n");
  }
  void TearDown() override { fs::remove_all(m_dir); }

  void Installed(const std::string& lines) { std::ofstream(m_dir / "installed") << lines; }
  void LockedFor(int calls) {
    std::ofstream locked(m_dir / "locked");
    for (int i = 0; i < calls; ++i) locked << "held\n";
  }
  std::string Calls() const { return ReadFile(m_dir / "calls"); }

  ScriptRun Start(const std::string& env = "") {
    ScriptRun run;
    // The assignments apply to this one command. The old PATH stays behind the fakes, which need
    // the real grep and sed, and standard error is merged so that messages can be checked too.
    const std::string command = "PATH=" + (m_dir / "bin").string() + ":$PATH " + env + " " +
                                (m_dir / "tools/bootstrap").string() + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
      // pclose gives a wait status, not an exit code, so it has to be decoded.
      const int status = pclose(pipe);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
  }

  fs::path m_dir;
};

TEST_F(Bootstrap, EverythingPresentDoesNothing) {
  Installed("cmake\nninja-build\nlibmd-dev\n");
  const ScriptRun run = Start();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Calls(), "") << "no package list refreshed, nothing installed";
}

TEST_F(Bootstrap, InstallsOnlyWhatIsMissingAndSaysWhatFor) {
  Installed("cmake\n");
  const ScriptRun run = Start();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("installing 2 Debian package(s)"), std::string::npos) << run.output;
  // The space before "build" matters: without it the package's own name, "ninja-build", would
  // satisfy the check.
  EXPECT_NE(LineOf(run.output, "ninja-build").find(" build"), std::string::npos) << run.output;
  EXPECT_NE(LineOf(run.output, "libmd-dev").find("libraries the system is built on"), std::string::npos) << run.output;
  EXPECT_EQ(LineOf(run.output, "cmake"), "") << "an installed package is not named\n" << run.output;
  const std::string calls = Calls();
  EXPECT_NE(calls.find("update -qq"), std::string::npos) << calls;
  // The names keep the order of the list, and the line end shows that nothing follows them.
  EXPECT_NE(calls.find("install -y -qq --no-install-recommends ninja-build libmd-dev\n"), std::string::npos) << calls;
}

TEST_F(Bootstrap, WaitsWhileAnotherInstallationHoldsTheLock) {
  Installed("cmake\nninja-build\n");
  LockedFor(3);
  const ScriptRun run = Start("BOOTSTRAP_LOCK_RETRY=1");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("another apt or dpkg is running; waiting"), std::string::npos) << run.output;
  const std::string calls = Calls();
  // Three refused calls and the one that gets through make 4. The lock is used up by then, so a
  // single install is enough.
  EXPECT_EQ(Count(calls, " update "), 4u) << "tried again until the lock is free\n" << calls;
  EXPECT_EQ(Count(calls, " install "), 1u) << calls;
  EXPECT_NE(run.output.find("installed libmd-dev"), std::string::npos) << run.output;
}

TEST_F(Bootstrap, GivesUpOnALockHeldPastItsLimitAndOnOtherErrorsAtOnce) {
  Installed("cmake\nninja-build\n");
  LockedFor(100);
  ScriptRun run = Start("BOOTSTRAP_LOCK_RETRY=1 BOOTSTRAP_LOCK_WAIT=3");
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("stayed locked for 3 s"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("held by process 4242"), std::string::npos) << "apt's own words are shown\n" << run.output;

  // The fake checks the lock before "broken", so a leftover lock would hide the other error. Both
  // exit with 100, which leaves only the message to tell them apart.
  fs::remove(m_dir / "locked");
  fs::remove(m_dir / "calls");
  std::ofstream(m_dir / "broken") << "";
  run = Start();
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Unable to locate package libmd-dev"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("waiting"), std::string::npos) << "no lock, no waiting\n" << run.output;
}

}  // namespace
