// The cursor-info sheet on the real mventora: the pilot taps the map on a
// waypoint, the task's area point, an airspace and a traffic target (from a
// traffic device's real log), and each page names what the test finds at that
// place in the data files themselves; Goto, the area target moved by the
// arrow keys, a warning pause and a buddy name reach the map, the saved
// profile, the airspace's user file and the traffic names file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/support/key_assignments.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

using mvtest::CupAngle;
using mvtest::CupPoints;
using mvtest::SPlace;
using mvtest::Holds;
using mvtest::ReadWholeFile;

std::string Nearest(const std::vector<SPlace>& points, double lat, double lon) {
  std::string best;
  double distance = std::numeric_limits<double>::max();
  for (const SPlace& p : points) {
    const double dx = (p.lon - lon) * std::cos(lat * M_PI / 180.0), dy = p.lat - lat;
    if (dx * dx + dy * dy < distance) distance = dx * dx + dy * dy, best = p.name;
  }
  return best;
}

// The corners of an OpenAir area ("DP 36:08:55 S 146:29:00 E"), in degrees.
std::vector<SPlace> OpenAirCorners(const fs::path& file) {
  std::vector<SPlace> corners;
  std::ifstream in(file);
  mvtest::Groups m;
  for (std::string line; std::getline(in, line);)
    if (mvtest::Search(line, R"(^DP (\d+):(\d+):(\d+) ([NS]) (\d+):(\d+):(\d+) ([EW]))", &m)) {
      auto angle = [&](int i) { return std::stod(m[i]) + std::stod(m[i + 1]) / 60 + std::stod(m[i + 2]) / 3600; };
      corners.push_back({"", m[4] == "S" ? -angle(1) : angle(1), m[8] == "W" ? -angle(5) : angle(5)});
    }
  return corners;
}

// Crossing-number test of a point in a polygon of corners.
bool Inside(const std::vector<SPlace>& corners, double lat, double lon) {
  bool inside = false;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const SPlace &a = corners[i], &b = corners[j];
    if ((a.lat > lat) != (b.lat > lat) && lon < (b.lon - a.lon) * (lat - a.lat) / (b.lat - a.lat) + a.lon) inside = !inside;
  }
  return inside;
}

// The rows of the n-th printed cursor-info page (0 the first), cells joined by "|".
std::vector<std::string> PageRows(const std::string& output, size_t n, std::string* title) {
  std::vector<std::string> rows;
  std::istringstream lines(output);
  size_t seen = 0;
  bool in = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "dialog cursorinfo") {
      in = seen++ == n;
      continue;
    }
    if (!in) continue;
    if (line.rfind("  title ", 0) == 0 && title) *title = line.substr(8);
    if (line.rfind("  > ", 0) == 0 || line.rfind("  | ", 0) == 0) rows.push_back(line.substr(2));
    if (line.rfind("  ", 0) != 0) break;
  }
  return rows;
}

std::string Format(const char* format, double a, double b) {
  char text[64];
  std::snprintf(text, sizeof(text), format, a, b);
  return text;
}

// The sample's data in the root's profile folder, the task's second point an
// assigned area of 10 km; the folder.
fs::path InstallAreaTask(const std::string& root) {
  const fs::path sample = fs::path(mvtest::ProgramDataDir()) / "sample";
  const fs::path folder = fs::path(root) / "My Documents" / "mVentora";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(sample)) fs::copy_file(entry.path(), folder / entry.path().filename());
  std::string profile = ReadWholeFile(folder / "Default.xml");
  const std::string plain = "<POINT1OZ>Style=1,R1=10000m,A1=180</POINT1OZ>";
  EXPECT_TRUE(Holds(profile, plain));
  if (Holds(profile, plain))
    profile.replace(profile.find(plain), plain.size(), "<POINT1OZ>Style=1,R1=10000m,A1=180,AAT=1</POINT1OZ>");
  std::ofstream(folder / "Default.xml") << profile;
  return folder;
}

