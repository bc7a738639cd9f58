// The whole sample flight through the real mventora: the flight computer sees
// take-off and touchdown where the recorder's own fixes put them, and its
// thermals, record values and the statistics page are those of the flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

// The number after the prefix in the first line that starts with it.
double NumberAfter(const std::string& output, const std::string& prefix, const std::string& before) {
  const std::vector<std::string> lines = mvtest::LinesAfter(output, "mVentora: " + prefix);
  mvtest::Groups m;
  if (lines.empty()) return -1e9;
  const std::string line = prefix + lines[0];
  if (!mvtest::Search(line, before + R"( (-?[0-9.]+))", &m)) return -1e9;
  return std::stod(m[1]);
}

TEST(MventoraFlight, TakeOffTouchdownThermalsAndRecordsOfTheSampleFlight) {
  const std::string root = mvtest::MakeTempDir("mventora-flight");
  mvtest::CProgramRun run(
      {"--root", root, "--sample", mvtest::WriteSteadySample(root), "--speed", "300"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  fs::remove_all(root);

  // Said when it happens, then summed up at the end; one fix is 4 s in the sample.
  // Played 300 times faster than real time, the logger's flying state may
  // follow a fix late on a busy machine: within two fixes.
  EXPECT_EQ(mvtest::LinesAfter(output, "mVentora: take-off").size(), 2u) << output;
  const std::vector<mvtest::SRecorderFix> fixes = mvtest::RecorderFixes();
  EXPECT_NEAR(mvtest::ClockSecondsAfter(output, "take-off"), mvtest::RecorderTakeOff(fixes).seconds, 8) << output;
  EXPECT_NEAR(mvtest::ClockSecondsAfter(output, "landing"), mvtest::RecorderTouchdown(fixes).seconds, 8) << output;

  // A pilot's figures for this flight: a dozen and more thermals of one to
  // three metres a second, the recorder's highest GPS altitude (1664 m).
  const double thermals = NumberAfter(output, "thermals", "thermals");
  EXPECT_GE(thermals, 10) << output;
  EXPECT_LE(thermals, 40) << output;
  const double average = NumberAfter(output, "thermals", "average climb");
  EXPECT_GT(average, 1.0) << output;
  EXPECT_LT(average, 3.0) << output;
  EXPECT_NEAR(NumberAfter(output, "highest", "highest"), 1664, 10) << output;
  EXPECT_LT(NumberAfter(output, "best climb", "best climb"), 6.0) << output;
  EXPECT_GT(NumberAfter(output, "worst sink", "worst sink"), -6.0) << output;
  // No notice storm: only the flight's own events, each told once or twice:
  // the task's start zone, start, each turnpoint, final glide and finish, the
  // restricted area on its track (its warning told again as the distance
  // shrinks, since every fix reaches the warnings), the gear before landing.
  const std::string own =
      R"( (Inside start zone|Task started at .*|Task changing to (SOUTH|COR 14)\.|Task on final glide!|Two minutes!|)"
      R"(Task finished at .*|R SAMPLE \(Ground\): H\.dist\..*|Check gear!))";
  std::map<std::string, int> notices;
  for (const std::string& notice : mvtest::LinesAfter(output, "mVentora: notice:")) {
    ++notices[notice];
    EXPECT_TRUE(mvtest::FullMatch(notice, own)) << notice;
  }
  EXPECT_GE(notices.size(), 6u) << output;
  for (const auto& [notice, count] : notices) EXPECT_LE(count, 2) << notice;
}

// A fix of an NMEA log: seconds of the day, place (degrees), track, GPS altitude.
struct SLogFix {
  int seconds = 0;
  double lat = 0, lon = 0, track = 0, altitude = 0;
};

std::vector<SLogFix> LogFixes(const std::string& path) {
  std::vector<SLogFix> fixes;
  std::ifstream in(path);
  mvtest::Groups m;
  const auto angle = [](const std::string& whole, const std::string& minutes, const std::string& side) {
    const double v = std::stod(whole) + std::stod(minutes) / 60;
    return side == "S" || side == "W" ? -v : v;
  };
  for (std::string line; std::getline(in, line);) {
    if (mvtest::Search(line, R"(^\$GPRMC,(\d\d)(\d\d)(\d\d)[.\d]*,A,(\d\d)([\d.]+),([NS]),(\d\d\d)([\d.]+),([EW]),[\d.]*,([\d.]*),)", &m)) {
      SLogFix f;
      f.seconds = std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
      f.lat = angle(m[4], m[5], m[6]);
      f.lon = angle(m[7], m[8], m[9]);
      f.track = m[10].empty() ? 0 : std::stod(m[10]);
      fixes.push_back(f);
    } else if (!fixes.empty() && mvtest::Search(line, R"(^\$GPGGA,(?:[^,]*,){8}([-\d.]+),M)", &m)) {
      fixes.back().altitude = std::stod(m[1]);
    }
  }
  return fixes;
}

double Km(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180, s1 = std::sin((lat2 - lat1) * r / 2), s2 = std::sin((lon2 - lon1) * r / 2);
  return 2 * 6370.775 * std::asin(std::sqrt(s1 * s1 + std::cos(lat1 * r) * std::cos(lat2 * r) * s2 * s2));
}

// "h:mm:ss" as seconds.
int Hms(const std::string& text) {
  mvtest::Groups m;
  if (!mvtest::Search(text, R"((\d+):(\d\d):(\d\d))", &m)) return -1;
  return std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
}

// The first number in the printed text line after the label, of the n-th print of it.
double PrintedNumber(const std::string& output, const std::string& label, size_t n = 0) {
  const std::vector<mvtest::Groups> found = mvtest::FindAll(output, "  text " + label + R"(:? *(-?[\d.]+))");
  return n < found.size() ? std::stod(found[n][1]) : -1e9;
}

// The statistics page after the flight, as the pilot opens it from the menu
// and taps its tab: the whole flight's and the task's texts, each set beside
// what the steady sample's own fixes give (circling: turning over 30 degrees
// in one 4 s step, the climb in those steps; the task: leaving the start
// cylinder for NORTH, entering the finish cylinder after SOUTH).
TEST(MventoraFlight, TheStatisticsPageTellsTheFlightAndTheTaskInItsOwnTexts) {
  const std::string root = mvtest::MakeTempDir("mventora-statistics");
  const std::string log = mvtest::WriteSteadySample(root);
  const std::string script = root + "/statistics.txt";
  // The notices on the way: each comes within a step's wait on a loaded machine.
  std::ofstream(script) << "wait-notice Task started\nwait-notice Task changing to SOUTH\n"
                           "wait-notice Task finished\nwait-notice No GPS data!\nbutton 5\nwait-dialog menu\nchoose Statistics page\n"
                           "wait-page -1\nprint\ntap-text Task\u00bb\nprint\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--sample", log, "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(mvtest::Search(output, "\nscript:")) << output;

  const std::vector<SLogFix> fixes = LogFixes(log);
  fs::remove_all(root);
  ASSERT_GT(fixes.size(), 100u);
  const std::vector<mvtest::SRecorderFix> recorder = mvtest::RecorderFixes();
  const int takeOff = mvtest::RecorderTakeOff(recorder).seconds, touchdown = mvtest::RecorderTouchdown(recorder).seconds;
  double circling = 0, flown = 0, gain = 0;
  for (size_t i = 1; i < fixes.size(); ++i) {
    const SLogFix &a = fixes[i - 1], &b = fixes[i];
    if (a.seconds < takeOff || b.seconds > touchdown) continue;
    const double dt = b.seconds - a.seconds;
    flown += dt;
    const double turn = std::fabs(std::remainder(b.track - a.track, 360.0));
    if (turn > 30) circling += dt, gain += b.altitude - a.altitude;
  }
  ASSERT_GT(circling, 0);

  // The whole flight, its title and tabs first.
  EXPECT_TRUE(mvtest::Search(output, "  text Flight statistics\n  text \u00ab\\d+ mins\\.\n  text Task\u00bb\n"))
      << output;
  EXPECT_NEAR(PrintedNumber(output, "Avg.vario"), gain / circling, 0.3) << output;
  EXPECT_NEAR(PrintedNumber(output, "Circling"), 100 * circling / flown, 6) << output;
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(output, R"(  text Duration: +(\d+:\d\d:\d\d)\n)", &m)) << output;
  // Take-off and touchdown each within 8 s of the recorder's.
  EXPECT_NEAR(Hms(m[1]), touchdown - takeOff, 16) << output;
  for (const char* label : {"Avg.speed", "XC speed", "Dis.flown"}) EXPECT_GT(PrintedNumber(output, label), 0) << label;
  EXPECT_FALSE(mvtest::Search(output, "text Flight:")) << output;

  // The task: from leaving the start cylinder (5 km) for the last time before
  // NORTH's zone (10 km) to entering the finish cylinder after SOUTH's zone.
  // COR 14, NORTH and SOUTH of the sample's task.
  SLogFix start;
  start.lat = -(35 + 58.983 / 60), start.lon = 146 + 20.784 / 60;
  const double northLat = -(35 + 20.434 / 60), northLon = 146 + 16.420 / 60;
  const double southLat = -(36 + 45.930 / 60), southLon = 145 + 54.566 / 60;
  int left = -1, finished = -1;
  bool north = false, south = false;
  for (size_t i = 1; i < fixes.size() && finished < 0; ++i) {
    const SLogFix &a = fixes[i - 1], &b = fixes[i];
    const bool inA = Km(a.lat, a.lon, start.lat, start.lon) < 5, inB = Km(b.lat, b.lon, start.lat, start.lon) < 5;
    if (!north && inA && !inB && b.seconds > takeOff) left = b.seconds;
    north = north || Km(b.lat, b.lon, northLat, northLon) < 10;
    south = south || (north && Km(b.lat, b.lon, southLat, southLon) < 10);
    if (south && inB) finished = b.seconds;
  }
  ASSERT_GT(left, 0);
  ASSERT_GT(finished, left);
  EXPECT_TRUE(mvtest::Search(output, "  text Task statistics\n  text \u00abFlight\n  text \\d+ mins\\.\u00bb\n"))
      << output;
  const std::vector<mvtest::Groups> durations = mvtest::FindAll(output, R"(  text Duration: +(\d+:\d\d:\d\d)\n)");
  ASSERT_EQ(durations.size(), 2u) << output;
  EXPECT_NEAR(Hms(durations[1][1]), finished - left, 12) << output;
  EXPECT_GT(PrintedNumber(output, "Dis.flown", 1), 0) << output;
}

}  // namespace
