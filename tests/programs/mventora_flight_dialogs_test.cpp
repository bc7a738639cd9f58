// The flight, file and profile dialogs on the real mventora driven by the
// pilot's script: flight properties put MacCready, bugs and ballast in force
// and into the saved profile; the logbook lists the logged flight and the
// recorders' flights, and its file tools show their details; the replay
// control pauses, moves and changes the rate; a profile copied under a new
// name is offered and loaded at the next start after "Switch profile".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/exhaustive_route.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

// The text after the n-th (0 first) "dialog NAME" line, up to the next "dialog " line.
std::string MventoraFlightDialogsTestDialog(const std::string& output, const std::string& name, int n = 0) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = output.find("dialog " + name + "\n", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return {};
  }
  const size_t end = output.find("\ndialog ", at + 1);
  return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The positions of a file's B records.
std::vector<mvtest::SRouteFix> BRecordFixes(const fs::path& file) {
  std::ifstream in(file);
  std::vector<mvtest::SRouteFix> fixes;
  constexpr double kRad = 3.14159265358979323846 / 180;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 24 || line[0] != 'B') continue;
    const double lat = std::stoi(line.substr(7, 2)) + std::stoi(line.substr(9, 5)) / 60000.0;
    const double lon = std::stoi(line.substr(15, 3)) + std::stoi(line.substr(18, 5)) / 60000.0;
    fixes.push_back({(line[23] == 'W' ? -lon : lon) * kRad, (line[14] == 'S' ? -lat : lat) * kRad});
  }
  return fixes;
}

// The speed to fly in the MacCready label ("Mc [m/s] - 93km/h").
int SpeedToFly(const std::string& dialog) {
  mvtest::Groups match;
  return mvtest::Search(dialog, "Mc \\[m/s\\] - ([0-9]+)km/h", &match) ? std::stoi(match[1]) : -1;
}

using mvtest::kSaveAndExit;
using mvtest::Holds;
using mvtest::ReadWholeFile;

class MventoraFlightDialogs : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-flight-dialogs"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string Run(const std::string& script, std::vector<std::string> extra, int& status) {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> arguments = {"--root", m_root, "--headless", "--script", path};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    mvtest::CProgramRun run(arguments);
    status = run.Finish();
    return run.Output();
  }
  std::string Profile(const std::string& name = "Default.xml") const {
    return ReadWholeFile(fs::path(m_root) / "My Documents" / "mVentora" / name);
  }
  // The device's region data: two regions, one of them in a folder.
  void MakeRegionData() const {
    const fs::path regions = fs::path(m_root) / "ResidentFlash" / "Airfields and Airspace";
    fs::create_directories(regions / "Europe");
    std::ofstream(regions / "Europe" / "North.CUP")
        << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n"
           "\"NORTHFIELD\",\"NORTH\",DE,4730.000N,01130.000E,600.0m,2,,,,\n"
           "\"NORTHHILL\",\"NHILL\",DE,4731.000N,01131.000E,900.0m,1,,,,\n";
    std::ofstream(regions / "South.cup") << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n";
  }
  std::string m_root;
};

