// The recorder wizard with the LO4 library against the LO4 logger simulator
// (recorder-sim lo4) holding the real flight.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/data/DrvData.h"
#include "platform/os/registry/registry.h"
#include "tests/drivers/support/source_flight.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

class FetchwingLo4 : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/ostrel4/libOstrel4.so", Host("Program Files/mVentora/libOstrel4.so"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    StartLogger({});
  }
  // The logger on COM5, replacing one that runs; options such as "--line-rate".
  void StartLogger(const std::vector<std::string>& options, const std::string& flight = "") {
    m_sim.reset();
    std::vector<std::string> arguments = {"lo4", "--root", m_root, "--port", "COM5"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(flight.empty() ? TestDataDir() + "/igc/0asljd01.igc" : flight);
    m_sim = std::make_unique<CProgramRun>(arguments, BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  static std::vector<std::string> Connect() {
    return {"device LX4000,LX500,LX5000,LX400 (LO4 logger)", "interface COM5:", "wait-next"};
  }
  // The wizard asks to make the folder when it does not exist yet.
  static std::vector<std::string> DownloadSteps(bool folderExists = false) {
    std::vector<std::string> steps = Connect();
    for (const char* s : {"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "print",
                          "folder \\My Documents\\Flights", "select 0", "tap-key next"})
      steps.push_back(s);
    if (!folderExists) steps.push_back("answer yes");
    steps.push_back("wait-status Flights downloaded.");
    steps.push_back("tap-key exit");
    return steps;
  }
  std::vector<fs::path> Flights() const {
    std::vector<fs::path> files;
    if (fs::exists(Host("My Documents/Flights")))
      for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
    return files;
  }
  void ExpectTheSourceFlight(const fs::path& file) const {
    CSourceFlight source, back;
    std::string error;
    ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", source, error)) << error;
    ASSERT_TRUE(ReadSourceFlight(file.string(), back, error)) << error;
    ExpectSameFixes(back, source, false);
  }
};

TEST_F(FetchwingLo4, ListsAndDownloadsTheFlightAsItsSource) {
  ASSERT_EQ(Run(DownloadSteps()), 0) << m_output << ReadHostFile("TMP/OSTREL4.LOG").substr(0, 4000);
  // The list shows the source's date, take-off and landing.
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("1:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("5:39:55"), std::string::npos) << m_output;
  const std::vector<fs::path> files = Flights();
  ASSERT_EQ(files.size(), 1u) << m_output;
  EXPECT_EQ(files[0].filename(), "0ASfLO41.IGC");
  ExpectTheSourceFlight(files[0]);
}

// A flight of 7 630 fixes, longer than the logger's ring of 6 143 records: the
// logger runs over the flight's own start, and the list shows what is left,
// from the oldest fix kept (10:24:48), the date gone with the start.
TEST_F(FetchwingLo4, AFlightLongerThanTheRingListsWhatTheRingKept) {
  std::string igc = "AFILLO4\r\nHFDTE291010\r\n";
  for (int i = 0; i < 7630; ++i) {
    const int t = 36000 + i;
    char line[64];
    std::snprintf(line, sizeof line, "B%02d%02d%02d%07dN00712345EA0100001000\r\n", t / 3600, t / 60 % 60, t % 60,
                  4612345 + i % 40000);
    igc += line;
  }
  const std::string path = m_root + "/long.igc";
  std::ofstream(path, std::ios::binary) << igc;
  StartLogger({}, path);
  std::vector<std::string> steps = Connect();
  for (const char* s : {"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "print", "tap-key exit"}) steps.push_back(s);
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/OSTREL4.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("--.--.--"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("10:24:48"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("12:07:09"), std::string::npos) << m_output;
}

// The logger at the bytes a second of 38400 baud: the flight memory takes
// half a minute, and the wizard dies (a flat battery) while it comes in.
TEST_F(FetchwingLo4, AWizardKilledMidDownloadLeavesNoFileAndTheNextDownloadSucceeds) {
  StartLogger({"--line-rate", "3840"});
  std::unique_ptr<CProgramRun> wizard = Start(DownloadSteps());
  ASSERT_TRUE(m_sim->WaitFor("line: 8192 bytes sent", 120000)) << m_sim->Output() << wizard->Output();
  ASSERT_EQ(m_sim->Output().find("line: 98304 bytes sent"), std::string::npos) << "the memory is still coming";
  wizard->Kill();
  EXPECT_TRUE(Flights().empty()) << "nothing under the final name, no piece left behind";

  // A save cut by a kill leaves its hidden temporary file beside the final
  // name; the next download of that flight clears it and is not misled (no
  // question about a file that exists).
  MakeHostFile("My Documents/Flights/.0ASfLO41.IGC.k1Ll3d", "B1000");
  StartLogger({});
  ASSERT_EQ(Run(DownloadSteps(true)), 0) << m_output << ReadHostFile("TMP/OSTREL4.LOG").substr(0, 4000);
  const std::vector<fs::path> files = Flights();
  ASSERT_EQ(files.size(), 1u) << m_output;
  EXPECT_EQ(files[0].filename(), "0ASfLO41.IGC");
  ExpectTheSourceFlight(files[0]);
}

TEST_F(FetchwingLo4, UploadsWaypointsAndReadsThemBack) {
  MakeHostFile("My Documents/Up.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
               "\"HOME\",,,4630.000N,00715.000E,500.0m,5,,,,,,,\r\n"
               "\"TURN1\",,,4645.000N,00730.000E,1000.0m,1,,,,,,,\r\n");
  PresetSettings([](CWizardSettings& s) {
    s.cupUpload = {L"\\My Documents\\Up.cup"};
    s.cupDownload = {L"\\My Documents\\Back.cup"};
  });
  std::vector<std::string> steps = Connect();
  // Its waypoints travel with its tasks: the combined transfers.
  for (const char* s : {"actions 6", "tap-key next", "file \\My Documents\\Up.cup", "tap-key next", "wait-status Upload completed.",
                        "tap-key next", "wait-page Establishingconnection", "wait-next", "actions 5", "tap-key next",
                        "file \\My Documents\\Back.cup", "tap-key next", "wait-status Download completed.", "tap-key exit"})
    steps.push_back(s);
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/OSTREL4.LOG").substr(0, 4000);
  CDrvWaypointSet sent, back;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(ReadHostFile("My Documents/Up.cup"), sent));
  ASSERT_TRUE(CDrvTextCodec().ReadCup(ReadHostFile("My Documents/Back.cup"), back)) << m_output;
  ASSERT_EQ(back.waypoints.size(), sent.waypoints.size()) << ReadHostFile("My Documents/Back.cup");
  for (size_t i = 0; i < sent.waypoints.size(); ++i) {
    std::wstring name = back.waypoints[i].name;
    while (!name.empty() && name.back() == L' ') name.pop_back();
    EXPECT_EQ(name, sent.waypoints[i].name);
    EXPECT_NEAR(back.waypoints[i].latitude, sent.waypoints[i].latitude, 1e-6);
    EXPECT_NEAR(back.waypoints[i].longitude, sent.waypoints[i].longitude, 1e-6);
    EXPECT_EQ(back.waypoints[i].style, sent.waypoints[i].style);
  }
}

}  // namespace
}  // namespace mvtest
