// The questions a start asks in boxes on the real mventora, answered by the
// pilot's script: the profile whose loading did not finish last time, the
// port whose opening did not finish, a flights folder that cannot be made.
// Each mark is cleared once asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

using mvtest::kSaveAndExit;
using mvtest::Holds;
using mvtest::ReadWholeFile;

class MventoraStartupQuestions : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-startup"); }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path StoreFile() const { return fs::path(m_root) / "Program Files" / "mVentora" / "MQVGLOB.XML"; }

  // The marks a run leaves when it ends while loading the profile and while opening the port.
  void LeaveMarks(const std::string& loading, const std::string& opening) {
    fs::create_directories(StoreFile().parent_path());
    std::ofstream(StoreFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                                  "<GLOBAL><MVENTORA><FLAGS><MARKLOADINGPROFILE>" << loading
                               << "</MARKLOADINGPROFILE><OPENINGPORTPROFILE>" << opening
                               << "</OPENINGPORTPROFILE></FLAGS></MVENTORA></GLOBAL>\n";
  }

  std::string Run(const std::string& script, int& status, const std::vector<std::string>& input) {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> arguments = {"--root", m_root, "--headless", "--speed", "5000", "--script", path};
    arguments.insert(arguments.end(), input.begin(), input.end());
    mvtest::CProgramRun run(arguments);
    status = run.Finish();
    return run.Output();
  }

  std::string m_root;
};

constexpr const char* kProfile = "\\My Documents\\mVentora\\Default.xml";

TEST_F(MventoraStartupQuestions, AFailedStartAndAFailedConnectionAskAndTheAnswersDecide) {
  struct Case {
    const char* answers;
    bool defaults;  // the profile is not loaded
  };
  const Case cases[] = {{"answer yes\nanswer yes\n", true}, {"answer no\nanswer no\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    // Each case on a fresh device root (a reset saves a profile of defaults).
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    // The marks name the profile in other letter cases: the names compare without case.
    LeaveMarks(kProfile, "\\my documents\\MVENTORA\\default.xml");
    int status = -1;
    const std::string output = Run(std::string(c.answers) + kSaveAndExit, status, {"--play-sample"});
    ASSERT_EQ(status, 0) << output;
    EXPECT_TRUE(Holds(output, "message: Previous start failed. Do you want to reset all settings to defaults?\n")) << output;
    EXPECT_TRUE(Holds(output, "message: Previous connection to GPS failed. Do you want to start in simulation mode?\n"))
        << output;
    // Defaults name the demonstration files, put in place from the sample.
    EXPECT_EQ(Holds(output, "demo.cup"), c.defaults) << output;
    EXPECT_EQ(Holds(output, "waypoints: 3 from \\My Documents\\mVentora\\Sample.cup"), !c.defaults) << output;
    EXPECT_EQ(Holds(output, "the simulator gives the fixes"), c.defaults) << output;
    EXPECT_EQ(Holds(output, "mVentora: playing "), !c.defaults) << output;
    // Asked once: the marks are gone, also after the port was opened for the sample.
    const std::string store = ReadWholeFile(StoreFile());
    EXPECT_TRUE(Holds(store, "<MARKLOADINGPROFILE></MARKLOADINGPROFILE>")) << store;
    EXPECT_TRUE(Holds(store, "<OPENINGPORTPROFILE></OPENINGPORTPROFILE>")) << store;
  }
}

// Nobody to answer (no window, no script): no box waits; the profile loads
// and the port is read, as a No would have it.
TEST_F(MventoraStartupQuestions, WithNobodyToAnswerTheStartGoesOnAsANo) {
  LeaveMarks(kProfile, kProfile);
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "5000"});
  ASSERT_TRUE(run.WaitFor("main frame", 120000)) << run.Output();
  run.Terminate();
  run.Finish();
  const std::string output = run.Output();
  EXPECT_TRUE(Holds(output, "reset all settings to defaults? -- nobody to answer (no window, no script): no")) << output;
  EXPECT_TRUE(Holds(output, "simulation mode? -- nobody to answer (no window, no script): no")) << output;
  EXPECT_TRUE(Holds(output, "waypoints: 3 from")) << output;
}

// The storage card is missing (a file in its place): the flights folder
// cannot be made; the pilot chooses another on the settings' "Files" page.
TEST_F(MventoraStartupQuestions, AMissingFlightsFolderOpensTheFilesPageUntilThereIsOne) {
  std::ofstream(m_root + "/SDMMC") << "not a card\n";
  int status = -1;
  const std::string output = Run(
      "answer yes\nwait-dialog settings\nprint\nsoftkey 2\n"  // cancelled: asked again
      "answer yes\nwait-dialog settings\nset 1160 \\Flights\nsoftkey 1\nwait-page 0\n" + std::string(kSaveAndExit),
      status, {"--simulator"});
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "message: Flights folder does not exist. Do you want to select another folder?\n")) << output;
  EXPECT_TRUE(Holds(output, "  title Settings - Files\n")) << output;
  EXPECT_TRUE(fs::is_directory(fs::path(m_root) / "Flights")) << output;
  const std::string profile = ReadWholeFile(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml");
  EXPECT_TRUE(Holds(profile, "\\Flights\\<")) << profile;
}

// A flights folder that can be made is made without a question.
TEST_F(MventoraStartupQuestions, AFlightsFolderThatCanBeMadeIsMadeWithoutAsking) {
  int status = -1;
  const std::string output = Run(kSaveAndExit, status, {"--simulator"});
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "Flights folder does not exist")) << output;
  EXPECT_TRUE(fs::is_directory(fs::path(m_root) / "SDMMC" / "Flights")) << output;
}

}  // namespace
