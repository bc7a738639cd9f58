// The wizard's soft keys as the pilot taps them: after a message box, a
// question or the options sheet the page keeps its bar, and a tap on the
// drawn key leads on; the title bar follows the pages.
#include <gtest/gtest.h>

#include "tests/programs/support/wizard_run.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

constexpr char kTwoWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
    "\"ALPHA\",,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n"
    "\"BRAVO\",,,4640.500N,00710.250E,900.0m,1,,,,,\r\n";

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FetchwingSoftKeys : public WizardRun {};

// A file that is not there: the box, OK, and the page's keys still answer:
// Back to the first page, Next again, a good file, Next sends it.
TEST_F(FetchwingSoftKeys, TheWaypointPageKeepsItsKeysAfterAMissingFile) {
  StartSimulator();
  MakeHostFile("My Documents/Up.cup", kTwoWaypoints);
  const int status = Run(Join(ConnectSteps(), {"actions 6", "tap-key next", "file \\My Documents\\Missing.cup",
                                               "tap-key next", "answer ok", "tap-key back",
                                               "wait-page Establishingconnection", "wait-next", "tap-key next",
                                               "file \\My Documents\\Up.cup", "tap-key next",
                                               "wait-status Upload completed.", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(m_output.find("message: File does not exist!"), std::string::npos) << m_output;
}

// No waypoints on the task page: whichever the answer, and after the options
// sheet, Next is there and sends the declaration.
TEST_F(FetchwingSoftKeys, TheTaskPageKeepsNextAfterTheQuestionAndTheOptionsSheet) {
  MakeHostFile("My Documents/turn.cup", kTwoWaypoints);
  for (const char* answer : {"no", "yes"}) {
    SCOPED_TRACE(answer);
    // No waypoint file yet, whatever the run before loaded.
    PresetSettings([](CWizardSettings& s) {
      s.fileDecl = L"\\My Documents\\Task.dcl";
      s.fileWaypoints.clear();
    });
    StartSimulator();
    std::vector<std::string> steps = Join(ConnectSteps(), {"actions 10", "tap-key next", "wait-page UploadTasks",
                                                           "field 1014 Jane Pilot", "tap-key next",
                                                           std::string("answer ") + answer});
    // No: the pilot opens the sheet with its key; yes opened it.
    if (std::string(answer) == "no") steps.push_back("tap-key options");
    steps = Join(steps, {"wait-dialog settings", "set 1026 \\My Documents\\turn.cup", "tap-key ok",
                         "wait-page Uploadflightdeclaration", "type al", "arrow down", "type b", "tap-key next",
                         "wait-status Declaration uploaded.", "tap-key exit"});
    const int status = Run(steps);
    ASSERT_EQ(status, 0) << m_output;
    EXPECT_NE(m_output.find("message: No waypoints loaded."), std::string::npos) << m_output;
    m_sim.reset();
  }
}

// One point is no task: the pilot is told so (nothing failed on the line),
// nothing is sent, and Back leads away from the progress page.
TEST_F(FetchwingSoftKeys, AOnePointDeclarationIsTooShortAndNotSent) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup", kTwoWaypoints);
  PresetSettings([](CWizardSettings& s) {
    s.fileDecl = L"\\My Documents\\Task.dcl";
    s.fileWaypoints = L"\\My Documents\\turn.cup";
  });
  const int status = Run(Join(ConnectSteps(), {"actions 10", "tap-key next", "wait-page UploadTasks", "tap-key next",
                                               "wait-page Uploadflightdeclaration", "type al", "tap-key next",
                                               "answer ok", "tap-key back", "wait-page Establishingconnection",
                                               "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(m_output.find("message: The task is too short: a declaration needs at least two points."),
            std::string::npos)
      << m_output;
  EXPECT_EQ(m_output.find("External code"), std::string::npos) << m_output;
  EXPECT_EQ(ReadHostFile("My Documents/Task.dcl"), "") << "nothing declared";
}

// The title bar names the shown page; the options sheet names itself and its
// page while it is open and gives the title back when it closes.
TEST_F(FetchwingSoftKeys, TheTitleBarNamesThePageAlsoAfterTheOptionsSheet) {
  StartSimulator();
  const int status = Run(Join(ConnectSteps(), {"title", "tap-key options", "wait-dialog settings", "sheet-page 1",
                                               "title", "tap-key ok", "title", "actions 10", "tap-key next",
                                               "wait-page UploadTasks", "title", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(m_output.find("title: Establishing connection\ntitle:  Options  - Files\ntitle: Establishing connection\n"
                          "title: Pilot data\n"),
            std::string::npos)
      << m_output;
}

}  // namespace
}  // namespace mvtest
