// The real mventora on the sample flight, as a pilot runs it: what start-up
// loads and registers, the lines of the flight, the profile across runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "input/feeder/NmeaFeeder.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

using mvtest::Holds;
using mvtest::ReadWholeFile;

namespace {

namespace fs = std::filesystem;

void MventoraRunTestWriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The first minutes of the real flight, so a run ends soon.
std::string WriteShortSample(const fs::path& folder) {
  std::ifstream in(mvtest::ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
  fs::create_directories(folder);
  const fs::path path = folder / "short.nmea";
  std::ofstream out(path);
  std::string line;
  for (int i = 0; i < 240 && std::getline(in, line); ++i) out << line << '\n';
  return path.string();
}

// Lines of the real flight (from the first, a count), as a sample of their own.
std::string WriteSampleLines(const fs::path& folder, const std::string& name, int first, int count) {
  std::ifstream in(mvtest::ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
  fs::create_directories(folder);
  const fs::path path = folder / name;
  std::ofstream out(path);
  std::string line;
  for (int i = 1; i < first + count && std::getline(in, line); ++i)
    if (i >= first) out << line << '\n';
  return path.string();
}

// A battery on its own, low.
std::string WriteLowBattery(const fs::path& folder) {
  const fs::path supplies = folder / "power";
  const std::map<std::string, std::string> files = {{"BAT0/type", "Battery"},     {"BAT0/status", "Discharging"},
                                                    {"BAT0/capacity", "8"},       {"BAT0/capacity_level", "Low"},
                                                    {"AC/type", "Mains"},         {"AC/online", "0"}};
  for (const auto& [name, content] : files) MventoraRunTestWriteFile(supplies / name, content + "\n");
  return supplies.string();
}

class MventoraRun : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-run"); }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path ProfilePath() const { return fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml"; }

  // A whole run on the device root; its exit status into status.
  std::string Run(std::vector<std::string> arguments, int& status) {
    arguments.insert(arguments.begin(), {"--root", m_root});
    mvtest::CProgramRun run(arguments);
    status = run.Finish();
    return run.Output();
  }

  std::string m_root;
};

TEST_F(MventoraRun, TheSampleFlightRunsWithItsDataProfileUnitsNoticesAndHooks) {
  int status = -1;
  // The flight's first minutes, before the task's start waits for the pilot's
  // answer (a start decision keeps the notices behind it), long enough for
  // the battery notice to expire.
  const std::string output = Run({"--sample", WriteShortSample(fs::path(m_root) / "host"), "--speed", "10",
                                  "--power-supply", WriteLowBattery(fs::path(m_root) / "host")},
                                 status);
  EXPECT_EQ(status, 0) << output;
  // The sample profile and its data files, loaded with their counts.
  EXPECT_TRUE(Holds(output, "sample profile and its data installed in")) << output;
  EXPECT_TRUE(Holds(output, "map file \\My Documents\\mVentora\\Sample.vtm opened")) << output;
  EXPECT_TRUE(Holds(output, "waypoints loaded: 3\n")) << output;
  // The Australian file holds 662 airspaces, the sample's restricted area one.
  EXPECT_TRUE(Holds(output, "airspaces: 662 from \\My Documents\\mVentora\\Sample-airspace.txt\n")) << output;
  EXPECT_TRUE(Holds(output, "airspaces: 1 from \\My Documents\\mVentora\\Sample-restricted.txt\n")) << output;
  EXPECT_TRUE(Holds(output, "airspaces loaded: 663\n")) << output;
  // The pilot's units in the start-up line and in the flight lines.
  EXPECT_TRUE(Holds(output, "units: distance km, altitude m, speed km/h, vario m/s")) << output;
  EXPECT_TRUE(mvtest::Search(output, R"(\d\d:\d\d:\d\d UTC .* alt \d+ m  ground speed \d+ km/h  vario .* m/s)")) << output;
  // The battery notice is posted by the battery check and expires after 10 s.
  const size_t posted = output.find("notice: Battery low.");
  ASSERT_NE(posted, std::string::npos) << output;
  // Told once, on a line of its own (no second echo of the same notice).
  const size_t over = output.find("notice over: Battery low.");
  ASSERT_NE(over, std::string::npos) << output;
  EXPECT_EQ(output.find("Battery low.", posted + 20), over + 13) << output;
  EXPECT_NE(output.find("notice over: Battery low.", posted), std::string::npos) << output;
  // The simulator's never-set position is the map's centre, not 45 N 15 E.
  EXPECT_TRUE(mvtest::Search(output, R"(simulator at S36°0\d'\d\d" E146°0\d')")) << output;
  // The Today item finds the program through the registry.
  EXPECT_TRUE(Holds(ReadWholeFile(fs::path(m_root) / "Windows" / "Registry.dat"),
                  "ProgramFolder=%5CProgram Files%5CmVentora"));
  // The profile is written at exit.
  EXPECT_TRUE(Holds(output, "profile saved to \\My Documents\\mVentora\\Default.xml")) << output;
  EXPECT_TRUE(Holds(ReadWholeFile(ProfilePath()), "<ALTITUDE>m</ALTITUDE>"));

  // The program log has its companion header naming what ran and from when.
  const std::vector<std::string> logs = mvtest::LinesAfter(output, "mVentora: program log ");
  ASSERT_EQ(logs.size(), 1u) << output;
  std::string logPath = logs[0];
  while (!logPath.empty() && (logPath.back() == '\r' || logPath.back() == ' ')) logPath.pop_back();
  const std::string header = ReadWholeFile(fs::path(logPath).replace_extension(".HDR"));
  EXPECT_TRUE(Holds(header, "Binary version: 9.45.001\r\n")) << header;
  EXPECT_TRUE(Holds(header, "Log start (y-m-d h:n:s): ")) << header;

  // Every hook the table says start-up registers was registered in this run,
  // and the waiting list in the program log is the table's; the console is
  // spared them.
  EXPECT_FALSE(Holds(output, "mVentora: hook ")) << output;
  mvtest::CProgramRun table({"--hooks"});
  ASSERT_EQ(table.Finish(), 0);
  std::set<std::string> registered, waiting;
  const std::string log = mvtest::ProgramLog(output);
  for (const mvtest::Groups& m : mvtest::FindAll(log, R"(\d{8}: hook ([^:\r\n]*): (registered|waiting))"))
    (m[2] == "registered" ? registered : waiting).insert(m[1]);
  EXPECT_FALSE(registered.empty()) << log;
  for (const std::string& line : mvtest::LinesAfter(table.Output(), "registered "))
    EXPECT_TRUE(registered.erase(line.substr(0, line.find('\t')))) << line;
  for (const std::string& line : mvtest::LinesAfter(table.Output(), "waiting "))
    EXPECT_TRUE(waiting.erase(line.substr(0, line.find('\t')))) << line;
  EXPECT_TRUE(registered.empty() && waiting.empty()) << "printed but not in the table";
}

// Five minutes of the flight heading north at about 1100 m, into a restricted
// area put on its track in place of the sample's airspace file.
TEST_F(MventoraRun, AnAirspaceOnTheTrackOfTheFlightIsWarned) {
  int status = -1;
  Run({"--sample", WriteShortSample(fs::path(m_root) / "host"), "--speed", "1000"}, status);
  ASSERT_EQ(status, 0);
  const fs::path airspace = ProfilePath().parent_path() / "Sample-airspace.txt";
  ASSERT_TRUE(fs::exists(airspace));
  // A flights folder the device root has (the default is the storage card's), so the flight starts.
  std::string profile = ReadWholeFile(ProfilePath());
  const size_t folder = profile.find("<FOLDERFLIGHTS></FOLDERFLIGHTS>");
  ASSERT_NE(folder, std::string::npos) << profile;
  profile.replace(folder, 31, "<FOLDERFLIGHTS>\\My Documents\\Flights\\</FOLDERFLIGHTS>");
  // The speaker at 60 %: every sample played is 0.6 of the file's.
  const size_t volume = profile.find("<SPEAKERVOLUME>");
  ASSERT_NE(volume, std::string::npos) << profile;
  profile.replace(volume, profile.find("</SPEAKERVOLUME>") - volume, "<SPEAKERVOLUME>60");
  MventoraRunTestWriteFile(ProfilePath(), profile);
  MventoraRunTestWriteFile(airspace, "AC R\r\nAN TEST AREA\r\nAL SFC\r\nAH 10000 FT\r\nV X=35:53:00 S 146:19:48 E\r\nDC 1.0\r\n");

  const std::string sample = WriteSampleLines(fs::path(m_root) / "host", "north.nmea", 745, 255);
  // The sound card is a file: what the program plays is written into it.
  const std::string played = (fs::path(m_root) / "host" / "played.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  const std::string output = Run({"--sample", sample, "--speed", "20"}, status);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "airspaces: 1 from \\My Documents\\mVentora\\Sample-airspace.txt\n")) << output;
  EXPECT_TRUE(mvtest::Search(output, R"(TEST AREA.*H\.dist\.:.*V\.dist\.:)")) << output;
  EXPECT_TRUE(Holds(output, "54 sound files beside the program")) << output;
  EXPECT_FALSE(Holds(output, "sound is off")) << output;
  // The warning's sound file was played at the speaker's volume: a stretch
  // of its samples, each 0.6 of the file's (no sample lies halfway), is in
  // what the card got.
  const std::string card = ReadWholeFile(played);
  int heard = 0;
  for (const char* name : {"asalarm.wav", "aswarning.wav", "airspace.wav"}) {
    const std::string wave = ReadWholeFile(fs::path(mvtest::ProgramDataDir()) / "Sounds" / name);
    const size_t data = wave.find("data");
    ASSERT_NE(data, std::string::npos) << name;
    std::string stretch = wave.substr(data + 8 + ((wave.size() - data - 8) / 4) * 2, 2000);
    for (size_t i = 0; i + 1 < stretch.size(); i += 2) {
      const auto sample = static_cast<int16_t>(static_cast<uint8_t>(stretch[i]) | static_cast<uint8_t>(stretch[i + 1]) << 8);
      const auto scaled = static_cast<int16_t>(std::lround(sample * 0.6));
      stretch[i] = static_cast<char>(scaled & 0xFF);
      stretch[i + 1] = static_cast<char>((scaled >> 8) & 0xFF);
    }
    heard += Holds(card, stretch);
  }
  EXPECT_GT(heard, 0) << card.size() << " bytes played";
}

// Without a sound card the program says once that sound is off, and runs.
TEST_F(MventoraRun, WithoutASoundCardSoundIsSaidToBeOffOnce) {
  int status = -1;
  setenv("SDL_AUDIODRIVER", "none-such", 1);
  const std::string output = Run({"--sample", WriteShortSample(fs::path(m_root) / "host"), "--speed", "1000"}, status);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(status, 0) << output;
  const size_t off = output.find("sound is off");
  ASSERT_NE(off, std::string::npos) << output;
  EXPECT_EQ(output.find("sound is off", off + 1), std::string::npos) << output;
}

TEST_F(MventoraRun, AChangedSettingOfTheSavedProfileIsReadAtTheNextStartAndKept) {
  int status = -1;
  const std::string sample = WriteShortSample(fs::path(m_root) / "host");
  Run({"--sample", sample, "--speed", "1000"}, status);
  ASSERT_EQ(status, 0);
  std::string profile = ReadWholeFile(ProfilePath());
  const size_t at = profile.find("<ALTITUDE>m</ALTITUDE>");
  ASSERT_NE(at, std::string::npos) << profile;
  profile.replace(at, 22, "<ALTITUDE>ft</ALTITUDE>");
  MventoraRunTestWriteFile(ProfilePath(), profile);

  const std::string output = Run({"--sample", sample, "--speed", "1000"}, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "units: distance km, altitude ft,")) << output;
  EXPECT_TRUE(mvtest::Search(output, R"(alt \d+ ft  ground speed)")) << output;
  EXPECT_TRUE(Holds(ReadWholeFile(ProfilePath()), "<ALTITUDE>ft</ALTITUDE>"));
}

// A run that changed no setting leaves the saved profile as it was: not
// written again (and flushed to the card) at each exit.
TEST_F(MventoraRun, AnUnchangedProfileIsNotWrittenAgainAtExit) {
  int status = -1;
  const std::string sample = WriteShortSample(fs::path(m_root) / "host");
  Run({"--sample", sample, "--speed", "1000"}, status);
  ASSERT_EQ(status, 0);
  const std::string saved = ReadWholeFile(ProfilePath());
  const auto longAgo = fs::last_write_time(ProfilePath()) - std::chrono::hours(24 * 30);
  fs::last_write_time(ProfilePath(), longAgo);

  const std::string output = Run({"--sample", sample, "--speed", "1000"}, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(ReadWholeFile(ProfilePath()), saved);
  EXPECT_TRUE(fs::last_write_time(ProfilePath()) == longAgo) << "the unchanged profile was written again";
}

TEST_F(MventoraRun, ADamagedProfileIsKeptAsideAndANewOneWritten) {
  const std::string damaged = "<?xml version=\"1.0\"?>\n<CONFIG><SYSTEM><FILETERRAIN>cut off here";
  MventoraRunTestWriteFile(ProfilePath(), damaged);
  int status = -1;
  const std::string output =
      Run({"--sample", WriteShortSample(fs::path(m_root) / "host"), "--speed", "1000"}, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "cannot be read; it is kept as \\My Documents\\mVentora\\Default.xml.damaged")) << output;
  EXPECT_EQ(ReadWholeFile(ProfilePath().string() + ".damaged"), damaged);
  EXPECT_TRUE(Holds(ReadWholeFile(ProfilePath()), "<CONFIG>"));

  // A second damaged profile does not overwrite the first one kept aside.
  MventoraRunTestWriteFile(ProfilePath(), damaged + "2");
  Run({"--sample", WriteShortSample(fs::path(m_root) / "host"), "--speed", "1000"}, status);
  EXPECT_EQ(ReadWholeFile(ProfilePath().string() + ".damaged"), damaged);
  EXPECT_EQ(ReadWholeFile(ProfilePath().string() + ".damaged-2"), damaged + "2");
}

// The task of the sample flight's turn points in the profile: the navigator,
// stepped by the Reader for every fix, sees the start zone entered and left,
// and tells the start time in the profile's time form and zone.
TEST_F(MventoraRun, TheNavigatorStartsTheProfilesTaskOnTheSampleFlight) {
  int status = 0;
  Run({"--sample", WriteShortSample(fs::path(m_root) / "host"), "--speed", "1000"}, status);
  std::string profile = ReadWholeFile(ProfilePath());
  const size_t from = profile.find("<TASK>\n"), to = profile.find("</TASK>", from);
  ASSERT_NE(to, std::string::npos) << profile;
  profile.replace(from, to + 7 - from,
                  "<TASK>\n"
                  "<NUMPOINTS>4</NUMPOINTS>\n"
                  "<POINT0>Name=COR 14,Lat=3558.983S,Lon=14620.784E,Elev=150m</POINT0>\n"
                  "<POINT0OZ>Style=1,R1=5000m,A1=180</POINT0OZ>\n"
                  "<POINT1>Name=NORTH,Lat=3520.434S,Lon=14616.420E,Elev=150m</POINT1>\n"
                  "<POINT1OZ>Style=1,R1=10000m,A1=180</POINT1OZ>\n"
                  "<POINT2>Name=SOUTH,Lat=3645.930S,Lon=14554.566E,Elev=150m</POINT2>\n"
                  "<POINT2OZ>Style=1,R1=10000m,A1=180</POINT2OZ>\n"
                  "<POINT3>Name=COR 14,Lat=3558.983S,Lon=14620.784E,Elev=150m</POINT3>\n"
                  "<POINT3OZ>Style=1,R1=5000m,A1=180</POINT3OZ>\n"
                  "</TASK>");
  // The sample's 24-hour time format, and the flight's own zone (UTC+11 that day).
  ASSERT_NE(profile.find("<LCID>2057</LCID>"), std::string::npos) << profile;
  const char* const offset = "<UTCOFFSET>[^<]*</UTCOFFSET>";
  ASSERT_TRUE(mvtest::Search(profile, offset)) << profile;
  profile = mvtest::ReplaceAll(profile, offset, "<UTCOFFSET>11</UTCOFFSET>");
  MventoraRunTestWriteFile(ProfilePath(), profile);
  // The sample's flight file goes to a folder of its own.
  const std::string output = Run({"--play-sample", "--speed", "1000"}, status);
  const size_t inside = output.find("notice: Inside start zone");
  ASSERT_NE(inside, std::string::npos) << output;
  // Left at 01:30 UTC: 12:30 in the profile's zone and form.
  mvtest::Groups match;
  ASSERT_TRUE(mvtest::Search(output, R"(notice: Task started at 12:3\d:\d\d(?! [AP]M).* Gsp:\d+km/h, Alt:\d+m)", &match))
      << output;
  // The first match is the first place its text appears.
  EXPECT_GT(output.find(match[0]), inside) << "entered before it was left";
  // The flight file declares the task.
  std::string igc;
  for (const auto& entry : fs::directory_iterator(fs::path(m_root) / "Sample" / "Flights")) igc += ReadWholeFile(entry.path());
  EXPECT_TRUE(Holds(igc, "C3558983S14620784ECOR 14\r\n")) << igc.substr(0, 3000);
  EXPECT_TRUE(Holds(igc, "C3520434S14616420ENORTH\r\n")) << igc.substr(0, 3000);
  EXPECT_TRUE(Holds(igc, "LXQWOZ")) << igc.substr(0, 3000);
}

TEST_F(MventoraRun, ThePortOfTheProfileIsRead) {
  CNmeaFeeder feeder;
  ASSERT_TRUE(feeder.Open());
  SFeederOptions options;
  options.speed = 20;
  options.loop = true;
  feeder.Start(CNmeaFeeder::ReadLog(WriteShortSample(fs::path(m_root) / "host")), options);
  const std::string port = feeder.GetDevicePath() + ":4800,N,8,1";
  MventoraRunTestWriteFile(ProfilePath(), "<?xml version=\"1.0\"?>\n<CONFIG><VERSION><VERSION>9.45.001</VERSION></VERSION>"
                           "<SERIALREADER><COMPARAMS>" + port + "</COMPARAMS></SERIALREADER></CONFIG>\n");
  mvtest::CProgramRun run({"--root", m_root});
  EXPECT_TRUE(run.WaitFor(" UTC ", 60000)) << run.Output();
  run.Terminate();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  feeder.Stop();
  EXPECT_TRUE(Holds(run.Output(), "input: port " + port)) << run.Output();
  EXPECT_TRUE(Holds(run.Output(), "reading the port " + port)) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "playing ")) << run.Output();
}

// A program waiting for a receiver that is not there beats once a second,
// in step with the Reader's fix, and still watches the power: a battery
// that comes low while it waits is warned of.
TEST_F(MventoraRun, AWaitingProgramStillWarnsOfALowBattery) {
  const fs::path host = fs::path(m_root) / "host";
  fs::create_directories(host / "power");
  mvtest::CProgramRun run({"--root", m_root, "--port", m_root + "/no-receiver", "--headless", "--power-supply",
                           (host / "power").string()});
  ASSERT_TRUE(run.WaitFor("notice: No GPS data!", 90000)) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "Battery low.")) << run.Output();
  WriteLowBattery(host);
  EXPECT_TRUE(run.WaitFor("notice: Battery low.", 90000)) << run.Output();
  run.Terminate();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
}