TEST_F(MventoraFlightDialogs, FlightPropertiesPutMacCreadyBugsAndBallastInForce) {
  int status = 0;
  const std::string output = Run(
      "wait-navbox : OK/\nbutton 5\nwait-dialog menu\nchoose Mc & Alt.\nwait-dialog maccreadyaltitude\nprint\n"
      "set 1076 3.0\nset 1078 45\nset 1080 40\nsoftkey 1088\n"
      "button 5\nwait-dialog menu\nchoose Mc & Alt.\nwait-dialog maccreadyaltitude\nprint\nsoftkey 2\n" + std::string(kSaveAndExit),
      {"--play-sample", "--speed", "300"}, status);
  ASSERT_EQ(status, 0) << output;
  const std::string before = MventoraFlightDialogsTestDialog(output, "maccreadyaltitude", 0), after = MventoraFlightDialogsTestDialog(output, "maccreadyaltitude", 1);
  ASSERT_FALSE(after.empty()) << output;
  EXPECT_TRUE(Holds(after, "\n  3.0\n")) << after;
  EXPECT_TRUE(Holds(after, "\n  30\n")) << "bugs stop at 30\n" << after;
  EXPECT_GT(SpeedToFly(after), SpeedToFly(before)) << "a higher MacCready flies faster\n" << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, " Mc=\"3\" Bugs=\"30\" ")) << profile.substr(0, 3000);
  EXPECT_FALSE(Holds(profile, "Overload=\"1\" ")) << "the ballast changed the loading";
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// The ETE methods are four toggle buttons, one pressed: a tap on another
// presses it instead, and OK keeps it in the glider's polar.
TEST_F(MventoraFlightDialogs, TheEteMethodIsChosenOnItsToggleButtons) {
  int status = 0;
  const std::string open = "button 5\nwait-dialog menu\nchoose Mc & Alt.\nwait-dialog maccreadyaltitude\npress ETE\nwait-dialog ete\n";
  const std::string output =
      Run(open + "print\npress Mc\npress Vario\nsoftkey 1\nwait-dialog maccreadyaltitude\nsoftkey 2\n" +
              open + "print\npress Mc\nsoftkey 2\nwait-dialog maccreadyaltitude\nsoftkey 2\n" + std::string(kSaveAndExit),
          {"--play-sample", "--speed", "300"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const std::string first = MventoraFlightDialogsTestDialog(output, "ete", 0);
  EXPECT_TRUE(Holds(first, "\n  Mc\n  Vario\n")) << "buttons, not radio buttons\n" << first;
  // The last tapped method counts (a second tap keeps a button pressed); Cancel keeps it.
  EXPECT_TRUE(Holds(Profile(), "EteCalc=\"1\"")) << Profile().substr(0, 3000);
}

TEST_F(MventoraFlightDialogs, TheLogbookListsTheFlightsAndItsToolsShowTheirDetails) {
  const fs::path flights = fs::path(m_root) / "SDMMC" / "Flights";
  fs::create_directories(flights);
  for (const auto& entry : fs::directory_iterator(mvtest::FixturesDir() + "/real/igc"))
    if (entry.path().extension() == ".igc") fs::copy_file(entry.path(), flights / entry.path().filename());
  std::ofstream(flights / "broken.igc", std::ios::binary) << std::string("\x01\xff garbage \xfe\r\n", 14);
  int status = 0;
  const std::string output = Run(
      "wait-notice Inside start zone\nbutton 5\nwait-dialog menu\nchoose Logbook\nwait-dialog selectfiles\nwait-text QVM\nwait-text 0asljd01\nprint\n"
      "hold-row 1265 0\nanswer ok\npick 1265 XQW-QVM\nsoftkey 30999\nwait-dialog menu\nchoose Statistics\nwait-dialog filedetails\nprint\nsoftkey 2\n"
      "pick 1265 0asljd01\nsoftkey 30999\nwait-dialog menu\nchoose Statistics\nwait-dialog filedetails\nprint\nsoftkey 2\n"
      "softkey 2\n" + std::string(kSaveAndExit),
      {"--play-sample", "--speed", "300"}, status);
  ASSERT_EQ(status, 0) << output;
  const std::string logbook = MventoraFlightDialogsTestDialog(output, "selectfiles");
  EXPECT_TRUE(Holds(logbook, "2010-10-28-XQW-QVM-01.igc")) << "the flight being logged\n" << output;
  EXPECT_TRUE(Holds(logbook, "0asljd01.igc")) << "a recorder's flight\n" << output;
  EXPECT_FALSE(Holds(logbook, "broken.igc")) << "a file without a flight gives no row\n" << output;
  EXPECT_FALSE(Holds(logbook, "()")) << "a crew line leaves out what the file has not\n" << logbook;
  EXPECT_FALSE(Holds(logbook, ", ,")) << logbook;
  EXPECT_TRUE(mvtest::Search(output, "message: \\\\[^\n]*\\\\[^\\\\\n]+\\.igc\n"))
      << "a held row shows its full path\n" << output;
  const std::string own = MventoraFlightDialogsTestDialog(output, "filedetails", 0), recorded = MventoraFlightDialogsTestDialog(output, "filedetails", 1);
  EXPECT_TRUE(Holds(own, "Flight: ")) << output;
  EXPECT_TRUE(Holds(own, "Takeoff: ")) << own;
  EXPECT_TRUE(Holds(recorded, "Pilot: Hans-Chr Christensen Glider: ASG 29E (FA) Takeoff: 12:15 Landing: 16:40 Duration: 4:25")) << recorded;
  // A recorder's file carries no statistics of ours: its distance comes from its fixes.
  mvtest::Groups legs;
  ASSERT_TRUE(mvtest::Search(recorded, "Legs: 6, distance: ([0-9]+(\\.[0-9]+)?) ?km", &legs)) << recorded;
  const double best = mvtest::ExhaustiveBest(BRecordFixes(flights / "0asljd01.igc"), 5) / 1000;
  EXPECT_NEAR(std::stod(legs[1]), best, best * 0.01) << recorded;
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

TEST_F(MventoraFlightDialogs, TheReplayControlPausesMovesAndChangesTheRate) {
  const std::string flight = mvtest::FixturesDir() + "/real/igc/0asljd01.igc";
  int status = 0;
  const std::string output = Run(
      "wait-notice File replay\ntap-symbol FileSym\nwait-dialog filereader\nprint\npress Pause\n"
      "tap-symbol FileSym\nwait-dialog filereader\nprint\nset 1200 50\nslide 1068 100\npress Play\n"
      "tap-symbol FileSym\nwait-dialog filereader\nprint\nsoftkey 2\n" + std::string(kSaveAndExit),
      {"--replay", flight, "--speed", "20"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(MventoraFlightDialogsTestDialog(output, "filereader", 0), "\n  Pause\n")) << output;
  EXPECT_TRUE(Holds(MventoraFlightDialogsTestDialog(output, "filereader", 1), "\n  Play\n")) << "paused\n" << output;
  EXPECT_TRUE(Holds(MventoraFlightDialogsTestDialog(output, "filereader", 2), "\n  Pause\n")) << "playing again\n" << output;
  EXPECT_TRUE(Holds(MventoraFlightDialogsTestDialog(output, "filereader", 2), "\n  50\n")) << output;
  EXPECT_TRUE(mvtest::Search(Profile(), "<FILEREADER>\\s*<DATARATE>50</DATARATE>")) << "the rate is kept";
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// A first start on a device that carries region data: the set-up wizard asks
// for the language (both shipped ones offered), then for the region, and the
// new profile loads and keeps its waypoint file.
TEST_F(MventoraFlightDialogs, AFirstStartWithRegionDataAsksForTheRegionAndLoadsItsWaypoints) {
  MakeRegionData();
  int status = 0;
  std::string output = Run("wait-dialog select\nwait-text Deutsch\nprint\ntap-row 1061 English\npress Select\n"
                           "wait-text North\ntap-row 1061 North\npress Select\nwait-view map\n" +
                               std::string(kSaveAndExit),
                           {}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(MventoraFlightDialogsTestDialog(output, "select"), "  Select language\n  | Deutsch\n")) << output;
  EXPECT_TRUE(Holds(output, "set-up: language en_US\n")) << output;
  EXPECT_TRUE(Holds(output, "waypoints loaded: 2")) << "the region's two points\n" << output;
  EXPECT_TRUE(Holds(Profile(), "\\Airfields and Airspace\\Europe\\North.CUP<")) << "the waypoint file is kept";
  // The profile exists now: the next start asks nothing.
  output = Run("wait-view map\n" + std::string(kSaveAndExit), {}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_FALSE(Holds(output, "dialog select\n")) << output;
  EXPECT_TRUE(Holds(output, "waypoints loaded: 2")) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// A script that fails at the set-up wizard's first page (the language) ends
// the run: the region page after it is closed unanswered too, instead of
// waiting for a step that will not come.
TEST_F(MventoraFlightDialogs, AScriptThatFailsAtTheSetUpWizardEndsTheRun) {
  MakeRegionData();
  const std::string path = m_root + "/script.txt";
  std::ofstream(path) << "wait-dialog select\ntap-row 1061 Nonesuch\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--script", path});
  const bool frameOpened = run.WaitFor("main frame on the in-memory screen", 60000);
  if (!frameOpened) run.Kill();
  const int status = run.Finish();
  ASSERT_TRUE(frameOpened) << run.Output();
  EXPECT_NE(status, 0) << run.Output();
  EXPECT_TRUE(Holds(run.Output(), "script: line \"tap-row 1061 Nonesuch\": the list shows no such row")) << run.Output();
}

TEST_F(MventoraFlightDialogs, AProfileSavedUnderANewNameIsChosenAtTheNextStartAfterSwitchProfile) {
  int status = 0;
  std::string output = Run(
      "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Hardware\nwait-dialog settings\n"
      "key 39\nwait-text Manage profiles...\npress Manage profiles...\nwait-dialog selectprofile\npick 1206 Default\npress Copy...\nwait-dialog saveas\n"
      "set 1023 Alps\nsoftkey 1\nwait-dialog selectprofile\nprint\nsoftkey 1\nwait-dialog settings\nsoftkey 1\n"
      "button 5\nwait-dialog menu\nchoose Switch profile\nwait-dialog close\npress Yes\n",
      {"--play-sample", "--speed", "300"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(MventoraFlightDialogsTestDialog(output, "selectprofile"), "  | Alps")) << output;
  ASSERT_TRUE(Holds(Profile("Alps.XML"), "<CONFIG")) << "the settings in use, saved under the new name";
  // Before the frame: the chooser closes by itself after 10 s without a tap, at the real pace.
  output = Run("wait-dialog selectprofile\nselect 1206 Alps\nwait-view map\n" + std::string(kSaveAndExit), {}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "profile \\My Documents\\mVentora\\Alps.XML\n")) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// The pickers of the settings pages as a pilot uses them: the Input page's
// replay file from "Select files" (a tap checks it), the Files page's flight
// folder from "Open File" (up a folder, into another, OK). The replay of the
// chosen flight starts after OK and the profile keeps both.
TEST_F(MventoraFlightDialogs, ThePagesPickersChooseTheReplayFileAndTheFlightFolder) {
  const fs::path card = fs::path(m_root) / "SDMMC";
  fs::create_directories(card / "Flights");
  fs::create_directories(card / "MyFlights");
  fs::copy_file(mvtest::FixturesDir() + "/real/igc/0asljd01.igc", card / "Flights" / "0asljd01.igc");
  int status = 0;
  const std::string output = Run(
      "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Input\nwait-dialog settings\n"
      "press-id 1084\nwait-dialog selectfiles\nwait-text 0asljd01\ntap-row 1265 0asljd01\nsoftkey 1\n"
      "wait-dialog settings\nprint\nsoftkey 32099\nwait-dialog menu\nchoose Files\nwait-dialog settings\n"
      "set 1160 \\SDMMC\\Flights\npress-id 1161\nwait-dialog fileopen\nprint\ntap-row 1061 [..]\nwait-text [MyFlights]\nprint\n"
      "tap-row 1061 [MyFlights]\nwait-text \\SDMMC\\MyFlights\nsoftkey 1\nwait-dialog settings\nprint\nsoftkey 1\n"
      "wait-notice File replay\n" + std::string(kSaveAndExit),
      {"--simulator"}, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "\n  (o) File\n")) << "the file's \"...\" chooses the file source\n" << output;
  EXPECT_TRUE(Holds(output, "\n  0asljd01.igc\n")) << output;
  const std::string opened = MventoraFlightDialogsTestDialog(output, "fileopen", 0), up = MventoraFlightDialogsTestDialog(output, "fileopen", 1);
  EXPECT_TRUE(Holds(opened, "\n  \\SDMMC\\Flights\n")) << "the folder of the edit\n" << opened;
  EXPECT_TRUE(Holds(opened, "| 0asljd01.igc | ")) << opened;
  EXPECT_TRUE(Holds(up, "\n  \\SDMMC\n")) << up;
  EXPECT_TRUE(Holds(up, "  |  [..] | ")) << "folders first\n" << up;
  EXPECT_TRUE(Holds(MventoraFlightDialogsTestDialog(output, "settings", 1), "\n  \\SDMMC\\MyFlights\n")) << output;
  const std::string profile = Profile();
  EXPECT_TRUE(Holds(profile, "\\SDMMC\\Flights\\0asljd01.igc")) << profile.substr(0, 4000);
  EXPECT_TRUE(Holds(profile, "\\SDMMC\\MyFlights\\<")) << profile.substr(0, 4000);
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// "Soaring time" in the flight properties while flying: a stroke on the slide
// area moves the soaring begin back (forward it may already be at the newest
// fix of a slow replay, where it stops); OK stores it, and the flight file written
// at the exit carries the time the dialog showed (in UTC).
TEST_F(MventoraFlightDialogs, TheSoaringBeginMovedOnTheSlideReachesTheFlightFile) {
  setenv("TZ", "UTC", 1);
  int status = 0;
  const std::string output = Run(
      "wait-notice Inside start zone\nbutton 5\nwait-dialog menu\nchoose Mc & Alt.\nwait-dialog maccreadyaltitude\npress Soaring time\n"
      "wait-dialog soaringbegintime\nprint\ndrag 1217 -80 0\nprint\nsoftkey 1\nwait-dialog maccreadyaltitude\n"
      "softkey 2\n" + std::string(kSaveAndExit),
      {"--play-sample", "--speed", "300"}, status);
  ASSERT_EQ(status, 0) << output;
  const std::string first = MventoraFlightDialogsTestDialog(output, "soaringbegintime", 0), second = MventoraFlightDialogsTestDialog(output, "soaringbegintime", 1);
  const std::string time = "\n  ([0-9]{2}):([0-9]{2}):([0-9]{2})\n";
  mvtest::Groups before, after;
  ASSERT_TRUE(mvtest::Search(first, time, &before)) << output;
  ASSERT_TRUE(mvtest::Search(second, time, &after)) << output;
  EXPECT_LT(after[0], before[0]) << "a stroke to the left moves back\n" << output;
  // Its four moves of 20 pixels are each under three double-click widths (the
  // system's 8 pixels, the profile giving none): a second back each.
  const auto seconds = [](const mvtest::Groups& g) {
    return std::stoi(g[1]) * 3600 + std::stoi(g[2]) * 60 + std::stoi(g[3]);
  };
  EXPECT_EQ(seconds(before) - seconds(after), 4) << output;
  const std::string flight = ReadWholeFile(fs::path(m_root) / "Sample" / "Flights" / "2010-10-28-XQW-QVM-01.igc");
  // The dialog tells the sample profile's zone (UTC+11), the file UTC.
  char utc[8];
  std::snprintf(utc, sizeof utc, "%02d", (std::stoi(after[1]) + 24 - 11) % 24);
  EXPECT_TRUE(Holds(flight, "LMQV::SOARINGBEGIN:1,20101028" + std::string(utc) + after[2] + after[3] + ","))
      << after[0] << "\n" << flight.substr(flight.size() > 1500 ? flight.size() - 1500 : 0);
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// Command 30348 after the landing: the details of the flight just flown, as
// its file will read: the take-off and landing the program reported, and the
// optimised distance the optimiser found. A take-off's 30350 closes them.
TEST_F(MventoraFlightDialogs, TheFlightJustFlownShowsItsDetailsAfterTheLanding) {
  setenv("TZ", "UTC", 1);
  int status = 0;
  const std::string output = Run("wait-notice No GPS data!\ncommand 30348\nwait-dialog filedetails\nprint\ncommand 30350\nprint\n" +
                                     std::string(kSaveAndExit),
                                 {"--play-sample", "--speed", "300"}, status);
  ASSERT_EQ(status, 0) << output;
  const std::string details = MventoraFlightDialogsTestDialog(output, "filedetails");
  mvtest::Groups takeoff, distance;
  ASSERT_TRUE(mvtest::Search(output, "take-off ([0-9]{2}):([0-9]{2}):[0-9]{2} UTC", &takeoff)) << output;
  ASSERT_TRUE(mvtest::Search(output, "optimised distance ([0-9]+\\.[0-9]) km", &distance)) << output;
  // The details tell it in the sample profile's zone, the flight's own (UTC+11).
  char local[8];
  std::snprintf(local, sizeof local, "%02d:%s", (std::stoi(takeoff[1]) + 11) % 24, takeoff[2].c_str());
  EXPECT_TRUE(Holds(details, std::string("Takeoff: ") + local + " @ ")) << details;
  EXPECT_TRUE(Holds(details, "Landing: ")) << details;
  // Whole kilometres there, rounded.
  mvtest::Groups shown;
  ASSERT_TRUE(mvtest::Search(details, "Legs: [0-9], distance: ([0-9]+)km", &shown)) << details;
  EXPECT_NEAR(std::stod(shown[1]), std::stod(distance[1]), 0.5) << details;
  EXPECT_TRUE(MventoraFlightDialogsTestDialog(output, "filedetails", 1).empty()) << "30350 closed the details\n" << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

// The sample played as fast as the tests play it, with the statistics asked
// for at the end of a flight: every fix arrives, however slowly the loaded
// program reads, so the flight is one take-off (no gap of minutes ends it
// and takes off again, each landing opening statistics over the last); and a
// second request while the statistics are open opens no second dialog.
TEST_F(MventoraFlightDialogs, TheFastSampleIsOneFlightAndItsStatisticsOpenOnce) {
  int status = 0;
  std::string output = Run(kSaveAndExit, {"--play-sample", "--speed", "5000"}, status);
  ASSERT_EQ(status, 0) << output;
  std::string profile = Profile();
  const std::string off = "<DISPLAYSTATONFLIGHTFINISH>0</DISPLAYSTATONFLIGHTFINISH>";
  ASSERT_TRUE(Holds(profile, off)) << profile;
  profile.replace(profile.find(off), off.size(), "<DISPLAYSTATONFLIGHTFINISH>1</DISPLAYSTATONFLIGHTFINISH>");
  // Once the sample has ended, the Reader's fix a second at the last place
  // ages the flight by real time: however long a loaded machine takes over
  // the steps to the exit, no landing may be decided meanwhile.
  const std::string stop = "<LOGSTOPTIME>150</LOGSTOPTIME>";
  ASSERT_TRUE(Holds(profile, stop)) << profile;
  profile.replace(profile.find(stop), stop.size(), "<LOGSTOPTIME>36000</LOGSTOPTIME>");
  std::ofstream(fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml", std::ios::binary) << profile;

  const std::string path = m_root + "/script.txt";
  std::ofstream(path) << "wait-notice No GPS data!\ncommand 30349\nwait-dialog filedetails\ncommand 30349\nprint\n"
                         "softkey 2\nprint\n" << kSaveAndExit;
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--script", path, "--play-sample", "--speed", "5000"});
  // A dialog left open under the exit would hold the program: it is ended then.
  const bool saved = run.WaitFor("profile saved to", 300000);
  if (!saved) run.Kill();
  status = run.Finish();
  output = run.Output();
  ASSERT_TRUE(saved) << output;
  ASSERT_EQ(status, 0) << output;
  std::ifstream sample(mvtest::ProgramDataDir() + "/nmea/flight-0asljd01.nmea", std::ios::binary);
  size_t fixes = 0;
  for (std::string line; std::getline(sample, line);) fixes += line.rfind("$GPRMC", 0) == 0;
  EXPECT_TRUE(Holds(output, std::to_string(fixes) + " fixes received")) << output;
  const auto count = [&](const std::string& line) {
    size_t n = 0;
    for (size_t at = 0; (at = output.find(line, at)) != std::string::npos; at += line.size()) ++n;
    return n;
  };
  EXPECT_EQ(count("mVentora: take-off\n"), 1u) << output;
  // The sample ends half a minute after the touchdown, before the landing is
  // decided: the flight is still open for the exit to close.
  EXPECT_EQ(count("mVentora: landing\n"), 0u) << output;
  EXPECT_EQ(count("dialog filedetails\n"), 1u) << output;
  EXPECT_TRUE(Holds(output, "dialog filedetails\n") && Holds(output.substr(output.find("dialog filedetails\n")), "\nframe page "))
      << "the one dialog closed shows the map\n" << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
}

}  // namespace
