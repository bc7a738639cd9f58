// The waypoint dialogs on the real mventora driven by the pilot's script:
// go-to lists the loaded waypoints with their values from the fix, sorts by
// the tapped column in both directions, finds a point by its first letter,
// and the point picked becomes the map's target; the chosen sort is kept in
// the saved profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/StrmHeap.h"
#include "core/io/ZipArchive.h"
#include "igc/security/Rc5.h"
#include "platform/os/fs/device_root.h"
#include "tests/programs/support/key_assignments.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/zip_builder.h"
#include "waypoints/cupx/Cupx.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;
using mvtest::Holds;

// The rows of each printed go-to list, cells split at " | ".
std::vector<std::vector<std::vector<std::string>>> PrintedLists(const std::string& output) {
  std::vector<std::vector<std::vector<std::string>>> lists;
  std::istringstream lines(output);
  std::string line;
  bool inList = false;
  while (std::getline(lines, line)) {
    if (line == "dialog goto") {
      lists.emplace_back();
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.rfind("  > ", 0) != 0 && line.rfind("  | ", 0) != 0) {
      if (!lists.back().empty()) inList = false;
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream row(line.substr(4));
    for (std::string cell; std::getline(row, cell, '|');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    lists.back().push_back(cells);
  }
  return lists;
}

std::vector<std::string> Column(const std::vector<std::vector<std::string>>& rows, size_t column) {
  std::vector<std::string> cells;
  for (const auto& row : rows) cells.push_back(column < row.size() ? row[column] : "");
  return cells;
}

std::vector<double> Distances(const std::vector<std::vector<std::string>>& rows) {
  std::vector<double> values;
  for (const std::string& cell : Column(rows, 3)) values.push_back(std::atof(cell.c_str()));
  return values;
}

TEST(MventoraWaypoints, GotoSortsByTheTappedColumnAndThePickedPointBecomesTheTarget) {
  const std::string root = mvtest::MakeTempDir("mventora-waypoints");
  const std::string script = root + "/goto.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                           "button 3\nwait-dialog goto\n"
                           "column 3\nprint\ncolumn 3\nprint\ncolumn 0\nprint\n"
                           "type Y\nprint\nsoftkey 1\nprint\n"
                           "button 3\nwait-dialog goto\nprint\nsoftkey 2\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  const auto lists = PrintedLists(output);
  ASSERT_EQ(lists.size(), 5u) << output;
  for (const auto& list : lists) ASSERT_EQ(list.size(), 3u) << "the sample's three points\n" << output;

  // Distances from the fix (not "---"), ascending, then descending after the second tap.
  const std::vector<double> ascending = Distances(lists[0]), descending = Distances(lists[1]);
  EXPECT_GT(ascending[0], 0) << output;
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end())) << output;
  EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend())) << output;
  const std::vector<std::string> byName = {"COR 14", "JERILDAD", "YERONG CREEK"};
  EXPECT_EQ(Column(lists[2], 0), byName) << output;
  // "Y" selected the point; after Goto the map's target is that point.
  EXPECT_TRUE(Holds(output, "  > YERONG CREEK | ")) << output;
  EXPECT_TRUE(Holds(output, "  navbox Target: YERONG CREEK")) << output;
  // The next go-to opens with the pilot's last sort (names).
  EXPECT_EQ(Column(lists[4], 0), byName) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;

  std::ifstream profile(root + "/My Documents/mVentora/Default.xml");
  const std::string saved((std::istreambuf_iterator<char>(profile)), {});
  const size_t section = saved.find("<DLGGOTO>");
  ASSERT_NE(section, std::string::npos);
  const std::string dlgGoto = saved.substr(section, saved.find("</DLGGOTO>", section) - section);
  EXPECT_TRUE(Holds(dlgGoto, "<SORT>1</SORT>")) << dlgGoto;
  fs::remove_all(root);
}

}  // namespace

