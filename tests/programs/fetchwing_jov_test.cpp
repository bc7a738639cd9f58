// The recorder wizard with the Jov libraries against the recorder simulator
// holding the real flight: the GPS-NAV (recorder-sim gpsnav) and the 302
// (recorder-sim c302).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fstream>
#include <iterator>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "platform/os/registry/registry.h"
#include "tests/programs/support/wizard_declaration.h"
#include "tests/programs/support/wizard_run.h"
#include "wizard/settings/WizardSettings.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

class FetchwingJov : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/jov/libJov.so", Host("Program Files/mVentora/libJov.so"));
    fs::copy_file(BinaryDir() + "/drivers/jov302/libJov302.so", Host("Program Files/mVentora/libJov302.so"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
  // The simulator in the mode with the real flight and more options.
  void StartRecorder(const std::string& mode, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {mode, "--root", m_root, "--port", "COM5"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(m_source);
    m_sim = std::make_unique<CProgramRun>(arguments, BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  static std::vector<std::string> DownloadSteps(const std::string& device) {
    return {"device " + device, "interface COM5:", "wait-next", "actions 1", "tap-key next", "wait-page Downloadflight",
            "wait-next", "print", "folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
            "wait-status Flights downloaded.", "tap-key exit"};
  }
  std::vector<fs::path> Flights() const {
    std::vector<fs::path> files;
    if (fs::exists(Host("My Documents/Flights")))
      for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
    return files;
  }

  const std::string m_source = TestDataDir() + "/igc/0asljd01.igc";
};

constexpr const char* kGpsNav = "Cambridge GPS-NAV (Model 10,20 & 25)";
constexpr const char* kJov302 = "Jov302/CNv";

TEST_F(FetchwingJov, DownloadsTheFlightAsItsSource) {
  StartRecorder("gpsnav");
  ASSERT_EQ(Run(DownloadSteps(kGpsNav)), 0) << m_output << ReadHostFile("TMP/JOV.LOG").substr(0, 4000);
  std::vector<fs::path> igc;
  for (const auto& e : fs::directory_iterator(Host("My Documents/Flights")))
    if (e.path().extension() == ".IGC") igc.push_back(e.path());
  ASSERT_EQ(igc.size(), 1u) << m_output;
  EXPECT_EQ(igc[0].filename(), "0ASCZZZ1.IGC");
  EXPECT_TRUE(fs::exists(fs::path(igc[0]).replace_extension(".jov"))) << "the raw image beside it";
  CSourceFlight source, back;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", source, error)) << error;
  ASSERT_TRUE(ReadSourceFlight(igc[0].string(), back, error)) << error;
  // The recorder's pilot and glider are the source's.
  EXPECT_EQ(back.pilot, source.pilot);
  EXPECT_EQ(back.gliderType, source.gliderType);
  EXPECT_EQ(back.competitionId, source.competitionId);
  ASSERT_EQ(back.fixes.size(), source.fixes.size());
  for (size_t i = 0; i < source.fixes.size(); ++i) {
    ASSERT_EQ(back.fixes[i].time, source.fixes[i].time) << i;
    ASSERT_LE(std::abs(back.fixes[i].latitude - source.fixes[i].latitude), 1) << i;
    ASSERT_LE(std::abs(back.fixes[i].longitude - source.fixes[i].longitude), 1) << i;
    ASSERT_EQ(back.fixes[i].gnssAltitude, source.fixes[i].gnssAltitude) << i;
  }
}

// The 302 hands over the IGC file it keeps: the wizard's file is the source.
TEST_F(FetchwingJov, The302ListsAndCopiesItsFileAndTakesTheTypedDeclaration) {
  StartRecorder("c302");
  ASSERT_EQ(Run(DownloadSteps(kJov302)), 0) << m_output << ReadHostFile("TMP/JOV302.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("01:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("05:39:55"), std::string::npos) << m_output;
  const std::vector<fs::path> files = Flights();
  ASSERT_EQ(files.size(), 1u) << m_output;
  std::ifstream in(m_source, std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(ReadHostFile("My Documents/Flights/" + files[0].filename().string()), source);

  MakeHostFile("My Documents/turn.cup", kTypedDeclarationWaypoints);
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\Task.dcl";
  });
  std::vector<std::string> steps = {std::string("device ") + kJov302, "interface COM5:", "wait-next"};
  for (const std::string& step : TypedDeclarationSteps()) steps.push_back(step);
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/JOV302.LOG").substr(0, 4000);
  ExpectTypedDeclaration(ReadHostFile("My Documents/Task.dcl"), 12, 0.001, false);
}

// A declaration with a new pilot would erase the GPS-NAV's flights: the
// library's question reaches the pilot in the wizard, and Yes lets it through.
TEST_F(FetchwingJov, TheRecordersEraseQuestionReachesThePilot) {
  StartRecorder("gpsnav");
  MakeHostFile("My Documents/turn.cup", kTypedDeclarationWaypoints);
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\Task.dcl";
  });
  std::vector<std::string> steps = {std::string("device ") + kGpsNav, "interface COM5:", "wait-next"};
  for (const std::string& step : TypedDeclarationSteps()) {
    steps.push_back(step);
    if (step == "tap-key next" && steps.size() > 2 && steps[steps.size() - 2] == "print") steps.push_back("answer yes");
  }
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/JOV.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("message: Changing GPS-NAV configuration will erase 1 logs stored in recorder. Continue?"),
            std::string::npos)
      << m_output;
  // Read back from the recorder: the new pilot and the task (the GPS-NAV keeps no glider ID).
  CDrvDeclaration back;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(ReadHostFile("My Documents/Task.dcl"), back));
  EXPECT_EQ(back.pilot, L"Jane Pilot");
  EXPECT_EQ(back.gliderType, L"Discus 2");
  EXPECT_EQ(back.points.size(), 6u) << "take-off, four points, landing";
}

