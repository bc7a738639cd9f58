// The recorder wizard with the Qel library against the recorder simulator
// (recorder-sim qel) serving the real flight: a download, and the sample
// declaration sent and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "platform/os/registry/registry.h"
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
    m_sim = std::make_unique<CProgramRun>(
        std::vector<std::string>{"qel", "--root", m_root, "--port", "COM5", m_source},
        BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  std::vector<std::string> Connect(std::vector<std::string> more) const {
    std::vector<std::string> steps = {"device NORVIK - Nano, Sxxx varios", "interface COM5:", "wait-next"};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  }
  const std::string m_source = TestDataDir() + "/igc/0asljd01.igc";
};

TEST_F(FetchwingQel, ListsAndDownloadsTheRecordersFile) {
  ASSERT_EQ(Run(Connect({"actions 1", "next", "wait-page Downloadflight", "wait-next", "print",
                         "folder \\My Documents\\Flights", "select 0", "next", "answer yes",
                         "wait-status Flights downloaded.", "exit"})),
            0)
      << m_output << ReadHostFile("TMP/QEL.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("01:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("05:39:55"), std::string::npos) << m_output;
  std::ifstream in(m_source, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(ReadHostFile("My Documents/Flights/0asljd01.igc"), source) << m_output;
}

// Four turn points of the waypoint file the wizard loads at start.
constexpr const char* kWaypointFile =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
    "\"ALPHA\",ALP,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n"
    "\"ALTBURG\",ALT,,4631.000N,00701.000E,1000.0m,1,,,,,\r\n"
    "\"BRAVO\",BRV,,4640.500N,00710.250E,900.0m,1,,,,,\r\n"
    "\"CHARLIE\",CHA,,4615.750N,00722.125E,800.0m,1,,,,,\r\n";

// Degrees and minutes of the file as radians.
double Rad(int degrees, double minutes) { return (degrees + minutes / 60.0) * 3.14159265358979323846 / 180.0; }

TEST_F(FetchwingQel, SendsThePilotsTypedDeclarationAndReadsItBackEqual) {
  MakeHostFile("My Documents/turn.cup", kWaypointFile);
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\Task.dcl";
  });
  // Typed: ALPHA (the first name that begins so), a step right to the next
  // waypoint (ALTBURG), CHARLIE, BRAVO, and back to ALPHA to close the task.
  const std::vector<std::string> typed = {
      "actions 10", "next", "wait-page UploadTasks", "field 1014 Jane Pilot", "field 1015 JP",
      "field 1016 Discus 2", "field 1017 D-1234", "field 1018 Club", "next",
      "wait-page Uploadflightdeclaration", "type al", "arrow right", "arrow down", "type CH", "arrow down", "type b",
      "arrow down", "type ALP", "print", "next", "wait-status Declaration uploaded.", "next",
      "wait-page Establishingconnection", "wait-next", "actions 9", "next",
      "wait-status Declaration downloaded.", "exit"};
  ASSERT_EQ(Run(Connect(typed)), 0) << m_output << ReadHostFile("TMP/QEL.LOG").substr(0, 4000);
  const std::string log = ReadHostFile("TMP/QEL.LOG");
  EXPECT_NE(log.find("Declaration written, result = 0"), std::string::npos) << log.substr(0, 4000);
  EXPECT_NE(log.find("Declaration read, result = 0"), std::string::npos) << log.substr(0, 4000);
  // The file now holds what the recorder answered.
  CDrvDeclaration back;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(ReadHostFile("My Documents/Task.dcl"), back));
  EXPECT_EQ(back.pilot, L"Jane Pilot");
  EXPECT_EQ(back.gliderType, L"Discus 2");
  EXPECT_EQ(back.gliderId, L"D-1234");
  EXPECT_EQ(back.competitionClass, L"Club");
  struct SPoint {
    const wchar_t* name;
    double latitude, longitude;
  };
  const SPoint expected[] = {{L"ALTBURG", Rad(46, 31), Rad(7, 1)},
                             {L"CHARLIE", Rad(46, 15.75), Rad(7, 22.125)},
                             {L"BRAVO", Rad(46, 40.5), Rad(7, 10.25)},
                             {L"ALPHA", Rad(46, 30), Rad(7, 0)}};
  ASSERT_EQ(back.points.size(), 6u) << "take-off, four points, landing\n" << m_output;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(back.points[i + 1].name, expected[i].name) << i;
    EXPECT_NEAR(back.points[i + 1].latitude, expected[i].latitude, 1e-6) << i;
    EXPECT_NEAR(back.points[i + 1].longitude, expected[i].longitude, 1e-6) << i;
  }
}

}  // namespace
}  // namespace mvtest
