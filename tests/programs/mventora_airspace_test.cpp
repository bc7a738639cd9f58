// The NOTAM dialogs on the real mventora during the sample flight, driven by
// the pilot's script: the NOTAM list ("NOTAMs" in the menu) shows the
// NOTAMs of the profile's airspace file; the details of one pause its
// warnings for good, which the list shows and the ".user" file keeps; the
// filter hides NOTAMs further than 12 km, which the "Target" thread applies
// before the list comes back, and the profile keeps the filter.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/programs/support/sample_notams.h"
#include "tests/support/test_paths.h"

using mvtest::Holds;
using mvtest::ReadWholeFile;

namespace {

namespace fs = std::filesystem;

// The text after the n-th (0 first) "dialog NAME" line, up to the next "dialog " line.
std::string Dialog(const std::string& output, const std::string& name, int n = 0) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = output.find("dialog " + name + "\n", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return {};
  }
  const size_t end = output.find("\ndialog ", at + 1);
  return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

constexpr double kDeg = 3.14159265358979323846 / 180;

class MventoraAirspace : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::canonical(mvtest::MakeTempDir("mventora-airspace")).string();
    m_profile = fs::path(m_root) / "My Documents" / "mVentora";
    fs::create_directories(m_profile);
    // The sample profile and its files, with the file of two NOTAMs (one at
    // Corowa where the flight starts, one at Albury, 55 km away) listed.
    const fs::path sample = fs::path(mvtest::ProgramDataDir()) / "sample";
    for (const char* name : {"Sample.cup", "Sample-airspace.txt", "Sample-restricted.txt"})
      fs::copy_file(sample / name, m_profile / name);
    const fs::path map = fs::path(mvtest::MventoraPath()).parent_path() / "data" / "sample" / "Sample.vtm";
    if (fs::exists(map)) fs::copy_file(map, m_profile / "Sample.vtm");
    std::ofstream(m_profile / "Default.xml") << mvtest::WithSampleNotams(ReadWholeFile(sample / "Default.xml"));
    mvtest::WriteSampleNotams(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string Run(const std::string& script, int& status) {
    const std::string path = m_root + "/script.txt";
    std::ofstream(path) << script;
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "300", "--script", path});
    status = run.Finish();
    return run.Output();
  }
  std::string m_root;
  fs::path m_profile;
};

TEST_F(MventoraAirspace, TheNotamListPausesANotamAndItsFilterHidesTheFarOne) {
  int status = 0;
  const std::string output = Run(
      "wait-notice Inside start zone\nbutton 5\nwait-dialog menu\nchoose NOTAMs\n"
      "wait-dialog notams\nwait-text C0420/10\nprint\n"
      "press Details...\nwait-dialog asview\nprint\npress Always\nprint\nsoftkey 1\n"
      "wait-dialog notams\nprint\n"
      "press Filter...\nwait-dialog notamfilter\ncheck 1070 on\nset 1305 12 km\nsoftkey 1\n"
      "wait-dialog notams\nprint\nsoftkey 1\n"
      "command 57665\nwait-dialog close\npress Yes\n",
      status);
  ASSERT_EQ(status, 0) << output;
  const std::string first = Dialog(output, "notams", 0);
  EXPECT_TRUE(Holds(first, "YMMM C0410/10")) << first;
  EXPECT_TRUE(Holds(first, "YMMM C0420/10")) << first;
  EXPECT_TRUE(Holds(first, "1/2")) << first;
  const std::string details = Dialog(output, "asview", 0), paused = Dialog(output, "asview", 1);
  EXPECT_TRUE(Holds(details, "PARACHUTE JUMPING EXER")) << details;
  EXPECT_TRUE(Holds(details, "Active: ")) << details;
  EXPECT_TRUE(Holds(paused, "OFF always")) << paused;
  EXPECT_TRUE(Holds(Dialog(output, "notams", 1), "| OFF always")) << "the list shows the pause\n" << output;
  const std::string filtered = Dialog(output, "notams", 2);
  EXPECT_TRUE(Holds(filtered, "1/1")) << "the far NOTAM is hidden at once\n" << filtered;
  EXPECT_FALSE(Holds(filtered, "C0420/10")) << filtered;
  EXPECT_FALSE(Holds(output, "script:")) << output;

  const std::string profile = ReadWholeFile(m_profile / "Default.xml");
  const size_t page = profile.find("<NOTAM1>");
  ASSERT_NE(page, std::string::npos) << profile.substr(0, 3000);
  const std::string section = profile.substr(page, profile.find("</NOTAM1>", page) - page);
  EXPECT_TRUE(Holds(section, "<DISTANCE>12000</DISTANCE>")) << section;
  const std::string user = ReadWholeFile(m_profile / "Sample-notams.qvb.user");
  EXPECT_TRUE(Holds(user, "2147483647")) << "the pause for good is kept\n" << user;
}

