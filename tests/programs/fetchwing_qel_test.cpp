// The recorder wizard with the Qel library against the recorder simulator
// (recorder-sim qel) serving the real flight: a download, and the sample
// declaration sent and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/registry/registry.h"
#include "tests/programs/support/wizard_declaration.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

class FetchwingQel : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/qel/libQel.so", Host("Program Files/mVentora/libQel.so"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::vector<std::string> arguments{"qel", "--root", m_root, "--port", "COM5", m_source};
    const std::vector<std::string> more = SimOptions();
    arguments.insert(arguments.end(), more.begin(), more.end());
    m_sim = std::make_unique<CProgramRun>(arguments, BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  virtual std::vector<std::string> SimOptions() const { return {}; }
  std::vector<std::string> Connect(std::vector<std::string> more) const {
    std::vector<std::string> steps = {"device NORVIK - Nano, Sxxx varios", "interface COM5:", "wait-next"};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  }
  const std::string m_source = TestDataDir() + "/igc/0asljd01.igc";
};

TEST_F(FetchwingQel, ListsAndDownloadsTheRecordersFile) {
  ASSERT_EQ(Run(Connect({"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "print",
                         "folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
                         "wait-status Flights downloaded.", "tap-key exit"})),
            0)
      << m_output << ReadHostFile("TMP/QEL.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("01:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("05:39:55"), std::string::npos) << m_output;
  std::ifstream in(m_source, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(ReadHostFile("My Documents/Flights/0asljd01.igc"), source) << m_output;
}

// The recorder leaves two requests of the flight's lines unanswered: while the
// second try waits (its whole 20 s) the page says so, then the flight comes
// whole.
class FetchwingQelSilent : public FetchwingQel {
 protected:
  std::vector<std::string> SimOptions() const override { return {"--silent-chunks", "2"}; }
};

TEST_F(FetchwingQelSilent, ThePageShowsTheTriesOfASilentLine) {
  ASSERT_EQ(Run(Connect({"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "folder \\My Documents\\Flights",
                         "select 0", "tap-key next", "answer yes", "wait-status Downloading flight: 0asljd01.igc... no answer, try 2 of 5",
                         "wait-status Flights downloaded.", "tap-key exit"})),
            0)
      << m_output << ReadHostFile("TMP/QEL.LOG").substr(0, 4000);
  std::ifstream in(m_source, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(ReadHostFile("My Documents/Flights/0asljd01.igc"), source);
}

TEST_F(FetchwingQel, SendsThePilotsTypedDeclarationAndReadsItBackEqual) {
  MakeHostFile("My Documents/turn.cup", kTypedDeclarationWaypoints);
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\Task.dcl";
  });
  ASSERT_EQ(Run(Connect(TypedDeclarationSteps())), 0) << m_output << ReadHostFile("TMP/QEL.LOG").substr(0, 4000);
  const std::string log = ReadHostFile("TMP/QEL.LOG");
  EXPECT_NE(log.find("Declaration written, result = 0"), std::string::npos) << log.substr(0, 4000);
  EXPECT_NE(log.find("Declaration read, result = 0"), std::string::npos) << log.substr(0, 4000);
  // The file now holds what the recorder answered.
  ExpectTypedDeclaration(ReadHostFile("My Documents/Task.dcl"), 99, 0.001);
}

// "Edit" on the task page gives a point a zone of its own; the recorder gets
// it and gives it back with the declaration.
TEST_F(FetchwingQel, APointsOwnZoneFromTheEditorReachesTheRecorder) {
  MakeHostFile("My Documents/turn.cup", kTypedDeclarationWaypoints);
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\Task.dcl";
  });
  ASSERT_EQ(Run(Connect({"actions 10", "tap-key next", "wait-page UploadTasks", "field 1014 Jane Pilot", "tap-key next",
                         "wait-page Uploadflightdeclaration", "type al", "arrow down", "type CH", "arrow down",
                         "type b", "arrow up", "press Edit", "wait-dialog taskpoint", "set 1078 1.5km",
                         "softkey 1", "print", "tap-key next", "wait-status Declaration uploaded.", "tap-key next",
                         "wait-page Establishingconnection", "wait-next", "actions 9", "tap-key next",
                         "wait-status Declaration downloaded.", "tap-key exit"})),
            0)
      << m_output << ReadHostFile("TMP/QEL.LOG").substr(0, 4000);
  const std::string back = ReadHostFile("My Documents/Task.dcl");
  // CHARLIE, the first turn point, has index 0; the start and the finish keep
  // the wizard's default zones of 3 km.
  EXPECT_NE(back.find("OZ=0,Style=1,R1=1.500km"), std::string::npos) << back;
  EXPECT_NE(back.find("OZ=-1,Style=2,R1=3.000km"), std::string::npos) << back;
  EXPECT_NE(back.find("OZ=1,Style=3,R1=3.000km"), std::string::npos) << back;
}

}  // namespace
}  // namespace mvtest
