// A pilot's fingers on the task dialogs of the real mventora: a tap into an
// editable drop-down's text makes it the field in focus, so what is typed
// there is kept, and the "+"/"-" buttons and the up and down arrows step the
// field in focus, never the one before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

using mvtest::Holds;

class MventoraDialogInput : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-dialog-input"); }
  void TearDown() override { fs::remove_all(m_root); }

  // The sample flight's profile, whose task's first point (COR 14) is a 5 km cylinder.
  std::string Run(const std::string& script, const std::string& speed = "5000") {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", m_root + "/root", "--headless", "--script", path, "--play-sample", "--speed",
                             speed});
    const int status = run.Finish();
    EXPECT_EQ(status, 0) << run.Output();
    EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
    return run.Output();
  }

  std::string m_root;
};

// The task editor's first point in its dialog.
constexpr char kOpenPoint[] = "button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\npress Edit\nwait-dialog taskpoint\n";
constexpr char kClosePoint[] = "softkey 1\nwait-dialog task\n";

TEST_F(MventoraDialogInput, TextTypedIntoAnAngleDropDownIsKept) {
  const std::string output = Run(std::string(kOpenPoint) + "press-id 1074\ntype 3\nprint\npress-id 1078\n" +
                                 kClosePoint + "press Edit\nwait-dialog taskpoint\nprint\n" + kClosePoint +
                                 "softkey 2\nanswer no\n");
  // Typed in front of the "0°" it showed; read when the pilot went on to Radius1.
  const size_t typed = output.find("dialog taskpoint\n");
  const size_t reopened = output.find("dialog taskpoint\n", typed + 1);
  ASSERT_NE(reopened, std::string::npos) << output;
  EXPECT_TRUE(Holds(output.substr(typed, reopened - typed), "  Angle2\n  30\u00b0\n")) << output;
  EXPECT_TRUE(Holds(output.substr(reopened), "  Angle2\n  30\u00b0\n")) << output;
}

// Each step reaches the field tapped last, whichever kind of field came before.
TEST_F(MventoraDialogInput, StepsAndArrowsActOnTheFieldInFocus) {
  const std::string point = std::string(kOpenPoint) +
                            // Radius1, then Angle1: the small "-" is Angle1's.
                            "press-id 1078\npress-id 1080\npress-id 1130\nprint\n"
                            // Angle2, then the up arrow twice.
                            "press-id 1074\nkey 38\nkey 38\nprint\n"
                            // Back on Radius1: the large "+" and the down arrow.
                            "press-id 1078\npress-id 1127\nkey 40\nprint\n" +
                            kClosePoint;
  const std::string options =
      "softkey 32030\nwait-dialog taskoptions\n"
      // MacCready first, then each stepped field: three small "+" on Below time.
      "press-id 1259\npress-id 1181\npress-id 1244\npress-id 1244\npress-id 1244\n"
      // An unset start altitude, speed or below altitude stays unset: each gets a value from its list first.
      "select 1262 1000\nselect 1182 130\nselect 1260 1000\n"
      "press-id 1180\npress-id 1243\npress-id 1262\npress-id 1243\npress-id 1182\npress-id 1244\n"
      "press-id 1260\npress-id 1244\nprint\n"
      // The arrows on Task time.
      "press-id 1180\nkey 38\nkey 38\nkey 40\nprint\n"
      "press Start settings\nwait-dialog startsettings\n"
      // Unset minutes take 0 at the first step, then count from it.
      "press-id 1356\npress-id 1244\npress-id 1244\npress-id 1357\npress-id 1243\npress-id 1243\n"
      "press-id 1358\nkey 38\npress-id 1243\n"
      "print\nsoftkey 2\nwait-dialog taskoptions\nsoftkey 2\nwait-dialog task\nsoftkey 2\nanswer no\n";
  // In real time: at a fast replay a slow machine's script could see the task
  // move on from its first point before the dialog opens.
  const std::string output = Run(point + options, "1");
  const std::vector<std::string> expected = {
      // Angle1 180° down by one; Radius1 untouched.
      "  Radius1\n  5.00km\n  Angle1\n  179\u00b0\n",
      // Angle2 0° up twice by the arrow.
      "  Angle2\n  2\u00b0\n",
      // Radius1 up by the large step, down by the small one.
      "  Radius1\n  5.90km\n",
      // The MacCready stays; every field tapped took its own step.
      "  Task time\n  00:15\n  Start procedure\n  Start alt. [m]\n  1050\n  Start gsp. [km/h]\n  131\n",
      "  Before start\n  Below alt. [m]\n  1001\n  Below time [s]\n  20\n",
      "  Mc [m/s] - 93km/h\n  0.0\n",
      // Task time 00:15 up twice and down once by the arrows.
      "  Task time\n  00:16\n",
      "  Wait before\n  1\n  min\n  Start window\n  10\n  min\n  Wait after\n  15\n  min\n",
  };
  for (const std::string& part : expected) EXPECT_TRUE(Holds(output, part)) << part << "\n" << output;
}

// A held press on the task editor's second row opens that point's dialog.
TEST_F(MventoraDialogInput, TapAndHoldOnATaskRowOpensItsPoint) {
  const std::string output = Run("button 5\nwait-dialog menu\nchoose Task\nwait-dialog task\nhold-row 1061 1\nwait-dialog taskpoint\nprint\n"
                                 "softkey 2\nwait-dialog task\nsoftkey 2\n");
  EXPECT_TRUE(Holds(output, "dialog taskpoint\n  Point\n  NORTH\n")) << output;
}

// Ticked on the Hardware page, the flight properties come by themselves a
// while after the next start on the receiver's port.
TEST_F(MventoraDialogInput, TheFlightPropertiesPopUpAfterAStartWhenTheHardwarePageSaysSo) {
  std::string output = Run("button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Hardware\n"
                           "wait-dialog settings\npress Popup 'Flight properties' dialog\nprint\nsoftkey 1\nwait-page 0\n");
  EXPECT_TRUE(Holds(output, "  [x] Popup 'Flight properties' dialog\n")) << output;
  // Slow enough that the map still gets the receiver's fixes.
  output = Run("wait-dialog maccreadyaltitude\nprint\nsoftkey 2\nwait-page 0\n", "50");
  EXPECT_TRUE(Holds(output, "dialog maccreadyaltitude\n")) << output;
}

}  // namespace
