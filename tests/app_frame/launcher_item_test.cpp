// The launcher item (a per-user desktop entry) and the companion link, which
// has no transport here and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/frame/CompanionLink.h"
#include "app/frame/LauncherItem.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged; a file that cannot be opened gives an empty string, so the
// comparisons fail without an exception.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the value of the first Exec line, or an empty string when there is none. The pattern is
// six characters with its leading newline, hence the offset; the search for the line's end starts
// one past that newline so as not to find it again. A last line without a newline is returned up
// to the end of the text.
std::string ExecLine(const std::string& entry) {
  const size_t at = entry.find("\nExec=");
  if (at == std::string::npos) return {};
  return entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
}

// Points the per-user data folder at a fresh temporary directory for each test, so that entries
// land there and not in the user's own folder, and puts the environment back afterwards.
class LauncherItem : public ::testing::Test {
 protected:
  void SetUp() override {
    m_home = mvtest::MakeTempDir("launcher");
    const char* old = std::getenv("XDG_DATA_HOME");
    m_saved = old ? old : "";
    // Kept apart from the saved text because a variable set to nothing and one not set at all are
    // restored differently.
    m_had = old != nullptr;
    setenv("XDG_DATA_HOME", m_home.c_str(), 1);
  }
  void TearDown() override {
    if (m_had) setenv("XDG_DATA_HOME", m_saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    fs::remove_all(m_home);
  }
  std::string m_home;
  std::string m_saved;
  bool m_had = false;
};

TEST_F(LauncherItem, InstallingTwiceLeavesOneEntryThatStartsTheProgram) {
  std::string error;
  ASSERT_TRUE(InstallLauncherItem("mventora", "mVentora", "/opt/mventora/mventora", error)) << error;
  const std::string path = m_home + "/applications/mventora.desktop";
  EXPECT_EQ(LauncherItemPath("mventora"), path);
  const std::string first = ReadFile(path);
  EXPECT_EQ(first.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(first.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(first.find("\nName=mVentora\n"), std::string::npos);
  EXPECT_EQ(ExecLine(first), "\"/opt/mventora/mventora\"");

  fs::permissions(path, fs::perms::owner_read);  // an old read-only entry is replaced too
  ASSERT_TRUE(InstallLauncherItem("mventora", "mVentora", "/opt/mventora/mventora", error)) << error;
  EXPECT_EQ(ReadFile(path), first);
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(m_home + "/applications")) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1u) << "no temporary file left";

  EXPECT_TRUE(RemoveLauncherItem("mventora"));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(RemoveLauncherItem("mventora")) << "gone already";
}

// The program's path reaches the launcher's command line: characters the
// entry format gives a meaning are escaped, paths that could smuggle a
// second line or a relative lookup are refused.
TEST_F(LauncherItem, TheProgramPathCannotSteerTheLaunchersCommandLine) {
  struct Case {
    const char* path;
    const char* exec;  // nullptr: refused
  };
  // Two layers of escaping add up here: quoting puts a backslash before a special character, then
  // the entry's string format doubles each backslash. A dollar sign therefore ends up behind two
  // backslashes, and a single backslash becomes four. A percent sign is doubled instead, since it
  // starts a field code.
  const Case cases[] = {
      {"/home/pilot/My Programs/mventora", "\"/home/pilot/My Programs/mventora\""},
      {"/opt/$HOME/mv", "\"/opt/\\\\$HOME/mv\""},
      {"/opt/a\"b`c/mv", "\"/opt/a\\\\\"b\\\\`c/mv\""},
      {"/opt/100%/mv", "\"/opt/100%%/mv\""},
      {"/opt/back\\slash/mv", "\"/opt/back\\\\\\\\slash/mv\""},
      {"mventora", nullptr},
      {"", nullptr},
      {"/opt/mv\nExec=/bin/sh", nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool ok = InstallLauncherItem("mventora", "mVentora", c.path, error);
    EXPECT_EQ(ok, c.exec != nullptr) << c.path;
    // The substitute text keeps a null pointer out of the string comparison when a path that
    // should be refused was accepted.
    if (ok) EXPECT_EQ(ExecLine(ReadFile(LauncherItemPath("mventora"))), c.exec ? c.exec : "(refused)") << c.path;
    else EXPECT_FALSE(error.empty());
  }
  std::string error;
  EXPECT_FALSE(InstallLauncherItem("../mventora", "mVentora", "/opt/mv", error));
  EXPECT_FALSE(InstallLauncherItem("mventora", "mVentora\nExec=/bin/sh", "/opt/mv", error));
}

// With the data variable gone and a relative HOME there is no absolute folder to fall back on, so
// the path is empty and the install fails with an error text. HOME is restored here because
// TearDown only restores the data variable.
TEST_F(LauncherItem, WithoutADataFolderNothingIsWritten) {
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  setenv("HOME", "relative/home", 1);
  std::string error;
  EXPECT_EQ(LauncherItemPath("mventora"), "");
  EXPECT_FALSE(InstallLauncherItem("mventora", "mVentora", "/opt/mv", error));
  EXPECT_FALSE(error.empty());
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(CompanionLink, SendingAFileTellsThePilotToConnectTheDevice) {
  CCompanionLink link;
  EXPECT_FALSE(link.IsConnected());
  std::wstring told;
  int removed = 0;
  EXPECT_FALSE(SendFileToCompanion(link, 0, L"\\SDMMC\\Flights\\a.igc", [&](int32_t) { ++removed; },
                                   [&](const std::wstring& text) { told = text; }));
  EXPECT_EQ(told, L"Trovan Live is not connected. Please connect to continue.");
  EXPECT_EQ(removed, 0);

  struct Taking : CCompanionLink {
    bool CanTakeFile(const std::wstring&) const override { return true; }
  } taking;
  std::vector<int32_t> kinds;
  told.clear();
  // The callback gets a number derived from the kind, not the kind itself: 0 arrives as 34 and 1
  // as 36, once for each accepted file.
  for (int32_t kind : {0, 1}) {
    EXPECT_TRUE(SendFileToCompanion(taking, kind, L"a.igc", [&](int32_t k) { kinds.push_back(k); },
                                    [&](const std::wstring& text) { told = text; }));
  }
  EXPECT_EQ(kinds, (std::vector<int32_t>{34, 36}));
  EXPECT_TRUE(told.empty());
}

}  // namespace
