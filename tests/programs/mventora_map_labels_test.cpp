// The texts the map draws (names, task points, values) as the pilot sees them
// at each screen size, before the start, on the way to the turn point SOUTH
// and on the last leg of the sample's task: none over another, none under a
// screen item.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

struct SBox {
  std::string kind;  // "label" or "item"
  std::string name;
  int left, top, right, bottom;
  std::string Text() const {
    return kind + " \"" + name + "\" " + std::to_string(left) + "," + std::to_string(top) + "-" +
           std::to_string(right) + "," + std::to_string(bottom);
  }
};

// The boxes of each "print labels", in the order printed (a print-clock line
// ends each).
std::vector<std::vector<SBox>> Frames(const std::string& output) {
  std::vector<std::vector<SBox>> frames(1);
  for (const mvtest::Groups& g :
       mvtest::FindAll(output, R"((?:\n  place (label|item) (.*) (-?\d+) (-?\d+) (-?\d+) (-?\d+)(?=\n))|(?:\nclock ))")) {
    if (g[1].empty()) {
      frames.emplace_back();
      continue;
    }
    frames.back().push_back({g[1], g[2], std::stoi(g[3]), std::stoi(g[4]), std::stoi(g[5]), std::stoi(g[6])});
  }
  frames.pop_back();
  return frames;
}

bool Overlap(const SBox& a, const SBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Each text against every other text and every screen item.
std::string Clashes(const std::vector<SBox>& frame) {
  std::string found;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].kind != "label") continue;
    for (size_t j = 0; j < frame.size(); ++j)
      if (j != i && (j > i || frame[j].kind == "item") && Overlap(frame[i], frame[j]))
        found += "  " + frame[i].Text() + " over " + frame[j].Text() + "\n";
  }
  return found;
}

int Count(const std::vector<SBox>& frame, const std::string& label) {
  int count = 0;
  for (const SBox& box : frame) count += box.kind == "label" && box.name == label;
  return count;
}

class MventoraMapLabels : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-labels"); }
  void TearDown() override { fs::remove_all(m_root); }
  std::string m_root;
};

// "COR 14", start and finish at once, never shows twice; no text lies under
// the glider, the wind, the scale or a navbox.
TEST_F(MventoraMapLabels, NoTextCoversAnotherAtTheStartMidTaskAndTheFinish) {
  for (const std::string size : {"240x320", "480x272", "800x480", "1280x720"}) {
    const std::string root = m_root + "/" + size;
    fs::create_directories(root);
    const std::string script = root + "/script.txt";
    std::ofstream(script) << "wait-map\nprint labels\nprint-clock\n"
                             "wait-navbox Target: SOUTH\nprint labels\nprint-clock\n"
                             "wait-navbox Target: COR 14\nprint labels\nprint-clock\n"
                          << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", size, "--play-sample", "--speed", "300",
                             "--script", script});
    ASSERT_EQ(run.Finish(), 0) << size << "\n" << run.Output();
    ASSERT_FALSE(mvtest::Holds(run.Output(), "script:")) << size << "\n" << run.Output();
    const std::vector<std::vector<SBox>> frames = Frames(run.Output());
    ASSERT_EQ(frames.size(), 3u) << size << "\n" << run.Output();
    for (size_t k = 0; k < frames.size(); ++k) {
      EXPECT_EQ(Clashes(frames[k]), "") << size << " picture " << k << "\n" << run.Output();
      EXPECT_LE(Count(frames[k], "COR 14"), 1) << size << " picture " << k << "\n" << run.Output();
    }
  }
}

// The pilot's own waypoint file: its point of no particular kind (a style
// the default labels up to 200 km across), where the glider standing at the
// start leaves room for its name (clear of the task's legs, the start's name
// and the screen items), is named on the map.
TEST_F(MventoraMapLabels, ThePilotsOwnWaypointIsNamed) {
  const struct {
    const char* size;
    const char* place;  // CUP latitude and longitude
  } cases[] = {
      {"240x320", "3553.000S,14624.000E"},  // 13 km north, 5 km east
      {"800x480", "3559.000S,14627.300E"},  // 2 km north, 10 km east
  };
  for (const auto& c : cases) {
    const std::string root = m_root + "/own-" + c.size;
    const std::string data = mvtest::InstallSampleData(root);
    std::ofstream(data + "/own.cup", std::ios::binary)
        << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
        << "\"BOWNA HILL\",\"BOWNA\",AU," << c.place << ",180.0m,0,,,,\r\n";
    mvtest::UseWaypointFile(data, "own.cup");
    const std::string script = root + "/script.txt";
    std::ofstream(script) << "wait-map\nprint labels\nprint-clock\n" << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", root, "--headless", "--screen", c.size, "--play-sample", "--speed", "60",
                             "--script", script});
    ASSERT_EQ(run.Finish(), 0) << c.size << "\n" << run.Output();
    ASSERT_FALSE(mvtest::Holds(run.Output(), "script:")) << c.size << "\n" << run.Output();
    EXPECT_TRUE(mvtest::Holds(run.Output(), "waypoints: 1 from \\My Documents\\mVentora\\own.cup")) << run.Output();
    const std::vector<std::vector<SBox>> frames = Frames(run.Output());
    ASSERT_EQ(frames.size(), 1u) << c.size << "\n" << run.Output();
    EXPECT_EQ(Count(frames[0], "BOWNA HILL"), 1) << c.size << "\n" << run.Output();
    EXPECT_EQ(Clashes(frames[0]), "") << c.size << "\n" << run.Output();
  }
}

}  // namespace