namespace {

TEST(MventoraWaypoints, AManualWindGoesIntoTheFixesAndTheDialogShowsItAgain) {
  const std::string root = mvtest::MakeTempDir("mventora-wind");
  const std::string script = root + "/wind.txt";
  std::ofstream(script) << "wait-file \\flying.txt\n"
                           "button 5\nwait-dialog menu\nchoose Wind\nwait-dialog wind\npress Select all\nset 1072 270\nset 1073 30\npress Apply\nsoftkey 1\n"
                           "wait-file \\seen.txt\n"
                           "button 5\nwait-dialog menu\nchoose Wind\nwait-dialog wind\nprint\nsoftkey 2\n"
                           "button 5\nwait-dialog menu\nchoose Wind\nwait-dialog wind\nset 1072 90\npress Apply\nsoftkey 2\n"
                           "button 5\nwait-dialog menu\nchoose Wind\nwait-dialog wind\nprint\nsoftkey 2\n"
                           "button 5\nwait-dialog menu\nchoose Wind\nwait-dialog wind\npress Select all\ndrag 1153 0 -30\nprint\nsoftkey 1\n"
                           "button 5\nwait-dialog menu\nchoose Wind\nwait-dialog wind\nprint\nsoftkey 2\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  // In flight (a new flight starts with a fresh profile), set in every band the
  // aircraft climbs through: the fixes the Reader hands on carry it.
  ASSERT_TRUE(run.WaitFor("mVentora: take-off\n", 120000)) << run.Output();
  std::ofstream(root + "/flying.txt") << "now\n";
  const bool seen = run.WaitFor(" 30 km/h\n", 120000);
  std::ofstream(root + "/seen.txt") << "seen\n";
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_TRUE(seen) << output;
  EXPECT_TRUE(Holds(output, "wind 270° 30 km/h\n")) << output;
  // Reopened: the band the wind was set in holds it; a change cancelled is dropped.
  const size_t first = output.find("dialog wind\n");
  ASSERT_NE(first, std::string::npos) << output;
  const size_t second = output.find("dialog wind\n", first + 1);
  ASSERT_NE(second, std::string::npos) << output;
  const size_t third = output.find("dialog wind\n", second + 1), fourth = output.find("dialog wind\n", third + 1);
  ASSERT_NE(fourth, std::string::npos) << output;
  EXPECT_TRUE(Holds(output.substr(first, second - first), " 0m | 270°/30\n")) << output;
  EXPECT_TRUE(Holds(output.substr(second, third - second), " 0m | 270°/30\n")) << output;
  EXPECT_FALSE(Holds(output.substr(second, third - second), "| 90°/")) << output;
  // An upward stroke on the pad: the wind from the south in the edits, and in
  // every band after OK.
  EXPECT_TRUE(Holds(output.substr(third, fourth - third), "  180°\n")) << output;
  EXPECT_TRUE(Holds(output.substr(fourth), " 0m | 180°/")) << output;
  EXPECT_FALSE(Holds(output.substr(fourth), "270°/30")) << output;
  EXPECT_FALSE(Holds(output, "script:")) << output;
  fs::remove_all(root);
}

}  // namespace