// An upload over the GPS-NAV's 250 waypoints asks first (No keeps the page);
// names it would refuse are put to the pilot, and what it gets is capitals.
TEST_F(FetchwingJov, TheUploadChecksAskThePilot) {
  StartRecorder("gpsnav");
  std::string many = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n";
  for (int i = 1; i <= 260; ++i)
    many += "\"WP" + std::to_string(i) + "\",,,4630.000N,00700.000E,100.0m,1,,,,,\r\n";
  MakeHostFile("My Documents/Many.cup", many);
  MakeHostFile("My Documents/Names.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"Lasham Gliding Club\",,,5111.000N,00101.900W,188.0m,5,,,,,\r\n"
               "\"Didcot-Power!\",,,5137.400N,00115.900W,60.0m,1,,,,,\r\n"
               "\"lower\",,,5130.000N,00100.000W,90.0m,1,,,,,\r\n");
  const std::vector<std::string> steps = {
      std::string("device ") + kGpsNav, "interface COM5:", "wait-next", "actions 6", "tap-key next",
      "file \\My Documents\\Many.cup", "tap-key next", "answer no", "file \\My Documents\\Names.cup",
      "tap-key next", "answer yes", "answer yes-to-all", "wait-status Upload completed.", "tap-key next",
      "wait-page Establishingconnection", "wait-next", "actions 5", "tap-key next",
      "file \\My Documents\\Back.cup", "tap-key next", "wait-status Download completed.", "tap-key exit"};
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/JOV.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("message: Number of waypoints exceeded (260, max=250). Continue?"), std::string::npos)
      << m_output;
  for (const char* name : {"Lasham Gliding Club", "Didcot-Power!"})
    EXPECT_NE(m_output.find(std::string("message: Waypoint name '") + name + "' doesn't meet required format."),
              std::string::npos)
        << name << "\n" << m_output;
  const std::string back = ReadHostFile("My Documents/Back.cup");
  for (const char* name : {"\"DIDCOTPOWER\"", "\"LOWER\""}) EXPECT_NE(back.find(name), std::string::npos) << back;
  EXPECT_NE(back.find("\"LASHAM"), std::string::npos) << back;
  EXPECT_EQ(back.find("\"Lasham"), std::string::npos) << back;
}

// At 3840 bytes a second the flight takes most of a minute; the wizard dies
// (a flat battery) while it comes in and leaves nothing in the flights folder.
TEST_F(FetchwingJov, AWizardKilledMidDownloadLeavesNoFile) {
  for (const auto& [mode, device] : {std::pair{"gpsnav", kGpsNav}, std::pair{"c302", kJov302}}) {
    SCOPED_TRACE(mode);
    StartRecorder(mode, {"--line-rate", "3840"});
    std::unique_ptr<CProgramRun> wizard = Start(DownloadSteps(device));
    ASSERT_TRUE(m_sim->WaitFor("line: 16384 bytes sent", 120000)) << m_sim->Output() << wizard->Output();
    ASSERT_EQ(wizard->Output().find("Flights downloaded."), std::string::npos) << "the flight is still coming";
    wizard->Kill();
    EXPECT_TRUE(Flights().empty()) << "nothing under the final name, no piece left behind";
    m_sim.reset();
  }
}

}  // namespace
}  // namespace mvtest