TEST(MventoraCursorInfo, TapsOnAWaypointTheAreaPointAndAnAirspaceOpenTheirPagesAndTheirActionsStay) {
  const std::string root = mvtest::MakeTempDir("mventora-cursor-info");
  const fs::path sample = fs::path(mvtest::ProgramDataDir()) / "sample";
  const fs::path folder = InstallAreaTask(root);

  // A little north-east of the sample's take-off point; the restricted area's middle.
  const std::vector<SPlace> points = CupPoints(sample / "Sample.cup");
  ASSERT_EQ(points.size(), 3u);
  const double wpLat = points[0].lat + 0.002, wpLon = points[0].lon + 0.002;
  const std::vector<SPlace> corners = OpenAirCorners(sample / "Sample-restricted.txt");
  ASSERT_EQ(corners.size(), 4u);
  double asLat = 0, asLon = 0;
  for (const SPlace& c : corners) asLat += c.lat / 4, asLon += c.lon / 4;
  ASSERT_TRUE(Inside(corners, asLat, asLon));

  const std::string script = root + "/cursor.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                        << "tap-map " << Format("%.6f %.6f", wpLat, wpLon) << "\n"
                        << "wait-dialog cursorinfo\nprint\nsoftkey 1\nprint\n"
                        << "wait-notice R SAMPLE\n"
                        << "tap-map " << Format("%.6f %.6f", asLat, asLon) << "\n"
                        << "wait-dialog cursorinfo\nprint\n"
                           "key 0x27\nkey 0x27\nkey 0x28\nsoftkey 1214\nprint\n"
                           "press Airspace\nprint\npress 5 min\nprint\nsoftkey 1\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "100", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;

  // The waypoint page first, nearest the tap at the top; Goto makes it the target.
  std::string title;
  std::vector<std::string> rows = PageRows(output, 0, &title);
  const std::string nearest = Nearest(points, wpLat, wpLon);
  EXPECT_EQ(title, "Cursor Info - Waypoints") << output;
  ASSERT_EQ(rows.size(), 3u) << output;
  EXPECT_EQ(rows[0].rfind("> " + nearest + " |", 0), 0u) << output;
  EXPECT_TRUE(Holds(output, "  navbox Target: " + nearest)) << output;

  // With an area point in the task the task page comes before the airspaces: it shows the area point.
  PageRows(output, 1, &title);
  EXPECT_EQ(title, "Cursor Info - NORTH") << output;
  PageRows(output, 2, &title);
  EXPECT_EQ(title, "Cursor Info - NORTH") << "\">>\" with one area point stays on it\n" << output;

  // The airspace page lists the restricted area at the tap; "5 min" pauses it, so "Enable" lights.
  rows = PageRows(output, 3, &title);
  EXPECT_EQ(title, "Cursor Info - Airspace") << output;
  ASSERT_FALSE(rows.empty()) << output;
  EXPECT_EQ(rows[0].rfind("> R SAMPLE", 0), 0u) << output;
  EXPECT_TRUE(Holds(output, "  5 min\n  Enable (off)\n")) << output;
  rows = PageRows(output, 4, &title);
  ASSERT_FALSE(rows.empty()) << output;
  EXPECT_EQ(rows[0], "> R SAMPLE | OFF 5 min") << output;
  EXPECT_TRUE(Holds(output, "  5 min\n  Enable\n")) << output;
  const std::string user = ReadWholeFile(folder / "Sample-restricted.txt.user");
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(user, R"(R SAMPLE(,[^,]*){13},(\d+),)", &m)) << user;
  EXPECT_GT(std::stoll(m[2]), 0) << user;

  // Two steps east and one south: the area's target left the zone's centre that way and is saved.
  const std::string saved = ReadWholeFile(folder / "Default.xml");
  ASSERT_TRUE(mvtest::Search(saved, R"(<POINT1>[^<]*Lat=(\d+\.\d+S),Lon=(\d+\.\d+E))", &m)) << saved;
  const double targetLat = CupAngle(m[1], 2), targetLon = CupAngle(m[2], 3);
  ASSERT_TRUE(mvtest::Search(saved, R"(<POINT1OZ>[^<]*AAT=1,Lat=(\d+\.\d+S),Lon=(\d+\.\d+E))", &m)) << saved;
  EXPECT_LT(targetLat, CupAngle(m[1], 2)) << saved;
  EXPECT_GT(targetLon, CupAngle(m[2], 3)) << saved;
  fs::remove_all(root);
}

