// A traffic device's log played through the pseudo-terminal: the program
// without a screen prints the connection and the alarm notices the pilot
// would see, and tells that the traffic container is registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <filesystem>
#include <fstream>
#include <string>

#include "input/feeder/TrafficLog.h"

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

using mvtest::Holds;
using mvtest::ReadWholeFile;

namespace {
namespace fs = std::filesystem;

// The sentence framed: '$', the body, '*', its checksum, CR LF.
std::string Framed(const std::string& body) { return mvtest::WithChecksum(body) + "\r\n"; }

// The traffic device's log with a text of its own flight log ("$PFLAL") in
// the middle of the flight.
std::string SampleWithDeviceLogText(const std::string& root, const std::string& text) {
  std::ifstream in(mvtest::TestDataDir() + "/nmea/pflaf01.nmea");
  const std::string path = root + "/pflaf01-pflal.nmea";
  std::ofstream out(path, std::ios::binary);
  int n = 0;
  for (std::string line; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << line << "\r\n";
    if (n == 100) out << Framed("PFLAL," + text);
  }
  return path;
}

// The folder whose presence turns the raw logs of the port on.
std::string RawLogFolder(const std::string& root) {
  const std::string folder = root + "/My Documents/NMEALOG";
  fs::create_directories(folder);
  return folder;
}

TEST(MventoraTraffic, AnApproachingAircraftIsAnnouncedByClockPositionAndDistance) {
  const std::string root = mvtest::MakeTempDir("mventora-traffic");
  const std::string rawLogs = RawLogFolder(root);
  mvtest::CProgramRun run({"--root", root, "--sample", SampleWithDeviceLogText(root, "Hello pilot"), "--speed", "4"});
  const int status = run.Finish();
  const std::string& output = run.Output();
  EXPECT_EQ(status, 0) << output;
  const std::string log = mvtest::ProgramLog(output);
  EXPECT_TRUE(Holds(log, "hook SetTrafficSink: registered")) << log;
  EXPECT_TRUE(Holds(output, "notice: Radar connected: KESTRA\n")) << output;
  // Straight ahead and closing: the first alarm, then the last before it passes.
  EXPECT_TRUE(Holds(output, "notice: Traffic 12 o'clock: H.dist.:1.89km, V.dist.:Above 1m")) << output;
  EXPECT_TRUE(Holds(output, "notice: Traffic 12 o'clock: H.dist.:96m, V.dist.:Above 1m")) << output;
  // The flight file keeps the target's reports: each of its lines is one of the
  // log's "$PFLAA" reports (straight ahead, no east offset: direction 270 by the
  // record's rule), ending with the closest.
  std::vector<std::string> reported;
  std::ifstream source(mvtest::TestDataDir() + "/nmea/pflaf01.nmea");
  for (std::string line; std::getline(source, line);) {
    int alarm = 0, north = 0, east = 0, vertical = 0, type = 0;
    char id[16] = {};
    if (std::sscanf(line.c_str(), "$PFLAA,%d,%d,%d,%d,%d,%15[^,]", &alarm, &north, &east, &vertical, &type, id) == 6 &&
        east == 0)
      reported.push_back("LMQV::R:G" + std::string(id) + ",P," + std::to_string(north) + ",270," +
                         std::to_string(vertical));
  }
  std::ifstream flight(root + "/Sample/Flights/2004-05-25-XQW-QVM-01.igc");
  std::vector<std::string> logged;
  for (std::string line; std::getline(flight, line);)
    if (line.rfind("LMQV::R:", 0) == 0) logged.push_back(line.substr(0, line.find('\r')));
  ASSERT_GE(logged.size(), 10u) << output;
  for (const std::string& line : logged)
    EXPECT_NE(std::find(reported.begin(), reported.end(), line), reported.end()) << line;
  std::string files;
  for (const auto& entry : fs::directory_iterator(root + "/Sample/Flights")) files += entry.path().filename().string() + "\n";
  EXPECT_EQ(logged.back(), "LMQV::R:G123456,P,96,270,0") << files << output;
  // The device's own log text is a record of the flight file.
  EXPECT_TRUE(Holds(ReadWholeFile(root + "/Sample/Flights/2004-05-25-XQW-QVM-01.igc"), "\r\nLFLAHello pilot\r\n"));
  // Without the pilot's consent the device is asked, never set up.
  const std::string sent = ReadWholeFile(rawLogs + "/NMEAOUT.LOG");
  EXPECT_TRUE(Holds(sent, "$PFLAE,R*")) << sent;
  EXPECT_FALSE(Holds(sent, "$PFLAC,S,")) << sent;
  fs::remove_all(root);
}

// "Set up device" on the Radar page is kept in the profile; from the next
// start on the device is told the program's output mode and range.
TEST(MventoraTraffic, TheRadarPagesConsentLetsTheProgramSetUpTheDevice) {
  const std::string root = mvtest::MakeTempDir("mventora-traffic-consent");
  const std::string script = root + "/radar.txt";
  std::ofstream(script) << "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Radar\n"
                           "wait-dialog settings\ncheck 1087 on\nsoftkey 1\nwait-page 0\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun pages({"--root", root, "--headless", "--script", script});
  ASSERT_EQ(pages.Finish(), 0) << pages.Output();
  const std::string profile = ReadWholeFile(root + "/My Documents/mVentora/Default.xml");
  EXPECT_TRUE(Holds(profile, "<CONFIGUREDEVICE>-1<")) << profile.substr(0, 3000);

  const std::string rawLogs = RawLogFolder(root);
  mvtest::CProgramRun run({"--root", root, "--sample", mvtest::TestDataDir() + "/nmea/pflaf01.nmea", "--speed", "4"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string sent = ReadWholeFile(rawLogs + "/NMEAOUT.LOG");
  EXPECT_TRUE(Holds(sent, "$PFLAC,S,NMEAOUT,81*")) << sent;
  EXPECT_TRUE(Holds(sent, "$PFLAC,S,RANGE,25000*")) << sent;
  fs::remove_all(root);
}

// A 10 Hz receiver behind a traffic device with 50 targets at 10 Hz, played
// at its real rate through the pseudo-terminal: every fix reaches the map
// view and the "Target" thread (airspace warnings, optimiser).
TEST(MventoraTraffic, EveryFixOfATenHertzReceiverBehindFiftyTargetsReachesTheMapAndTheTargetThread) {
  const std::string root = mvtest::MakeTempDir("mventora-traffic-rate");
  STrafficLogShape shape;
  shape.seconds = 20;
  const std::string log = root + "/traffic.nmea";
  {
    std::ofstream out(log, std::ios::binary);
    for (const std::string& line : MakeTrafficLog(shape)) out << line;
  }
  mvtest::CProgramRun run({"--root", root, "--sample", log, "--speed", "1"});
  const int status = run.Finish();
  const std::string& output = run.Output();
  EXPECT_EQ(status, 0) << output;
  const int cycles = shape.seconds * shape.rateHz;
  EXPECT_TRUE(Holds(output, std::to_string(cycles) + " fixes received\n")) << output;
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(output, R"(fixes handed on: map view (\d+), Target thread (\d+))", &m))
      << output;
  // A settings change may hand the last fix on once more: never fewer.
  EXPECT_GE(std::stoi(m[1]), cycles) << output;
  EXPECT_GE(std::stoi(m[2]), cycles) << output;
  fs::remove_all(root);
}
}  // namespace