// A "Map" thread hung in a render is left running at the exit: nothing it
// draws is unloaded, yet what the pilot changed is saved before the program
// ends at once, here a NOTAM's pause at the end by a signal (no exit dialog).
TEST_F(MventoraAirspace, AnExitLeavingAHungMapThreadStillKeepsThePilotsPause) {
  const std::string path = m_root + "/script.txt";
  std::ofstream(path) << "wait-notice Inside start zone\nbutton 5\nwait-dialog menu\nchoose NOTAMs\n"
                         "wait-dialog notams\nwait-text C0420/10\n"
                         "press Details...\nwait-dialog asview\npress Always\nsoftkey 1\nwait-dialog notams\nsoftkey 1\n"
                         "hold-map\nprint-clock\nwait-file \\never.txt\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "300", "--script", path});
  ASSERT_TRUE(run.WaitFor("\nclock ", 240000)) << run.Output();
  run.Terminate();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_TRUE(Holds(run.Output(), "the \"Map\" thread did not stop: the program ends without unloading what it draws"))
      << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
  const std::string user = ReadWholeFile(m_profile / "Sample-notams.qvb.user");
  EXPECT_TRUE(Holds(user, "2147483647")) << run.Output();
}

// An airspace file of one restricted area whose west edge runs 250 m east of
// the sample flight's straight glide south (03:16 to 03:20 UTC), so the
// flight stays within the warning distance for four minutes without entering.
constexpr int kCorridorStart = 3 * 3600 + 16 * 60, kCorridorEnd = 3 * 3600 + 20 * 60 + 3;  // UTC seconds of the day

// One restricted area NAME whose west edge runs `metres` east of the glide,
// `width` degrees wide.
std::string CorridorArea(const std::string& name, double metres, double width) {
  const double east = metres / (1852.0 * 60.0 * std::cos(36.1 * kDeg));  // degrees of longitude
  std::vector<std::pair<double, double>> edge;  // latitude, longitude in degrees
  for (const mvtest::SRecorderFix& fix : mvtest::RecorderFixes()) {
    if (fix.seconds < kCorridorStart || fix.seconds > kCorridorEnd) continue;
    const std::string& p = fix.position;  // DDMMmmmSDDDMMmmmE
    const double lat = -(std::stoi(p.substr(0, 2)) + std::stoi(p.substr(2, 5)) / 60000.0);
    const double lon = std::stoi(p.substr(8, 3)) + std::stoi(p.substr(11, 5)) / 60000.0;
    edge.push_back({lat, lon + east});
  }
  auto point = [](double lat, double lon) {
    char text[64];
    const int latDegrees = static_cast<int>(-lat), lonDegrees = static_cast<int>(lon);
    std::snprintf(text, sizeof text, "DP %d:%07.4f S %d:%07.4f E\n", latDegrees, (-lat - latDegrees) * 60, lonDegrees,
                  (lon - lonDegrees) * 60);
    return std::string(text);
  };
  std::string text = "AC R\nAN " + name + "\nAH 6000ft AMSL\nAL SFC\n";
  for (const auto& [lat, lon] : edge) text += point(lat, lon);
  text += point(edge.back().first, edge.back().second + width) + point(edge.front().first, edge.front().second + width);
  return text;
}

void WriteCorridor(const fs::path& file) { std::ofstream(file) << CorridorArea("R CORRIDOR", 250, 0.05); }

// The profile's minutes of the box's second button.
void SetMinutesOff(const fs::path& profileFile, int minutes) {
  std::string profile = ReadWholeFile(profileFile);
  const std::string units = "<UNITS>";
  profile.replace(profile.find(units), units.size(),
                  "<WARNINGS>\n        <ASWARNMINUTESOFF>" + std::to_string(minutes) +
                      "</ASWARNMINUTESOFF>\n    </WARNINGS>\n    " + units);
  std::ofstream(profileFile) << profile;
}