// The task points of a profile in their order: the target (POINTn), or with
// zone the zone's centre (POINTnOZ), degrees.
std::vector<SPlace> TaskPoints(const std::string& profile, bool zone) {
  std::vector<SPlace> points;
  const std::string pattern = zone ? R"(<POINT(\d)OZ>[^<]*Lat=(\d+\.\d+[NS]),Lon=(\d+\.\d+[EW]))"
                                   : R"(<POINT(\d)>[^<]*Lat=(\d+\.\d+[NS]),Lon=(\d+\.\d+[EW]))";
  for (const mvtest::Groups& m : mvtest::FindAll(profile, pattern))
    points.push_back({m[1], CupAngle(m[2], 2), CupAngle(m[3], 3)});
  return points;
}

// Great-circle distance (km) on the navigator's sphere.
double Km(const SPlace& a, const SPlace& b) {
  const double r = M_PI / 180, radius = 6370.775019839136;
  const double s1 = std::sin((b.lat - a.lat) * r / 2), s2 = std::sin((b.lon - a.lon) * r / 2);
  return 2 * radius * std::asin(std::sqrt(s1 * s1 + std::cos(a.lat * r) * std::cos(b.lat * r) * s2 * s2));
}

// The task map's course corners as printed ("  map course LAT,LON ..."), of the n-th print.
std::vector<SPlace> PrintedCourse(const std::string& output, size_t n) {
  const std::vector<mvtest::Groups> lines = mvtest::FindAll(output, R"(  map course([^\n]*)\n)");
  std::vector<SPlace> corners;
  if (n >= lines.size()) return corners;
  for (const mvtest::Groups& m : mvtest::FindAll(lines[n][1], R"( (-?[\d.]+),(-?[\d.]+))"))
    corners.push_back({"", std::stod(m[1]), std::stod(m[2])});
  return corners;
}

// Before the start the pilot drags the area's target 30 pixels north on the
// task page: at once, with no fix in between needed, the page's map draws the
// course through the new target and its "tDis" says the task's distance
// through it, both as computed here from the task's points in the profile.
TEST(MventoraCursorInfo, AnAreaTargetDraggedOnTheTaskPageIsDrawnAndCountedAtOnce) {
  const std::string root = mvtest::MakeTempDir("mventora-cursor-target");
  const fs::path folder = InstallAreaTask(root);
  const std::vector<SPlace> original = TaskPoints(ReadWholeFile(folder / "Default.xml"), false);
  ASSERT_EQ(original.size(), 4u);
  // From before the take-off (01:15:11) until before the start (01:30:27), a fix each 4 s.
  const std::string log = mvtest::WriteSteadySamplePart(root + "/part.nmea", 4498, 5280);
  const std::string script = root + "/target.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                        << "tap-map " << Format("%.6f %.6f", original[0].lat + 0.01, original[0].lon + 0.02) << "\n"
                        << "wait-dialog cursorinfo\nwait-fix\nwait-fix\nprint\n"
                           "drag 1083 0 -30\nprint\nsoftkey 1\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--sample", log, "--speed", "8", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  std::string title;
  PageRows(output, 0, &title);
  EXPECT_EQ(title, "Cursor Info - NORTH") << output;

  const std::string saved = ReadWholeFile(folder / "Default.xml");
  const std::vector<SPlace> after = TaskPoints(saved, false), zones = TaskPoints(saved, true);
  ASSERT_EQ(after.size(), 4u) << saved;
  ASSERT_EQ(zones.size(), 4u) << saved;
  EXPECT_GT(Km(after[1], zones[1]), 2.0) << "the target moved north" << saved;
  EXPECT_GT(after[1].lat, zones[1].lat) << saved;
  // The course's second corner: the zone's centre, then the target where it went.
  const std::vector<SPlace> drawnBefore = PrintedCourse(output, 0), drawnAfter = PrintedCourse(output, 1);
  ASSERT_EQ(drawnBefore.size(), 4u) << output;
  ASSERT_EQ(drawnAfter.size(), 4u) << output;
  EXPECT_LT(Km(drawnBefore[1], zones[1]), 0.3) << output;
  EXPECT_LT(Km(drawnAfter[1], after[1]), 0.3) << output;

  // Before the start the distance to go is the whole task through its targets
  // (the finish's on its cylinder, towards SOUTH), the area's first at its centre.
  std::vector<SPlace> before = after;
  before[1] = zones[1];
  const auto total = [](const std::vector<SPlace>& p) { return Km(p[0], p[1]) + Km(p[1], p[2]) + Km(p[2], p[3]); };
  const std::vector<mvtest::Groups> shown = mvtest::FindAll(output, R"(  map navbox tDis: ([\d.]+) ?km)");
  ASSERT_EQ(shown.size(), 2u) << output;
  EXPECT_NEAR(std::stod(shown[0][1]), total(before), 0.51) << output;
  EXPECT_NEAR(std::stod(shown[1][1]), total(after), 0.51) << output;
  EXPECT_GT(total(after) - total(before), 2.0) << "a move the display tells";
  fs::remove_all(root);
}

