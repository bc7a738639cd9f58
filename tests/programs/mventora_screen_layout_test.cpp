// The main frame as the pilot sees it at each screen size: the navboxes he
// switches on and off on the "Nav boxes" page lie side by side, never one
// inside another, their rows as wide as the screen, also after a restart; the
// command bar is big enough to tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

struct MventoraScreenLayoutTestSPlace {
  std::string name;
  int left, top, right, bottom;
};

// The "place NAME L T R B" lines of the last "print places".
std::vector<MventoraScreenLayoutTestSPlace> LastPlaces(const std::string& output) {
  std::vector<MventoraScreenLayoutTestSPlace> places;
  const size_t last = output.rfind("\n  place command-bar ");
  for (const mvtest::Groups& g : mvtest::FindAll(output.substr(last == std::string::npos ? 0 : last),
                                                 R"(\n  place (.+) (-?\d+) (-?\d+) (-?\d+) (-?\d+)(?=\n))"))
    places.push_back({g[1], std::stoi(g[2]), std::stoi(g[3]), std::stoi(g[4]), std::stoi(g[5])});
  return places;
}

bool MventoraScreenLayoutTestOverlap(const MventoraScreenLayoutTestSPlace& a, const MventoraScreenLayoutTestSPlace& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What is wrong with the navboxes: two over each other, one outside the map view.
std::string NavBoxClash(const std::vector<MventoraScreenLayoutTestSPlace>& places, int width, int height) {
  for (size_t i = 0; i < places.size(); ++i) {
    const MventoraScreenLayoutTestSPlace& a = places[i];
    if (a.name.starts_with("command-bar")) continue;
    if (a.left < 0 || a.top < 0 || a.right > width || a.bottom > height) return a.name + " outside the map view";
    for (size_t j = i + 1; j < places.size(); ++j)
      if (!places[j].name.starts_with("command-bar") && MventoraScreenLayoutTestOverlap(a, places[j]))
        return a.name + " over " + places[j].name;
  }
  return "";
}

// The rows of navboxes (one top edge each) that end short of the right edge.
std::string RowsShortOfTheEdge(const std::vector<MventoraScreenLayoutTestSPlace>& places, int width) {
  std::map<int, int> rowEnd;  // top edge: the rightmost edge of the row
  for (const MventoraScreenLayoutTestSPlace& p : places)
    if (!p.name.starts_with("command-bar")) rowEnd[p.top] = std::max(rowEnd[p.top], p.right);
  std::string found;
  for (const auto& [top, right] : rowEnd)
    if (right != width) found += "the row at y " + std::to_string(top) + " ends at x " + std::to_string(right) + "\n";
  return found;
}

const MventoraScreenLayoutTestSPlace* Find(const std::vector<MventoraScreenLayoutTestSPlace>& places, const std::string& name) {
  for (const MventoraScreenLayoutTestSPlace& p : places)
    if (p.name == name) return &p;
  return nullptr;
}

class MventoraScreenLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = mvtest::MakeTempDir("mventora-layout");
    // The first minute of the real flight: the navboxes get values.
    std::ifstream in(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea");
    std::ofstream out(m_root + "/short.nmea");
    std::string line;
    for (int i = 0; i < 45 && std::getline(in, line); ++i) out << line << '\n';
  }
  void TearDown() override { fs::remove_all(m_root); }
  std::string Run(const std::string& size, const std::string& steps, const std::string& root = "") {
    const std::string script = m_root + "/script.txt";
    std::ofstream(script) << steps << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", m_root + "/root-" + (root.empty() ? size : root), "--headless", "--screen", size, "--sample",
                             m_root + "/short.nmea", "--speed", "100", "--script", script});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_FALSE(mvtest::Holds(run.Output(), "script:")) << run.Output();
    return run.Output();
  }
  std::string m_root;
};

struct SScreen {
  int width, height;
  std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
  // Pixels a millimetre on a screen of 7 inches across.
  double PixelsPerMm() const { return std::hypot(width, height) / (7 * 25.4); }
};