// The warning box over the sample flight: "1 min" pauses the warning for one
// minute of the flight's clock (the replay moves it, nothing waits on the
// wall clock), then it is back; the third button acknowledges it and no
// warning of it comes again while the flight passes the area.
TEST_F(MventoraAirspace, TheWarningBoxPausesTheWarningForItsMinutesAndAcknowledges) {
  WriteCorridor(m_profile / "Sample-restricted.txt");
  SetMinutesOff(m_profile / "Default.xml", 1);
  // The glide past the area at 20 times real time: the pause's minute is 3 s
  // of the run, so a slow machine's late reading of the clock does not
  // count as a longer pause (at 300 times it was a fifth of a second).
  const std::string sample =
      mvtest::WriteSteadySamplePart(m_root + "/corridor.nmea", kCorridorStart - 240, kCorridorEnd + 120);
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "wait-notice R CORRIDOR\nprint-clock\ntap-notice 2\nwait-no-notice R CORRIDOR\nprint-clock\n"
                           "wait-notice R CORRIDOR\nprint-clock\ntap-notice 3\nwait-no-notice R CORRIDOR\nprint-clock\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--sample", sample, "--speed", "20", "--script", script});
  // Past the area the script is done; the run goes on until told to end.
  EXPECT_TRUE(run.WaitFor("\n03:21:", 300000)) << run.Output();
  run.Signal(SIGINT);
  run.Finish();
  const std::string output = run.Output();
  std::vector<long long> clock;
  std::istringstream lines(output);
  int laterWarnings = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("clock ", 0) == 0) clock.push_back(std::stoll(line.substr(6)));
    if (clock.size() == 4) laterWarnings += Holds(line, "notice: R CORRIDOR");
  }
  ASSERT_EQ(clock.size(), 4u) << output;
  // Tapped between the first two readings; back no sooner than a minute after
  // the tap, and well before a second minute has passed.
  EXPECT_GE(clock[2] - clock[0], 60) << output;
  EXPECT_LT(clock[2] - clock[1], 120) << output;
  // Acknowledged, the warning goes while the flight is still along the area
  // (the clock counts UTC seconds), and no warning of it comes again.
  EXPECT_LT(clock[3] % 86400, kCorridorEnd) << output;
  EXPECT_EQ(laterWarnings, 0) << output;
}

// Two warned areas along the glide, "R FIRST" inside "R SECOND": a tap on
// the box's button acts on the airspace the box shows. "1 min" on R SECOND's
// box: R FIRST is warned meanwhile. The box is then held on R FIRST while R
// SECOND's warning, back after its minute, takes the queue's place (as when
// the frames lag behind the warnings): "Today" on R FIRST's box ends R
// FIRST's warnings, never R SECOND's.
TEST_F(MventoraAirspace, EachWarningBoxActsOnTheAirspaceItShows) {
  std::ofstream(m_profile / "Sample-restricted.txt") << CorridorArea("R SECOND", 250, 0.05)
                                                     << CorridorArea("R FIRST", 400, 0.03);
  SetMinutesOff(m_profile / "Default.xml", 1);
  const std::string sample =
      mvtest::WriteSteadySamplePart(m_root + "/corridor.nmea", kCorridorStart - 240, kCorridorEnd + 120);
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "wait-notice R SECOND\ntap-notice 2\nwait-no-notice R SECOND\nprint-clock\n"
                           "wait-notice-box R FIRST\nhold-notice-box\nprint-clock\n"
                           "wait-notice R SECOND\nwait-no-notice R FIRST\nprint\ntap-notice 1\nprint-clock\n";
  mvtest::CProgramRun run({"--root", m_root, "--headless", "--sample", sample, "--speed", "20", "--script", script});
  EXPECT_TRUE(run.WaitFor("\n03:21:", 300000)) << run.Output();
  run.Signal(SIGINT);
  run.Finish();
  const std::string output = run.Output();
  ASSERT_FALSE(Holds(output, "script:")) << output;
  // The tap was on R FIRST's box while the queue held R SECOND's warning alone.
  const std::vector<std::string> boxes = mvtest::LinesAfter(output, "  notice box ");
  ASSERT_EQ(boxes.size(), 1u) << output;
  EXPECT_EQ(boxes[0].rfind("R FIRST", 0), 0u) << output;
  std::vector<long long> clock;
  int secondWhilePaused = 0, firstAfterToday = 0, secondAfterToday = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("clock ", 0) == 0) clock.push_back(std::stoll(line.substr(6)));
    if (clock.size() == 1) secondWhilePaused += Holds(line, "notice: R SECOND");
    if (clock.size() == 3) {
      firstAfterToday += Holds(line, "notice: R FIRST");
      secondAfterToday += Holds(line, "notice: R SECOND");
    }
  }
  ASSERT_EQ(clock.size(), 3u) << output;
  // R FIRST was warned within R SECOND's minute, and R SECOND not before it.
  EXPECT_LT(clock[1] - clock[0], 60) << output;
  EXPECT_EQ(secondWhilePaused, 0) << output;
  EXPECT_EQ(firstAfterToday, 0) << output;
  EXPECT_GT(secondAfterToday, 0) << "R SECOND's warning goes on\n" << output;
}

}  // namespace