TEST(MventoraCursorInfo, ATapOnATrafficTargetListsItAndItsBuddyNameIsKept) {
  const std::string root = mvtest::MakeTempDir("mventora-cursor-traffic");
  const std::string log = mvtest::TestDataDir() + "/nmea/pflaf01.nmea";
  // The log's target id, and where the own aircraft is at its last report (the target 96 m ahead).
  std::string id, lastRmc;
  {
    std::ifstream in(log);
    mvtest::Groups m;
    for (std::string line; std::getline(in, line);) {
      if (mvtest::Search(line, R"(^\$PFLAA,\d+,-?\d+,-?\d+,-?\d+,\d+,(\w+),)", &m)) id = m[1];
      if (line.rfind("$GPRMC,", 0) == 0) lastRmc = line;
    }
  }
  ASSERT_FALSE(id.empty());
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(lastRmc, R"(,A,(\d\d)(\d\d\.\d+),([NS]),(\d\d\d)(\d\d\.\d+),([EW]),)", &m));
  const double lat = (std::stod(m[1]) + std::stod(m[2]) / 60) * (m[3] == "S" ? -1 : 1);
  const double lon = (std::stod(m[4]) + std::stod(m[5]) / 60) * (m[6] == "W" ? -1 : 1);
  // "Target details" on the pilot's first free hardware button.
  mvtest::WriteKeysOnlyProfile(root, {{0xC5, 30343}});
  const std::string script = root + "/traffic.txt";
  std::ofstream(script) << "wait-notice H.dist.:96m\n"
                        << "tap-map " << Format("%.6f %.6f", lat, lon) << "\n"
                        << "wait-dialog cursorinfo\nprint\nsoftkey 30296\nwait-dialog rpedit\n"
                           "set 1074 Wing Buddy\nsoftkey 1\nwait-dialog cursorinfo\nprint\nsoftkey 1\nprint\n"
                           "button 5\nwait-dialog menu\nchoose Radar points\nwait-dialog cursorinfo\nprint\nsoftkey 2\n"
                           "key 0xC5\nwait-dialog rpedit\nprint\nset 1078 WB\nsoftkey 1\nwait-page 0\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--sample", log, "--speed", "4", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  std::string title;
  std::vector<std::string> rows = PageRows(output, 0, &title);
  EXPECT_EQ(title, "Cursor Info - Radar") << output;
  ASSERT_EQ(rows.size(), 1u) << output;
  EXPECT_TRUE(Holds(rows[0], id)) << output;
  // The buddy dialog's name shows in the list at once, Goto makes the target the navigation target.
  rows = PageRows(output, 1, &title);
  ASSERT_EQ(rows.size(), 1u) << output;
  EXPECT_EQ(rows[0].rfind("> Wing Buddy |", 0), 0u) << output;
  EXPECT_TRUE(Holds(output, "  navbox Target: Wing Buddy")) << output;
  // "Radar points" opens the traffic page alone.
  PageRows(output, 2, &title);
  EXPECT_EQ(title, "Radar points - Radar") << output;
  EXPECT_TRUE(Holds(output, "  WP (off)\n  Radar\n  Task (off)\n  Airspace (off)\n")) << output;
  const std::string names = ReadWholeFile(fs::path(root) / "My Documents" / "mVentora" / "Radar.xml");
  EXPECT_TRUE(Holds(names, id + "\">")) << names;
  EXPECT_TRUE(Holds(names, "<NAME>Wing Buddy</NAME>")) << names;
  // The target's details (30127) are its buddy dialog, not a waypoint's.
  EXPECT_TRUE(mvtest::Search(output, "dialog rpedit\n  Code\n  [A-Z]*" + id + "\n  Name\n  Wing Buddy\n")) << output;
  EXPECT_TRUE(Holds(names, "<COMPID>WB</COMPID>")) << names;
  fs::remove_all(root);
}