// The simulator flies north from the map's centre; a stroke from the drawn
// glider to its right steers it east (in either map orientation, the track
// being north). Within two fixes the course is the new one: the profile keeps
// the last fix's track, about 90 degrees (in radians).
TEST_F(MventoraRun, AStrokeFromTheGliderSteersTheSimulator) {
  const std::string script = m_root + "/steer.txt";
  std::ofstream(script) << "wait-notice Simulation mode\nstroke-symbol AirplaneSym 80 0\nwait-fix\nwait-fix\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--simulator", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
  const std::string profile = ReadWholeFile(ProfilePath());
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(profile, R"(<TRK>([-0-9.eE]+)</TRK>)", &m)) << profile;
  EXPECT_NEAR(std::stod(m[1]), M_PI / 2, 0.05) << profile;
}

// A copy of the program in an installed layout (bin/ and share/mventora/),
// away from the build tree, still finds its sample flight and profile.
TEST_F(MventoraRun, AnInstalledProgramFindsItsDataBesideIt) {
  const fs::path prefix = fs::path(m_root) / "host" / "prefix";
  fs::create_directories(prefix / "bin");
  std::error_code linked;
  fs::create_hard_link(mvtest::MventoraPath(), prefix / "bin" / "mventora", linked);
  if (linked) fs::copy_file(mvtest::MventoraPath(), prefix / "bin" / "mventora");
  const fs::path buildData = fs::path(mvtest::MventoraPath()).parent_path() / "data";
  fs::create_directories(prefix / "share");
  fs::copy(buildData, prefix / "share" / "mventora", fs::copy_options::recursive);

  mvtest::CProgramRun run({"--root", m_root, "--play-sample", "--speed", "5000"}, (prefix / "bin" / "mventora").string());
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_TRUE(Holds(run.Output(), "playing " + (prefix / "share" / "mventora" / "nmea").string())) << run.Output();
  EXPECT_TRUE(Holds(run.Output(), "sample profile and its data installed")) << run.Output();

  // Without the data folder it says so and plays nothing.
  fs::remove_all(prefix / "share");
  mvtest::CProgramRun bare({"--root", m_root + "/other", "--play-sample", "--speed", "5000"},
                           (prefix / "bin" / "mventora").string());
  EXPECT_NE(bare.Finish(), 0);
  EXPECT_TRUE(Holds(bare.Output(), "the shipped data folder (sample flight and profile) was not found")) << bare.Output();
}

