// The recorder wizard with the Tessar library against the receiver simulator
// (recorder-sim tessar) serving the real flight as a track.
#include <gtest/gtest.h>

#include <filesystem>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "platform/os/registry/registry.h"
#include "tests/drivers/support/source_flight.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

// Checks the wizard's flight download, its line rates and its waypoint transfer in both directions
// against a simulated receiver on COM5. The fixture installs the driver library but starts no
// receiver, because the rate it listens at differs between tests: a test calls StartReceiver
// before it runs the wizard. What comes back is parsed and compared by value with the parsed
// source, not as text, except in the rate test, which only counts the saved files.
class FetchwingTessar : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/tessar/libTessar.so", Host("Program Files/mVentora/libTessar.so"));
    // Thousands of track points log two lines each: no waiting for the disk.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
  // The rate is the one the receiver listens at when the wizard first calls, not the one the
  // wizard asks for. Returning only after the pseudo terminal's path shows up in the output keeps
  // the wizard from opening COM5 too early.
  void StartReceiver(const std::string& rate = "19200") {
    m_sim = std::make_unique<CProgramRun>(
        std::vector<std::string>{"tessar", "--rate", rate, "--root", m_root, "--port", "COM5",
                                 TestDataDir() + "/igc/0asljd01.igc"},
        BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  static std::vector<std::string> Connect() { return {"device Tessar", "interface COM5:", "wait-next"}; }
};

TEST_F(FetchwingTessar, DownloadsTheTrackAsTheSourceFlight) {
  StartReceiver();
  std::vector<std::string> steps = Connect();
  for (const char* s : {"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "print",
                        "folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
                        "wait-status Flights downloaded.", "tap-key exit"})
    steps.push_back(s);
  ASSERT_EQ(Run(steps), 0) << m_output;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u) << m_output;
  // Both files go through the same reader, so the comparison is between fixes and the saved file
  // may differ from the source in its other lines.
  CSourceFlight source, back;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", source, error)) << error;
  ASSERT_TRUE(ReadSourceFlight(files[0].string(), back, error)) << error;
  ExpectSameFixes(back, source, false);
}

// 28 800 bit/s, a rate termios has no name for: asked for, the receiver is
// moved there and the track comes; a receiver listening there is found by AUTO.
TEST_F(FetchwingTessar, TheTrackComesAt28800AndAutoFindsAReceiverThere) {
  // In the first round the two rates differ, 9600 against 28800, so the track can come at the
  // asked rate only after a change; in the second the wizard is given no rate and has to find
  // 28800 itself.
  for (const auto& [listens, param] : {std::pair{"9600", "28800bps"}, std::pair{"28800", "AUTO"}}) {
    SCOPED_TRACE(param);
    StartReceiver(listens);
    // Without this the second round would start with the first round's flight in the folder, and
    // the count below could not tell which round saved it. In the first round there may be no
    // folder yet, which remove_all accepts.
    fs::remove_all(Host("My Documents/Flights"));
    ASSERT_EQ(Run({"device Tessar", std::string("param ") + param, "interface COM5:", "wait-next", "actions 1",
                   "tap-key next", "wait-page Downloadflight", "wait-next", "folder \\My Documents\\Flights",
                   "select 0", "tap-key next", "answer yes", "wait-status Flights downloaded.", "tap-key exit"}),
              0)
        << m_output << ReadHostFile("TMP/TESSAR.LOG").substr(0, 6000);
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("My Documents/Flights")), fs::directory_iterator()), 1);
    // Ends this receiver before the next round. The assignment in StartReceiver alone would
    // construct the new process first and destroy the old one after it, leaving two simulators on
    // COM5 for a while.
    m_sim.reset();
  }
}

TEST_F(FetchwingTessar, UploadsWaypointsAndReadsThemBack) {
  StartReceiver();
  MakeHostFile("My Documents/Up.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
               "\"HOME\",,,4630.000N,00715.000E,500.0m,5,,,,,,,\r\n"
               "\"TURN1\",,,4645.500N,00730.250E,1000.0m,1,,,,,,,\r\n");
  // Upload and download use different files, so the comparison at the end cannot pass by reading
  // the uploaded file again.
  PresetSettings([](CWizardSettings& s) {
    s.cupUpload = {L"\\My Documents\\Up.cup"};
    s.cupDownload = {L"\\My Documents\\Back.cup"};
  });
  std::vector<std::string> steps = Connect();
  for (const char* s : {"actions 4", "tap-key next", "file \\My Documents\\Up.cup", "tap-key next", "wait-status Upload completed.",
                        "tap-key next", "wait-page Establishingconnection", "wait-next", "actions 3", "tap-key next",
                        "file \\My Documents\\Back.cup", "tap-key next", "wait-status Download completed.", "tap-key exit"})
    steps.push_back(s);
  ASSERT_EQ(Run(steps), 0) << m_output;
  CDrvWaypointSet sent, back;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(ReadHostFile("My Documents/Up.cup"), sent));
  ASSERT_TRUE(CDrvTextCodec().ReadCup(ReadHostFile("My Documents/Back.cup"), back)) << m_output;
  // Stops here on a wrong count, since the loop below indexes both points.
  ASSERT_EQ(back.waypoints.size(), 2u) << ReadHostFile("My Documents/Back.cup");
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.waypoints[i].name, sent.waypoints[i].name);
    EXPECT_NEAR(back.waypoints[i].latitude, sent.waypoints[i].latitude, 1e-7);
    EXPECT_NEAR(back.waypoints[i].longitude, sent.waypoints[i].longitude, 1e-7);
    // Positions and elevation get a tolerance, names do not: a stored elevation of 500 passes as
    // 499.96 but fails as 499.9.
    EXPECT_NEAR(back.waypoints[i].elevation, sent.waypoints[i].elevation, 0.05);
  }
}

}  // namespace
}  // namespace mvtest