// On the landscape screen of 480x272 the pilot taps the Task page's tab: its
// map takes the page's width and reaches down to the soft-key bar; on the
// Airspace page the drawn "5 min" button, tapped, pauses the selected airspace.
TEST(MventoraCursorInfo, OnALandscapeScreenTheTaskMapTakesThePageAndTheAirspaceButtonsAnswerATap) {
  const std::string root = mvtest::MakeTempDir("mventora-cursor-landscape");
  const fs::path folder = InstallAreaTask(root);
  const std::vector<SPlace> points = CupPoints(folder / "Sample.cup");
  ASSERT_FALSE(points.empty());
  const std::string script = root + "/landscape.txt";
  // The sample held with the glider at the start, its airspaces active.
  std::ofstream(script) << "pause-sample 5\nwait-navbox : OK/\nwait-airspaces\n"
                        << "tap-map " << Format("%.6f %.6f", points[0].lat + 0.002, points[0].lon + 0.002) << "\n"
                        << "wait-dialog cursorinfo\npress Task\nmeasure 1083\nprint places\n"
                           "press Airspace\npress 5 min\nprint\nsoftkey 2\n" << mvtest::kSaveAndExit;
  mvtest::CProgramRun run({"--root", root, "--headless", "--screen", "480x272", "--play-sample", "--speed", "20",
                           "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  fs::remove_all(root);
  EXPECT_FALSE(Holds(output, "script:")) << output;
  mvtest::Groups map, bar;
  ASSERT_TRUE(mvtest::Search(output, R"(measure 1083: (-?\d+) (-?\d+) (-?\d+) (-?\d+) )", &map)) << output;
  ASSERT_TRUE(mvtest::Search(output, R"(  place command-bar (\d+) (\d+) (\d+) (\d+)\n)", &bar)) << output;
  const int width = std::stoi(map[3]) - std::stoi(map[1]), bottom = std::stoi(map[4]), barTop = std::stoi(bar[2]);
  EXPECT_GE(width, 480 * 9 / 10) << output;
  EXPECT_LE(bottom, barTop) << output;
  EXPECT_GE(bottom, barTop - 10) << output;
  std::string title;
  const std::vector<std::string> rows = PageRows(output, 0, &title);
  EXPECT_EQ(title, "Cursor Info - Airspace") << output;
  int paused = 0;
  for (const std::string& row : rows) paused += row.rfind("> ", 0) == 0 && Holds(row, "| OFF 5 min");
  EXPECT_EQ(paused, 1) << output;
}

// "Radar points" opened from the menu, with no tap on the map: the target's
// "Dis" is its distance from the glider, which the traffic device's own
// report gives (straight north of the glider: its north distance) at the
// fix printed beside it, not "---" until the target's next report.
TEST(MventoraCursorInfo, RadarPointsShowsTheTargetsDistanceFromTheGliderAtOnce) {
  const std::string root = mvtest::MakeTempDir("mventora-cursor-radar");
  const std::string log = mvtest::TestDataDir() + "/nmea/pflaf01.nmea";
  // The north distance (km) the device reports after each fix, by the fix's second of the day.
  std::map<int, double> north;
  {
    std::ifstream in(log);
    mvtest::Groups m;
    int second = -1;
    for (std::string line; std::getline(in, line);) {
      if (mvtest::Search(line, R"(^\$GPRMC,(\d\d)(\d\d)(\d\d),)", &m))
        second = std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
      if (mvtest::Search(line, R"(^\$PFLAA,\d+,(-?\d+),0,)", &m)) north[second] = std::stod(m[1]) / 1000;
    }
  }
  ASSERT_GT(north.size(), 10u);
  const std::string script = root + "/radar.txt";
  // The sample held: the list and the fix printed beside it belong together
  // however long a loaded machine takes between the steps.
  std::ofstream(script) << "wait-fix\nwait-fix\nwait-fix\nwait-fix\npause-sample\nbutton 5\nwait-dialog menu\nchoose Radar points\n"
                           "wait-dialog cursorinfo\nprint\nprint-fix\nsoftkey 2\ncommand 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--sample", log, "--speed", "1", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  fs::remove_all(root);
  EXPECT_FALSE(Holds(output, "script:")) << output;
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(output, R"(\n  > \w+ \| ([^ ]+) \|)", &m)) << output;
  ASSERT_NE(m[1], "---") << output;
  const double shown = std::stod(m[1]);
  ASSERT_TRUE(mvtest::Search(output, R"(\nfix (\d+)\n)", &m)) << output;
  const int second = static_cast<int>(std::stoll(m[1]) % 86400);
  // The report of that fix, or of one of the two before it (the list took it a fix late).
  double nearest = 1e9;
  for (int k = second - 2; k <= second; ++k)
    if (north.count(k)) nearest = std::min(nearest, std::fabs(north[k] - shown));
  EXPECT_LT(nearest, 0.006) << shown << " at " << second << "\n" << output;
}

// A tap on an airspace warning's notice opens the airspace page on the warned
// airspace, selected, though an earlier tap on the map left its cursor
// elsewhere (over other airspaces); "Always" pauses the warned one for good.
TEST(MventoraCursorInfo, ATapOnAnAirspaceNoticeSelectsTheWarnedAirspaceAndAlwaysPausesIt) {
  const std::string root = mvtest::MakeTempDir("mventora-cursor-notice");
  const fs::path sample = fs::path(mvtest::ProgramDataDir()) / "sample";
  const fs::path folder = fs::path(root) / "My Documents" / "mVentora";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(sample)) fs::copy_file(entry.path(), folder / entry.path().filename());
  const std::vector<SPlace> points = CupPoints(sample / "Sample.cup");
  ASSERT_FALSE(points.empty());
  // The name the sample's restricted area file gives its area.
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(ReadWholeFile(sample / "Sample-restricted.txt"), R"(\nAN ([^\r\n]+))", &m));
  const std::string warned = m[1];
  const std::string script = root + "/notice.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                        << "tap-map " << Format("%.6f %.6f", points[0].lat + 0.002, points[0].lon + 0.002) << "\n"
                        << "wait-dialog cursorinfo\nsoftkey 2\n"
                        << "wait-notice " << warned << "\ntap-notice 0\nwait-dialog cursorinfo\nprint\n"
                        << "press Always\nprint\nsoftkey 1\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "100", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  std::string title;
  std::vector<std::string> rows = PageRows(output, 0, &title);
  EXPECT_EQ(title, "Cursor Info - Airspace") << output;
  int selected = 0;
  for (const std::string& row : rows) selected += row == "> " + warned || row.rfind("> " + warned + " |", 0) == 0;
  EXPECT_EQ(selected, 1) << "the warned airspace is the selected row\n" << output;
  rows = PageRows(output, 1, &title);
  int paused = 0;
  for (const std::string& row : rows) paused += row.rfind("> " + warned + " | OFF", 0) == 0;
  EXPECT_EQ(paused, 1) << output;
  const std::string user = ReadWholeFile(folder / "Sample-restricted.txt.user");
  ASSERT_TRUE(mvtest::Search(user, warned + R"((,[^,]*){13},(\d+),)", &m)) << user;
  EXPECT_EQ(m[2], "2147483647") << user;
  fs::remove_all(root);
}

}  // namespace