namespace {

// The lines a "print" of the named dialog gave, each without its indent; one list per print.
std::vector<std::vector<std::string>> Prints(const std::string& output, const std::string& name) {
  std::vector<std::vector<std::string>> prints;
  std::istringstream lines(output);
  std::string line;
  bool in = false;
  while (std::getline(lines, line)) {
    if (line.rfind("dialog ", 0) == 0 || line.rfind("frame ", 0) == 0) {
      in = line == "dialog " + name;
      if (in) prints.emplace_back();
      continue;
    }
    if (in && line.rfind("  ", 0) == 0) prints.back().push_back(line.substr(2));
    else in = false;
  }
  return prints;
}

bool Holds(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

using mvtest::kSaveAndExit;
using mvtest::Holds;
using mvtest::ReadWholeFile;

TEST(MventoraWaypoints, DetailsEditAPointAndTheNextStartShowsTheEditFromItsFile) {
  const std::string root = mvtest::MakeTempDir("mventora-wpedit");
  // "Target details" on the pilot's first free hardware button.
  mvtest::InstallSampleDataWithKeys(root, {{0xC5, 30343}});
  const std::string script = root + "/edit.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                           "button 3\nwait-dialog goto\ncolumn 0\ntype Y\n"
                           "softkey 30298\nwait-dialog wpdetail\nprint\n"
                           "press Edit\nwait-dialog wpedit\nprint\nset 1023 YERONG NORTH\nset 1073 222m\nsoftkey 1\n"
                           "wait-dialog wpdetail\nprint\nsoftkey 30106\n"
                           "wait-navbox Target: YERONG NORTH\nprint\n"
                           "key 0xC5\nwait-dialog wpdetail\nprint\nsoftkey 2\n" << kSaveAndExit;
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const auto details = Prints(output, "wpdetail");
  ASSERT_EQ(details.size(), 3u) << output;
  // The details of the point as loaded, with its distance from the fix, then after the edit.
  EXPECT_TRUE(Holds(details[0], "YERONG CREEK")) << output;
  EXPECT_TRUE(Holds(details[0], "Turn point of the sample flight")) << output;
  EXPECT_TRUE(Holds(details[0], "km")) << output;
  EXPECT_TRUE(Holds(details[1], "YERONG NORTH")) << output;
  EXPECT_TRUE(Holds(details[1], "222m")) << output;
  EXPECT_TRUE(Holds(output, "navbox Target: YERONG NORTH")) << output;
  EXPECT_TRUE(Holds(details[2], "YERONG NORTH")) << "the target's details\n" << output;

  // The exit saved the edit into the point's file.
  const std::string cup = ReadWholeFile(root + "/My Documents/mVentora/Sample.cup");
  EXPECT_TRUE(Holds(cup, "\"YERONG NORTH\",YERONG,AU,3523.300S,14703.300E,222.0m,")) << cup;
  EXPECT_FALSE(Holds(cup, "YERONG CREEK")) << cup;
  EXPECT_TRUE(Holds(cup, "\"COR 14\"")) << "the other points stay\n" << cup;

  // The next start reads it back.
  // (The go-to opens sorted by name, the sort the pilot chose last.)
  std::ofstream(script) << "button 3\nwait-dialog goto\nprint\nsoftkey 2\n" << kSaveAndExit;
  mvtest::CProgramRun again({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(again.Finish(), 0) << again.Output();
  const auto lists = PrintedLists(again.Output());
  ASSERT_EQ(lists.size(), 1u) << again.Output();
  EXPECT_EQ(Column(lists[0], 0), (std::vector<std::string>{"COR 14", "JERILDAD", "YERONG NORTH"})) << again.Output();
  fs::remove_all(root);
}

// Texts in every script in the pilot's waypoint file survive an edit of
// another point: the file saved at the exit holds their bytes unchanged.
TEST(MventoraWaypoints, AnEditKeepsTheOtherPointsTextsInEveryScriptByteForByte) {
  const std::string root = mvtest::MakeTempDir("mventora-wptexts");
  const std::string script = root + "/edit.txt";
  const std::string cupPath = root + "/My Documents/mVentora/Sample.cup";
  auto editYerong = [&](const std::string& from, const std::string& to) {
    std::ofstream(script) << "wait-navbox : OK/\n"
                             "button 3\nwait-dialog goto\ncolumn 0\ntype Y\n"
                             "softkey 30298\nwait-dialog wpdetail\nprint\n"
                             "press Edit\nwait-dialog wpedit\nset 1023 " << to << "\nsoftkey 1\n"
                             "wait-dialog wpdetail\nsoftkey 2\nwait-dialog goto\nsoftkey 2\n" << kSaveAndExit;
    mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_TRUE(Holds(run.Output(), from)) << run.Output();
  };
  // The first run installs the sample and saves it in the writer's own form.
  editYerong("YERONG CREEK", "YERONG NORTH");
  const std::string description(400, 'x');
  const std::string texts =
      "\"Königsdorf Süd\",KÖN,DE,4749.800N,01128.200E,600.0m,2,90,800.0m,30.0m,\"123.500\",\"Gras, Straße\",,\r\n"
      "\"富士山滑翔場\",富士,JP,3521.600N,13843.700E,3776.0m,1,,,,,\"山頂 \"\"北\"\"\",\"データ\",\r\n"
      "\"Żar\",ŻAR,PL,4946.800N,01911.200E,890.0m,3,,,,,\"" + description + "\",,\r\n";
  const std::string before = ReadWholeFile(cupPath) + texts;
  std::ofstream(cupPath, std::ios::binary) << before;

  editYerong("YERONG NORTH", "YERONG SOUTH");
  std::string expected = before;
  expected.replace(expected.find("\"YERONG NORTH\""), 14, "\"YERONG SOUTH\"");
  EXPECT_EQ(ReadWholeFile(cupPath), expected);
  fs::remove_all(root);
}

// A tap-and-hold on a row of the go-to list opens that point's details, as
// the "Details" soft key does for the selected one.
TEST(MventoraWaypoints, ATapAndHoldOnAGotoRowShowsItsDetails) {
  const std::string root = mvtest::MakeTempDir("mventora-wphold");
  const std::string script = root + "/hold.txt";
  std::ofstream(script) << "button 3\nwait-dialog goto\ncolumn 0\ntype Y\nhold-row 1061 0\n"
                           "wait-dialog wpdetail\nprint\nsoftkey 2\nwait-dialog goto\nsoftkey 2\n" << kSaveAndExit;
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const auto details = Prints(output, "wpdetail");
  ASSERT_EQ(details.size(), 1u) << output;
  // The held row (the first by name), not the one selected before.
  EXPECT_TRUE(Holds(details[0], "COR 14")) << output;
  EXPECT_FALSE(Holds(details[0], "YERONG")) << output;
  fs::remove_all(root);
}

TEST(MventoraWaypoints, ANewPointAtTheMapCursorIsAddedWithItsUtmPositionAndSaved) {
  const std::string root = mvtest::MakeTempDir("mventora-wpnew");
  const std::string script = root + "/new.txt";
  std::ofstream(script) << "wait-navbox : OK/\nprint-clock\n"
                           "command 30130\nwait-dialog wpedit\nprint\n"
                           "press UTM\nwait-dialog utm\npress Lat/Lon to UTM\nprint\nsoftkey 1\n"
                           "wait-dialog wpedit\nset 1023 Field9\nsoftkey 1\n"
                           "button 3\nwait-dialog goto\ncolumn 0\nprint\nsoftkey 2\n"
                           "command 30130\nwait-dialog wpedit\nsoftkey 2\n" << kSaveAndExit;
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const auto edits = Prints(output, "wpedit");
  ASSERT_GE(edits.size(), 1u) << output;
  EXPECT_TRUE(Holds(edits[0], "AP_")) << output;
  // Named by the replay's clock (local time: the UTC offset is whole or half
  // hours), not by the machine's.
  mvtest::Groups clock, name;
  ASSERT_TRUE(mvtest::Search(output, R"(\nclock (\d+)\n)", &clock)) << output;
  std::string edit;
  for (const std::string& line : edits[0]) edit += line + "\n";
  ASSERT_TRUE(mvtest::Search(edit, R"(AP_(\d\d):(\d\d))", &name)) << edit;
  const long replayMinute = std::stoll(clock[1]) % 86400 / 60;
  const long apart = ((std::stol(name[1]) * 60 + std::stol(name[2]) - replayMinute) % 30 + 30) % 30;
  EXPECT_TRUE(apart <= 1 || apart == 29) << "AP_" << name[1] << ":" << name[2] << " at replay minute "
                                          << replayMinute << "\n" << output;
  EXPECT_TRUE(Holds(edits[0], "Marker")) << output;
  // The sample flight is in the south-east of Australia: UTM zone 55H.
  const auto utm = Prints(output, "utm");
  ASSERT_EQ(utm.size(), 1u) << output;
  EXPECT_TRUE(Holds(utm[0], "55H")) << output;
  // The new point is listed; the cancelled second one is not.
  const auto lists = PrintedLists(output);
  ASSERT_EQ(lists.size(), 1u) << output;
  EXPECT_EQ(Column(lists[0], 0), (std::vector<std::string>{"COR 14", "Field9", "JERILDAD", "YERONG CREEK"})) << output;
  const std::string cup = ReadWholeFile(root + "/My Documents/mVentora/Sample.cup");
  EXPECT_TRUE(Holds(cup, "\"Field9\"")) << cup;
  EXPECT_FALSE(Holds(cup, "AP_")) << cup;
  fs::remove_all(root);
}

// "Add waypoint" (the menu's item, the Enter key's command) asks for a tap on
// the map; the point made is where the pilot tapped, not where the aircraft
// is, and the waypoint file keeps it.
TEST(MventoraWaypoints, AddWaypointPutsTheNewPointWhereThePilotTapsTheMap) {
  const std::string root = mvtest::MakeTempDir("mventora-wptap");
  const std::string sample = mvtest::ProgramDataDir() + "/sample/Sample.cup";
  const std::vector<mvtest::SPlace> given = mvtest::CupPoints(sample);
  ASSERT_EQ(given.size(), 3u);
  // South-west of the take-off point: nothing there, and the aircraft is not.
  const double lat = given[0].lat - 0.004, lon = given[0].lon - 0.004;
  char tap[64];
  std::snprintf(tap, sizeof(tap), "tap-map %.6f %.6f\n", lat, lon);
  const std::string script = root + "/add.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                           "key 13\nwait-notice to add waypoint\n" << tap
                        << "wait-dialog wpedit\nset 1023 Tapped\nsoftkey 1\n"
                           "wait-no-notice to add waypoint\n" << kSaveAndExit;
  // Slow enough that the tapped place is still on the map when a loaded
  // machine's script gets to the tap (the glider leaves it in ten minutes).
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "10", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_FALSE(Holds(output, "Not yet available")) << output;
  const std::vector<mvtest::SPlace> saved = mvtest::CupPoints(root + "/My Documents/mVentora/Sample.cup");
  const auto added = std::find_if(saved.begin(), saved.end(), [](const mvtest::SPlace& p) { return p.name == "Tapped"; });
  ASSERT_NE(added, saved.end()) << ReadWholeFile(root + "/My Documents/mVentora/Sample.cup");
  // Within a pixel or two of the tap at the map's scale; the aircraft was 0.004 degrees off both ways.
  EXPECT_NEAR(added->lat, lat, 0.001);
  EXPECT_NEAR(added->lon, lon, 0.001);
  fs::remove_all(root);
}

// "Previous target" goes back to the target chosen before the present one;
// pressed again it comes back (the list keeps the two).
TEST(MventoraWaypoints, PreviousTargetGoesBackAndForthBetweenTheLastTwoTargets) {
  const std::string root = mvtest::MakeTempDir("mventora-wpprevious");
  // "Previous target" on the pilot's first free hardware button.
  mvtest::InstallSampleDataWithKeys(root, {{0xC5, 30333}});
  const std::string script = root + "/previous.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                           "button 3\nwait-dialog goto\ncolumn 0\ntype Y\nsoftkey 1\nwait-navbox Target: YERONG CREEK\n"
                           "button 3\nwait-dialog goto\ntype J\nsoftkey 1\nwait-navbox Target: JERILDAD\n"
                           "key 0xC5\nwait-navbox Target: YERONG CREEK\nwait-target 1 YERONG CREEK\n"
                           "key 0xC5\nwait-navbox Target: JERILDAD\nwait-target 1 JERILDAD\n" << kSaveAndExit;
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
  fs::remove_all(root);
}

// The text of a key of the saved profile's "Target" section, "" without it.
std::string TargetKey(const std::string& profile, const std::string& key) {
  const size_t section = profile.find("<TARGET>");
  if (section == std::string::npos) return "";
  const std::string body = profile.substr(section, profile.find("</TARGET>", section) - section);
  const size_t from = body.find("<" + key + ">");
  if (from == std::string::npos) return "";
  const size_t start = from + key.size() + 2;
  return body.substr(start, body.find("</" + key + ">", start) - start);
}

// The target chosen is kept in the profile's "Target" section (the cup file's
// YERONG CREEK, 35°23.300'S 147°03.300'E, in degrees). The next start does not
// fly to it by itself, but keeps it among the recent targets: after another
// choice, "Previous target" goes back to it.
TEST(MventoraWaypoints, TheTargetIsKeptInTheProfileAndPreviousTargetFindsItAfterARestart) {
  const std::string root = mvtest::MakeTempDir("mventora-wpkept");
  // "Previous target" on the pilot's first free hardware button.
  mvtest::InstallSampleDataWithKeys(root, {{0xC5, 30333}});
  const std::string script = root + "/kept.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                           "button 3\nwait-dialog goto\ncolumn 0\ntype Y\nsoftkey 1\nwait-navbox Target: YERONG CREEK\n"
                        << kSaveAndExit;
  mvtest::CProgramRun first({"--root", root, "--headless", "--play-sample", "--speed", "100", "--script", script});
  ASSERT_EQ(first.Finish(), 0) << first.Output();
  EXPECT_FALSE(Holds(first.Output(), "script:")) << first.Output();
  const std::string profile = ReadWholeFile(root + "/My Documents/mVentora/Default.xml");
  EXPECT_EQ(TargetKey(profile, "SOURCE"), "1") << profile;
  EXPECT_EQ(TargetKey(profile, "NAME"), "YERONG CREEK") << profile;
  EXPECT_EQ(TargetKey(profile, "CODE"), "YERONG") << profile;
  EXPECT_EQ(TargetKey(profile, "LALOUNIT"), "deg") << profile;
  EXPECT_NEAR(std::atof(TargetKey(profile, "LAT").c_str()), -(35 + 23.3 / 60), 1e-6) << profile;
  EXPECT_NEAR(std::atof(TargetKey(profile, "LON").c_str()), 147 + 3.3 / 60, 1e-6) << profile;

  std::ofstream(script) << "wait-navbox : OK/\n"
                           "button 3\nwait-dialog goto\ntype J\nsoftkey 1\nwait-navbox Target: JERILDAD\n"
                           "key 0xC5\nwait-navbox Target: YERONG CREEK\nwait-target 1 YERONG CREEK\n"
                        << kSaveAndExit;
  mvtest::CProgramRun second({"--root", root, "--headless", "--play-sample", "--speed", "100", "--script", script});
  ASSERT_EQ(second.Finish(), 0) << second.Output();
  EXPECT_FALSE(Holds(second.Output(), "script:")) << second.Output();
  EXPECT_EQ(TargetKey(ReadWholeFile(root + "/My Documents/mVentora/Default.xml"), "NAME"), "YERONG CREEK");
  fs::remove_all(root);
}

TEST(MventoraWaypoints, TheFilterSheetNarrowsTheGotoListAndItsTypesHideAll) {
  const std::string root = mvtest::MakeTempDir("mventora-wpfilter");
  const std::string script = root + "/filter.txt";
  std::ofstream(script) << "wait-navbox : OK/\n"
                           "button 3\nwait-dialog goto\nsoftkey 32089\nwait-dialog wpfilter\nprint\npress J\n"
                           "wait-dialog goto\nprint\nsoftkey 32089\nwait-dialog wpfilter\npress Types\n"
                           "press Disable all\nsoftkey 1\nwait-dialog goto\nprint\n"
                           "softkey 32089\nwait-dialog wpfilter\nsoftkey 7\nwait-dialog goto\nprint\nsoftkey 2\n" << kSaveAndExit;
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  // The name page lights only the first letters of the three points.
  const auto sheet = Prints(output, "wpfilter");
  ASSERT_GE(sheet.size(), 1u) << output;
  auto line = [&](const std::string& text) { return std::find(sheet[0].begin(), sheet[0].end(), text) != sheet[0].end(); };
  EXPECT_TRUE(line("J") && line("Y") && line("C")) << output;
  EXPECT_TRUE(line("X (off)") && line("A (off)")) << output;
  const auto lists = PrintedLists(output);
  ASSERT_EQ(lists.size(), 3u) << output;
  EXPECT_EQ(Column(lists[0], 0), std::vector<std::string>{"JERILDAD"}) << output;
  EXPECT_TRUE(lists[1].empty()) << "no style shown\n" << output;
  // Disabled: every point again.
  EXPECT_EQ(lists[2].size(), 3u) << output;
  fs::remove_all(root);
}

}  // namespace

namespace {

TEST(MventoraWaypoints, GotosTakeoffButtonMakesTheTakeoffTheTarget) {
  const std::string root = mvtest::MakeTempDir("mventora-wptakeoff");
  const std::string script = root + "/takeoff.txt";
  std::ofstream(script) << "wait-file \\flying.txt\n"
                           "button 3\nwait-dialog goto\npress Takeoff\n"
                           "wait-navbox Target: Takeoff\nprint\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_TRUE(run.WaitFor("mVentora: take-off\n", 120000)) << run.Output();
  std::ofstream(root + "/flying.txt") << "now\n";
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_TRUE(Holds(output, "navbox Target: Takeoff")) << output;
  fs::remove_all(root);
}

}  // namespace

namespace {

// The sample's profile and files with the project's CUPX file added to its waypoint files.
// test.cupx with its picture enciphered: the key rides in the points archive.
void EncipherCupx(const std::string& root, const fs::path& file) {
  // The zip routines read device paths.
  ASSERT_EQ(plat::SetDeviceRoot(fs::canonical(root).string()), 0);
  const std::wstring path = L"\\My Documents\\mVentora\\test.cupx";
  uint64_t pictureBytes = 0;
  ASSERT_TRUE(ZipArchiveStart(path, 0, pictureBytes));
  CStrmHeap picture, cup;
  ASSERT_EQ(ReadCupxPicture(path, uint32_t(pictureBytes), L"test_image.jpg", &picture), kUnzipDone);
  ZipHandle zip = ZipOpenRead(path);
  ASSERT_NE(zip, nullptr);
  ASSERT_EQ(UnzipMember(zip, "POINTS.CUP", &cup), kUnzipDone);
  ZipCloseRead(zip);
  auto text = [](CStrmHeap& stream) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetBuffer(&data, &size);
    return std::string(reinterpret_cast<const char*>(data), size);
  };
  std::string jpeg = text(picture);
  const std::string key = "0123456789abcdef";
  SRc5Keys keys;
  Rc5SetKey(keys, reinterpret_cast<const uint8_t*>(key.data()));
  auto* bytes = reinterpret_cast<uint8_t*>(jpeg.data());
  Rc5EncryptBytes(keys, bytes, bytes, int(jpeg.size() / 8));
  fs::remove(file);
  std::ofstream(file, std::ios::binary).close();
  mvtest::AppendZip(file.string(), {{"PICS/test_image.jpg", jpeg}});
  mvtest::AppendZip(file.string(), {{"POINTS.CUP", text(cup)}, {"PICS.KEY", key}});
}

void InstallSampleWithCupx(const std::string& root, bool enciphered = false) {
  const fs::path folder = fs::path(root) / "My Documents" / "mVentora";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(fs::path(mvtest::ProgramDataDir()) / "sample"))
    fs::copy_file(entry.path(), folder / entry.path().filename());
  fs::copy_file(fs::path(mvtest::TestDataDir()) / "waypoints" / "test.cupx", folder / "test.cupx");
  if (enciphered) EncipherCupx(root, folder / "test.cupx");
  std::string profile = ReadWholeFile((folder / "Default.xml").string());
  const std::string files = "\\My Documents\\mVentora\\Sample.cup</FILEWAYPOINTS>";
  const size_t at = profile.find(files);
  ASSERT_NE(at, std::string::npos) << profile;
  profile.replace(at, files.size(), "\\My Documents\\mVentora\\Sample.cup,\\My Documents\\mVentora\\test.cupx</FILEWAYPOINTS>");
  std::ofstream(folder / "Default.xml", std::ios::binary) << profile;
}

// The point's details, ">>" to its picture, ">>" back: the picture shown
// whole and in its proportions.
void ExpectPictureShownWhole(bool enciphered) {
  const std::string root = mvtest::MakeTempDir("mventora-wppicture");
  InstallSampleWithCupx(root, enciphered);
  const std::string script = root + "/picture.txt";
  std::ofstream(script) << "button 3\nwait-dialog goto\ncolumn 0\ntype T\n"
                           "softkey 30298\nwait-dialog wpdetail\nprint\nsoftkey 1214\nprint\nsoftkey 1214\nprint\n"
                           "softkey 2\nwait-dialog goto\nsoftkey 2\n" << kSaveAndExit;
  mvtest::CProgramRun run({"--root", root, "--headless", "--play-sample", "--speed", "300", "--script", script});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  const auto prints = Prints(output, "wpdetail");
  ASSERT_EQ(prints.size(), 3u) << output;
  EXPECT_TRUE(Holds(prints[0], "Test Airfield")) << output;
  EXPECT_TRUE(Holds(prints[0], "Edit (off)")) << "a point with pictures is not edited\n" << output;
  EXPECT_TRUE(Holds(prints[1], "PICS/test_image.jpg")) << output;
  mvtest::Groups m;
  std::string picture;
  for (const std::string& line : prints[1])
    if (line.rfind("picture ", 0) == 0) picture = line;
  ASSERT_TRUE(mvtest::Search(picture, "picture (\\d+)x(\\d+) shown (\\d+)x(\\d+)", &m)) << output;
  const double ratio = std::stod(m[1]) / std::stod(m[2]), shown = std::stod(m[3]) / std::stod(m[4]);
  EXPECT_NEAR(shown, ratio, 0.02 * ratio) << picture;
  EXPECT_TRUE(Holds(prints[2], "Test Airfield")) << output;
  fs::remove_all(root);
}

TEST(MventoraWaypoints, TheDetailsOfACupxPointPageToItsPictureShownWhole) { ExpectPictureShownWhole(false); }

TEST(MventoraWaypoints, AnEncipheredCupxPictureIsDecipheredAndShownWhole) { ExpectPictureShownWhole(true); }

}  // namespace