// The pilot switches "Opt" off and "Wind" on: Wind takes a free place, on
// every screen, and keeps it at the next start; each row of navboxes reaches
// the right edge, wide screens' too. The command bar is 7 mm high
// or more on a 7" screen of that size.
TEST_F(MventoraScreenLayout, ASwitchedOnNavboxTakesAFreePlaceAndTheBarCanBeTapped) {
  for (const SScreen screen : {SScreen{240, 320}, SScreen{480, 272}, SScreen{800, 480}, SScreen{1280, 720}}) {
    const std::string size = screen.Text();
    std::string output = Run(size,
                             "wait-navbox Opt:\nbutton 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\n"
                             "choose Nav boxes\nwait-dialog settings\ncheck 1061 off Optimized distance (Opt)\n"
                             "check 1061 on Current wind (Wind)\nsoftkey 1\nwait-navbox Wind:\nprint places\n");
    std::vector<MventoraScreenLayoutTestSPlace> places = LastPlaces(output);
    ASSERT_NE(Find(places, "Wind"), nullptr) << size << "\n" << output;
    EXPECT_EQ(Find(places, "Opt"), nullptr) << size << "\n" << output;
    const MventoraScreenLayoutTestSPlace* bar = Find(places, "command-bar");
    ASSERT_NE(bar, nullptr) << size << "\n" << output;
    // The map view lies above the bar: the navboxes too.
    EXPECT_EQ(NavBoxClash(places, screen.width, bar->top), "") << size << "\n" << output;
    EXPECT_EQ(RowsShortOfTheEdge(places, screen.width), "") << size << "\n" << output;
    EXPECT_GE(bar->bottom - bar->top, 7 * screen.PixelsPerMm()) << size << "\n" << output;
    EXPECT_EQ(bar->bottom, screen.height) << size;
    // Its buttons reach across it: no strip of bare bar at the right.
    const MventoraScreenLayoutTestSPlace* keys = Find(places, "command-bar-keys");
    ASSERT_NE(keys, nullptr) << size << "\n" << output;
    EXPECT_GE(keys->right, screen.width - 2) << size << "\n" << output;

    output = Run(size, "wait-navbox Wind:\nprint places\n");
    places = LastPlaces(output);
    EXPECT_NE(Find(places, "Wind"), nullptr) << size << " after a restart\n" << output;
    EXPECT_EQ(NavBoxClash(places, screen.width, screen.height), "") << size << " after a restart\n" << output;
    EXPECT_EQ(RowsShortOfTheEdge(places, screen.width), "") << size << " after a restart\n" << output;
  }
}

// A profile saved on a small screen and started on larger ones: the rows
// the navboxes were flowed into fill the larger screen's width (no hole where
// the small screen's right half was) and their fonts grow with the screen (a
// row an eighth of its height or more, not 40 of 720 pixels); back on the
// small screen they fit it.
TEST_F(MventoraScreenLayout, NavboxRowsFollowTheScreenTheProfileIsStartedOn) {
  const SScreen screens[] = {{480, 272}, {800, 480}, {1280, 720}, {480, 272}};
  for (const SScreen screen : screens) {
    const std::string size = screen.Text();
    const std::string output = Run(size, "wait-navbox Opt:\nprint places\n", "shared");
    const std::vector<MventoraScreenLayoutTestSPlace> places = LastPlaces(output);
    ASSERT_NE(Find(places, "Opt"), nullptr) << size << "\n" << output;
    const MventoraScreenLayoutTestSPlace* bar = Find(places, "command-bar");
    ASSERT_NE(bar, nullptr) << size << "\n" << output;
    EXPECT_EQ(NavBoxClash(places, screen.width, bar->top), "") << size << "\n" << output;
    EXPECT_EQ(RowsShortOfTheEdge(places, screen.width), "") << size << "\n" << output;
    const MventoraScreenLayoutTestSPlace* opt = Find(places, "Opt");
    EXPECT_GE((opt->bottom - opt->top) * 8, screen.height) << size << "\n" << output;
  }
}

}  // namespace
