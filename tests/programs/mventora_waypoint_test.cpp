// The waypoint dialogs on the real mventora driven by the pilot's script:
// go-to lists the loaded waypoints with their values from the fix, sorts by
// the tapped column in both directions, finds a point by its first letter,
// and the point picked becomes the map's target; the chosen sort is kept in
// the saved profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
                           "command 30106\nwait-dialog goto\n"
                           "column 3\nprint\ncolumn 3\nprint\ncolumn 0\nprint\n"
                           "type Y\nprint\nsoftkey 1\nprint\n"
                           "command 30106\nwait-dialog goto\nprint\nsoftkey 2\n"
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
  EXPECT_TRUE(Has(output, "  > YERONG CREEK | ")) << output;
  EXPECT_TRUE(Has(output, "  navbox Target: YERONG CREEK")) << output;
  // The next go-to opens with the pilot's last sort (names).
  EXPECT_EQ(Column(lists[4], 0), byName) << output;
  EXPECT_FALSE(Has(output, "script:")) << output;

  std::ifstream profile(root + "/My Documents/mVentora/Default.xml");
  const std::string saved((std::istreambuf_iterator<char>(profile)), {});
  const size_t section = saved.find("<DLGGOTO>");
  ASSERT_NE(section, std::string::npos);
  const std::string dlgGoto = saved.substr(section, saved.find("</DLGGOTO>", section) - section);
  EXPECT_TRUE(Has(dlgGoto, "<SORT>1</SORT>")) << dlgGoto;
  fs::remove_all(root);
}

}  // namespace

namespace {

TEST(MventoraWaypoints, AManualWindGoesIntoTheFixesAndTheDialogShowsItAgain) {
  const std::string root = mvtest::MakeTempDir("mventora-wind");
  const std::string script = root + "/wind.txt";
  std::ofstream(script) << "wait-file \\flying.txt\n"
                           "command 30104\nwait-dialog wind\npress Select all\nset 1072 270\nset 1073 30\npress Apply\nsoftkey 1\n"
                           "wait-file \\seen.txt\n"
                           "command 30104\nwait-dialog wind\nprint\nsoftkey 2\n"
                           "command 30104\nwait-dialog wind\nset 1072 90\npress Apply\nsoftkey 2\n"
                           "command 30104\nwait-dialog wind\nprint\nsoftkey 2\n"
                           "command 30104\nwait-dialog wind\npress Select all\ndrag 1153 0 -30\nprint\nsoftkey 1\n"
                           "command 30104\nwait-dialog wind\nprint\nsoftkey 2\n"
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
  EXPECT_TRUE(Has(output, "wind 270° 30 km/h\n")) << output;
  // Reopened: the band the wind was set in holds it; a change cancelled is dropped.
  const size_t first = output.find("dialog wind\n");
  ASSERT_NE(first, std::string::npos) << output;
  const size_t second = output.find("dialog wind\n", first + 1);
  ASSERT_NE(second, std::string::npos) << output;
  const size_t third = output.find("dialog wind\n", second + 1), fourth = output.find("dialog wind\n", third + 1);
  ASSERT_NE(fourth, std::string::npos) << output;
  EXPECT_TRUE(Has(output.substr(first, second - first), " 0m | 270°/30\n")) << output;
  EXPECT_TRUE(Has(output.substr(second, third - second), " 0m | 270°/30\n")) << output;
  EXPECT_FALSE(Has(output.substr(second, third - second), "| 90°/")) << output;
  // An upward stroke on the pad: the wind from the south in the edits, and in
  // every band after OK.
  EXPECT_TRUE(Has(output.substr(third, fourth - third), "  180°\n")) << output;
  EXPECT_TRUE(Has(output.substr(fourth), " 0m | 180°/")) << output;
  EXPECT_FALSE(Has(output.substr(fourth), "270°/30")) << output;
  EXPECT_FALSE(Has(output, "script:")) << output;
  fs::remove_all(root);
}

}  // namespace
