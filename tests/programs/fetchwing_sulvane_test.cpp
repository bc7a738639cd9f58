// The recorder wizard (and once mventora's download) with the Sulvane library
// against the XC Trainer simulator (recorder-sim sulvane). The instrument sends only when its pilot
// starts the transfer: the test presses (SIGUSR1) each time the library's
// log says it listens on a cleared line for a transfer of the instrument's.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/data/DrvData.h"
#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "tests/programs/support/menu_steps.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class FetchwingSulvane : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/sulvane/libSulvane.so", Host("Program Files/mVentora/libSulvane.so"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
  void TearDown() override {
    m_stop = true;
    if (m_pilot.joinable()) m_pilot.join();
    WizardRun::TearDown();
  }
  void StartInstrument(const std::string& sends, const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = {"sulvane", "--send", sends, "--root", m_root, "--port", "COM1"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back(m_source);
    m_sim = std::make_unique<CProgramRun>(arguments, BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  // The pilot presses at the library's n-th flush of the line (1-based) for
  // each n of presses; the log is made anew at each load of the library.
  void PressAtFlushes(std::set<size_t> presses) {
    m_pilot = std::thread([this, presses] {
      size_t seen = 0, flushes = 0;
      while (!m_stop) {
        const size_t now = Count(ReadHostFile("TMP/SULVANE.LOG"), "flushed chars");
        if (now < seen) seen = 0;
        for (; seen < now; ++seen)
          if (presses.count(++flushes)) m_sim->Signal(SIGUSR1);
        plat::Sleep(20);
      }
    });
  }
  static std::vector<std::string> Steps(std::initializer_list<const char*> more) {
    // The instrument is asked nothing at open: the wizard's first open (AUTO,
    // COM1 first) finds it. Typing another port would race that open.
    std::vector<std::string> steps = {"device Aircotec XC Trainer", "wait-next"};
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
  }
  std::vector<fs::path> Flights() const {
    std::vector<fs::path> files;
    if (fs::exists(Host("My Documents/Flights")))
      for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
    return files;
  }

  const std::string m_source = TestDataDir() + "/igc/0asljd01.igc";
  std::atomic<bool> m_stop{false};
  std::thread m_pilot;
};

const char* const kDownload[] = {"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "print",
                                 "folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
                                 "wait-status Flights downloaded.", "tap-key exit"};

TEST_F(FetchwingSulvane, ReceivesListsAndDownloadsTheFlightAsItsSource) {
  StartInstrument("flight");
  PressAtFlushes({1});
  std::vector<std::string> steps = Steps({});
  steps.insert(steps.end(), std::begin(kDownload), std::end(kDownload));
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/SULVANE.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("01:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("05:39:55"), std::string::npos) << m_output;
  const std::vector<fs::path> files = Flights();
  ASSERT_EQ(files.size(), 1u) << m_output;
  EXPECT_EQ(files[0].filename(), "0ASI0YA1.igc");
  CSourceFlight source, back;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(m_source, source, error)) << error;
  ASSERT_TRUE(ReadSourceFlight(files[0].string(), back, error)) << error;
  ASSERT_EQ(back.fixes.size(), source.fixes.size());
  for (size_t i = 0; i < source.fixes.size(); ++i) {
    ASSERT_EQ(back.fixes[i].time, source.fixes[i].time) << i;
    ASSERT_LE(std::abs(back.fixes[i].latitude - source.fixes[i].latitude), 1) << i;
    ASSERT_LE(std::abs(back.fixes[i].longitude - source.fixes[i].longitude), 1) << i;
    ASSERT_EQ(back.fixes[i].gnssAltitude, source.fixes[i].gnssAltitude) << i;
  }
}

// The instrument's line stalls for good inside the 101st fix: the flight is
// kept marked cut off, said so in one box, and copied to the card.
TEST_F(FetchwingSulvane, AFlightCutByAStalledLineIsKeptMarkedAndSaidSo) {
  StartInstrument("flight", {"--stop-after", std::to_string(40 + 30 * 100 + 13)});
  PressAtFlushes({1});
  ASSERT_EQ(Run(Steps({"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "folder \\My Documents\\Flights",
                       "select 0", "tap-key next", "answer yes", "box-title", "answer ok", "wait-status Flights downloaded.",
                       "print", "tap-key exit"})),
            0)
      << m_output << ReadHostFile("TMP/SULVANE.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("message: The flight 0ASI0YA1.igc is cut off: the line went silent after 100 of "),
            std::string::npos)
      << m_output;
  EXPECT_NE(m_output.find("box title: Fetchwing\n"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("Flights downloaded. Cut off: 0ASI0YA1.igc.\n"), std::string::npos) << m_output;
  EXPECT_EQ(m_output.find("External code"), std::string::npos) << m_output;
  for (const char* folder : {"My Documents/Flights/", "SDMMC/Flights/"}) {
    const std::string file = ReadHostFile(std::string(folder) + "0ASI0YA1.igc");
    EXPECT_EQ(Count(file, "\r\nB"), 100u) << folder;
    EXPECT_NE(file.find("\r\nLACTFLIGHT CUT OFF: 100 OF "), std::string::npos) << folder;
  }
}

// The same stalled line in mventora's "Download last flight": the same box,
// the flight kept with its mark.
TEST_F(FetchwingSulvane, MventoraKeepsAFlightCutByAStalledLineMarkedAndSaysSo) {
  StartInstrument("flight", {"--stop-after", std::to_string(40 + 30 * 100 + 13)});
  // The dialog may listen first on the interface it had before COM1 is set:
  // the pilot presses at each of the first listens (a transfer nobody hears
  // is flushed at the next).
  PressAtFlushes({1, 2, 3});
  const std::string path = Host("script.txt");
  std::ofstream(path) << OpenDownloadSteps() << "select 1002 Aircotec XC Trainer\n"
                         "set 1003 COM1:\nbox-title\nanswer ok\nwait-text downloaded.\nprint\nsoftkey 1\n"
                      << kSaveAndExit;
  CProgramRun run({"--root", m_root, "--headless", "--simulator", "--script", path});
  ASSERT_EQ(run.Finish(), 0) << run.Output() << ReadHostFile("TMP/SULVANE.LOG").substr(0, 4000);
  const std::string output = run.Output();
  EXPECT_NE(output.find("message: The flight 0ASI0YA1.igc is cut off: the line went silent after 100 of "),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("box title: Ventora Voviva\n"), std::string::npos) << output;
  EXPECT_NE(output.find(" downloaded. Cut off: 0ASI0YA1.igc.\n"), std::string::npos) << output;
  const std::string file = ReadHostFile("SDMMC/Flights/0ASI0YA1.igc");
  EXPECT_EQ(Count(file, "\r\nB"), 100u);
  EXPECT_NE(file.find("\r\nLACTFLIGHT CUT OFF: 100 OF "), std::string::npos);
}

TEST_F(FetchwingSulvane, AWizardKilledMidTransferLeavesNoFlightFile) {
  StartInstrument("flight");
  // A flush the pilot's press missed (its log made anew between two looks) is
  // answered at the next: a press nobody hears is flushed away.
  PressAtFlushes({1, 2, 3});
  std::vector<std::string> steps = Steps({});
  steps.insert(steps.end(), std::begin(kDownload), std::end(kDownload));
  std::unique_ptr<CProgramRun> wizard = Start(steps);
  bool receiving = false;
  for (int i = 0; i < 6000 && !receiving; ++i) {
    receiving = Count(ReadHostFile("TMP/SULVANE.LOG"), "DEVICE->PC") > 200;
    if (!receiving) plat::Sleep(20);
  }
  ASSERT_TRUE(receiving) << ReadHostFile("TMP/SULVANE.LOG").substr(0, 4000);
  wizard->Kill();
  EXPECT_TRUE(Flights().empty());
}

TEST_F(FetchwingSulvane, UploadsWaypointsAndTheRouteAndReadsThemBack) {
  StartInstrument("waypoints,route");
  MakeHostFile("My Documents/Up.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
               "\"HOME\",,,4630.000N,00715.000E,500.0m,5,,,,,,,\r\n"
               "\"TURN1\",,,4645.500N,00730.250E,1000.0m,1,,,,,,,\r\n"
               "\"TURN2\",,,4620.125N,00750.000E,1500.0m,1,,,,,,,\r\n"
               "-----Related Tasks-----\r\n"
               "\"Task\",\"???\",\"HOME\",\"TURN1\",\"TURN2\",\"HOME\",\"???\"\r\n");
  PresetSettings([](CWizardSettings& s) {
    s.cupUpload = {L"\\My Documents\\Up.cup"};
    s.cupDownload = {L"\\My Documents\\Back.cup"};
  });
  CDrvWaypointSet sent, back;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(ReadHostFile("My Documents/Up.cup"), sent));
  // Each upload flushes the line as well: the downloads are the 2nd and 4th flush.
  PressAtFlushes({2, 4});
  ASSERT_EQ(Run(Steps({"actions 4", "tap-key next", "file \\My Documents\\Up.cup", "tap-key next", "wait-status Upload completed.",
                       "tap-key next", "wait-page Establishingconnection", "wait-next", "actions 3", "tap-key next",
                       "file \\My Documents\\Back.cup", "tap-key next", "wait-status Download completed.", "tap-key exit"})),
            0)
      << m_output << ReadHostFile("TMP/SULVANE.LOG").substr(0, 4000);
  ASSERT_TRUE(CDrvTextCodec().ReadCup(ReadHostFile("My Documents/Back.cup"), back)) << m_output;
  ASSERT_EQ(back.waypoints.size(), 3u) << ReadHostFile("My Documents/Back.cup");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.waypoints[i].name, sent.waypoints[i].name);
    EXPECT_NEAR(back.waypoints[i].latitude, sent.waypoints[i].latitude, 1e-9);
    EXPECT_NEAR(back.waypoints[i].longitude, sent.waypoints[i].longitude, 1e-9);
    EXPECT_EQ(back.waypoints[i].elevation, sent.waypoints[i].elevation);
  }
  ASSERT_EQ(Run(Steps({"actions 8", "tap-key next", "file \\My Documents\\Up.cup", "tap-key next", "wait-status Upload completed.",
                       "tap-key next", "wait-page Establishingconnection", "wait-next", "actions 7", "tap-key next",
                       "file \\My Documents\\Back.cup", "tap-key next", "answer yes", "wait-status Download completed.",
                       "tap-key exit"})),
            0)
      << m_output << ReadHostFile("TMP/SULVANE.LOG").substr(0, 4000);
  back = CDrvWaypointSet();
  ASSERT_TRUE(CDrvTextCodec().ReadCup(ReadHostFile("My Documents/Back.cup"), back)) << m_output;
  ASSERT_EQ(back.routes.size(), 1u) << ReadHostFile("My Documents/Back.cup");
  EXPECT_EQ(back.routes[0].points, (std::vector<int>{-1, 0, 1, 2, 0, -1}));
  ASSERT_EQ(back.waypoints.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back.waypoints[i].name, sent.waypoints[i].name);
}

}  // namespace
}  // namespace mvtest