// The simulator as the input source: it flies from the map's centre at its
// default 20 m/s (72 km/h) until the program is closed.
TEST_F(MventoraRun, TheSimulatorIsChosenAsTheInputSource) {
  mvtest::CProgramRun run({"--root", m_root, "--simulator"});
  ASSERT_TRUE(run.WaitFor("ground speed 72 km/h", 60000)) << run.Output();
  run.Terminate();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "playing ")) << "no sample flight";
}

// After a run that saw the glider stand on the ground, the simulator starts
// where it stood but at its own altitude (3000 m), not at the ground's.
TEST_F(MventoraRun, TheSimulatorStartsAtItsOwnAltitudeNotTheLastFixs) {
  const std::string standing = mvtest::WriteStandingGlider(m_root + "/standing.nmea", 1, {});
  mvtest::CProgramRun ground({"--root", m_root, "--sample", standing, "--speed", "1000"});
  ASSERT_EQ(ground.Finish(), 0) << ground.Output();
  ASSERT_TRUE(Holds(ground.Output(), "alt 148 m")) << ground.Output();
  mvtest::CProgramRun run({"--root", m_root, "--simulator"});
  ASSERT_TRUE(run.WaitFor(" UTC  S35", 60000)) << "where the glider stood\n" << run.Output();
  ASSERT_TRUE(run.WaitFor(" vario", 60000)) << run.Output();
  run.Terminate();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_TRUE(Holds(run.Output(), "\"  alt 3000 m  ")) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "alt 148 m")) << run.Output();
}

}  // namespace
