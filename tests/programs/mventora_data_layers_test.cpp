// Data-layer containers made by tdbgen and put in the data folder beside the
// program's folder ("\Program Files\Data", weather in its "weather" folder),
// as a pilot copies them: loaded at start, drawn under the map at the sample's
// take-off, and a damaged one refused with its reason and drawn nowhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "tests/programs/support/program_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace data_layers_program_test {

namespace fs = std::filesystem;
using mvtest::Holds;

// The sample's take-off, and the west edge of its zoom-10 tile (column 928):
// a bitmap container whose bounds begin east of 146.25 E is drawn from there on.
constexpr double kTakeOffLon = 146.0 + 20.0 / 60 + 43.0 / 3600;
constexpr double kTakeOffLat = -36.0;
constexpr double kTileEdgeLon = 146.25;

struct SBox {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What "print labels" gave: the boxes of the screen items and of the map's
// texts, which lie over the data layers.
std::vector<SBox> CoveredBoxes(const std::string& output) {
  std::vector<SBox> boxes;
  for (const mvtest::Groups& m : mvtest::FindAll(output, R"(place (?:item|label) [^\n]*? (\d+) (\d+) (\d+) (\d+)\n)"))
    boxes.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
  return boxes;
}

SBox BoxOf(const std::string& output, const std::string& item) {
  mvtest::Groups m;
  if (!mvtest::Search(output, "place item " + item + R"( (\d+) (\d+) (\d+) (\d+)\n)", &m)) return {0, 0, 0, 0};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

int R(plat::COLORREF c) { return c & 0xFF; }
int G(plat::COLORREF c) { return (c >> 8) & 0xFF; }
int B(plat::COLORREF c) { return (c >> 16) & 0xFF; }
bool Magenta(plat::COLORREF c) { return R(c) > 220 && B(c) > 220 && G(c) < 40; }
bool Black(plat::COLORREF c) { return R(c) < 30 && G(c) < 30 && B(c) < 30; }

struct SCount {
  int magenta = 0, black = 0, all = 0;
};

// The page's number and the scale bar stand in the rows above.
constexpr int kMapTop = 25;

// Pixels of the map between two columns, above the first navbox, outside what covers the map.
SCount CountBetween(const plat::CSurface& picture, const std::vector<SBox>& covered, int mapBottom, int from, int to) {
  SCount count;
  for (int y = kMapTop; y < mapBottom; ++y)
    for (int x = std::max(0, from); x < std::min(picture.Width(), to); ++x) {
      bool hidden = false;
      for (const SBox& b : covered) hidden = hidden || b.Holds(x, y);
      if (hidden) continue;
      const plat::COLORREF c = picture.GetPixel(x, y);
      ++count.all;
      count.magenta += Magenta(c) ? 1 : 0;
      count.black += Black(c) ? 1 : 0;
    }
  return count;
}

class MventoraDataLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = mvtest::MakeTempDir("mventora-data-layers");
    fs::create_directories(Data() + "/weather");
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Data() const { return m_root + "/Program Files/Data"; }
  // tdbgen's container at the data folder's path.
  void Make(const std::string& path, const std::string& options) {
    const std::string command = mvtest::BinaryDir() + "/tools/tdbgen/tdbgen '" + Data() + "/" + path + "' " + options;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The map at the take-off (the sample held at its fifth fix, on the ground
  // however slowly a loaded machine comes to the map), and where things lie on it.
  std::string RunToTakeOff() {
    const std::string script = m_root + "/script.txt";
    std::ofstream(script) << "pause-sample 5\nwait-map\nshot " << Shot() << "\nprint\nprint labels\n"
                          << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--screen", "240x320", "--play-sample", "--speed", "300",
                             "--script", script});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_FALSE(Holds(run.Output(), "script:")) << run.Output();
    return run.Output();
  }
  std::string Shot() const { return m_root + "/map.png"; }

  std::string m_root;
};

// A bitmap container east of the take-off (version 2, checked) and a wind
// container west of it (version 1) in the weather folder: the bitmap's colour
// from its tile's edge eastwards, the wind barbs in black west of it, each
// alone on its side.
TEST_F(MventoraDataLayers, ABitmapAndAWindContainerLieUnderTheMapEachOnItsSide) {
  Make("east.tdb", "bitmap --version 2 --bounds 146.26,-35,148,-37 --zooms 6,10 --name East --colour FF00FF");
  Make("weather/west.wdb", "wind --version 1 --bounds 144,-35,146.2,-37 --zooms 6,10 --name West --wind 4,270");
  const std::string output = RunToTakeOff();
  EXPECT_TRUE(Holds(output, "mVentora: data layer \\Program Files\\Data\\east.tdb loaded\n")) << output;
  EXPECT_TRUE(Holds(output, "mVentora: data layer \\Program Files\\Data\\weather\\west.wdb loaded\n")) << output;
  EXPECT_EQ(mvtest::ReadWholeFile(Data() + "/containers.txt"), "east.tdb: OK, 0\r\n");
  EXPECT_EQ(mvtest::ReadWholeFile(Data() + "/weather/weather.txt"), "west.wdb: OK, 0\r\n");

  const std::unique_ptr<plat::CSurface> picture = plat::LoadPng(Shot());
  ASSERT_TRUE(picture) << output;
  // The glider stands in the middle of its symbol; the view's span is the picture's width.
  const SBox glider = BoxOf(output, "AirplaneSym");
  mvtest::Groups span;
  ASSERT_TRUE(mvtest::Search(output, R"(view map, zoom (\d+) m)", &span)) << output;
  const double metresPerPixel = std::stod(span[1]) / picture->Width();
  const double metresPerDegree = 6371000.0 * M_PI / 180.0 * std::cos(kTakeOffLat * M_PI / 180.0);
  const int edge = (glider.left + glider.right) / 2 -
                   static_cast<int>(std::lround((kTakeOffLon - kTileEdgeLon) * metresPerDegree / metresPerPixel));
  ASSERT_GT(edge, 20) << "the tile's edge lies on the map";
  const int mapBottom = BoxOf(output, "Agl").top;
  const std::vector<SBox> covered = CoveredBoxes(output);
  const SCount west = CountBetween(*picture, covered, mapBottom, 0, edge - 3);
  const SCount east = CountBetween(*picture, covered, mapBottom, edge + 3, picture->Width());
  EXPECT_EQ(west.magenta, 0) << "edge " << edge << "\n" << output;
  EXPECT_GT(west.black, 15) << "barbs west of " << edge << "\n" << output;
  EXPECT_GT(east.magenta, east.all * 7 / 10) << "bitmap east of " << edge << "\n" << output;
  EXPECT_LT(east.black, east.all / 20) << "the bitmap's frame only\n" << output;
}

// A container whose meta record fails its check and one cut in half are
// refused with their reasons on the error stream and in the program log; one
// whose tiles fail their checks is kept, but none of its tiles is drawn.
TEST_F(MventoraDataLayers, DamagedContainersAreRefusedWithTheirReasonAndDrawNothing) {
  const std::string everywhere = " --bounds 144,-34,148,-38 --zooms 6,10";
  Make("badmeta.tdb", "bitmap --colour FF00FF --damage meta" + everywhere);
  Make("badtiles.tdb", "bitmap --colour FF00FF --damage tiles" + everywhere);
  Make("weather/cut.wdb", "wind --damage cut" + everywhere);
  const std::string output = RunToTakeOff();
  const std::string refusedMeta =
      "data layer \\Program Files\\Data\\badmeta.tdb refused: its meta record fails its check (6)";
  const std::string refusedCut =
      "data layer \\Program Files\\Data\\weather\\cut.wdb refused: the file is shorter than its header says "
      "(cut off) (-6)";
  EXPECT_TRUE(Holds(output, refusedMeta)) << output;
  EXPECT_TRUE(Holds(output, refusedCut)) << output;
  const std::string log = mvtest::ProgramLog(output);
  EXPECT_TRUE(Holds(log, refusedMeta)) << log.substr(0, 3000);
  EXPECT_TRUE(Holds(log, refusedCut)) << log.substr(0, 3000);
  EXPECT_TRUE(Holds(output, "mVentora: data layer \\Program Files\\Data\\badtiles.tdb loaded\n")) << output;
  EXPECT_EQ(mvtest::ReadWholeFile(Data() + "/containers.txt"), "badmeta.tdb: FAILED, 6\r\nbadtiles.tdb: OK, 0\r\n");
  EXPECT_EQ(mvtest::ReadWholeFile(Data() + "/weather/weather.txt"), "cut.wdb: FAILED, -6\r\n");

  const std::unique_ptr<plat::CSurface> picture = plat::LoadPng(Shot());
  ASSERT_TRUE(picture) << output;
  const SCount map = CountBetween(*picture, CoveredBoxes(output), BoxOf(output, "Agl").top, 0, picture->Width());
  EXPECT_GT(map.all, 10000) << output;
  EXPECT_EQ(map.magenta, 0) << output;
  // A barb is dozens of black pixels; a label's edge may stray out of its printed
  // box when a fix already on its way moves the map after the hold.
  EXPECT_LE(map.black, 5) << "no wind barb\n" << output;
}

// A container copied while the program runs lies unused until the data files
// are loaded again (here by another airspace file chosen in the settings):
// then it is loaded and drawn, at the take-off and in the thermal view (whose
// map the thread draws from the view it kept).
TEST_F(MventoraDataLayers, AContainerCopiedDuringTheRunIsLoadedWithTheDataFilesAgain) {
  const struct {
    const char* where;
    const char* wait;
    const char* airspace;  // another file each time: the choice is what reloads
  } cases[] = {{"at the take-off", "wait-map", "Sample-restricted.txt"},
               {"in the thermal view", "wait-view thermal", "Sample-airspace.txt"}};
  for (const auto& c : cases) {
    fs::remove(Data() + "/late.tdb");
    const std::string script = m_root + "/script.txt";
    // The sample held before the container comes, so that the map stays where the case wants it.
    std::ofstream(script) << c.wait << "\npause-sample\nprint-fix\nwait-file \\Program Files\\Data\\late.tdb\n"
                          << "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Files\n"
                          << "wait-dialog settings\nset 1156 \\My Documents\\mVentora\\" << c.airspace << "\n"
                          << "softkey 1\nwait-page 0\nwait-map-settled\nshot "
                          << Shot() << "\nprint labels\n"
                          << mvtest::kSaveAndExit;
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--screen", "240x320", "--play-sample", "--speed", "300",
                             "--script", script});
    ASSERT_TRUE(run.WaitFor("\nfix ", 120000)) << c.where << "\n" << run.Output();
    Make("late.tdb", "bitmap --colour FF00FF --bounds 144,-34,148,-38 --zooms 6,10");
    ASSERT_EQ(run.Finish(), 0) << c.where << "\n" << run.Output();
    const std::string& output = run.Output();
    ASSERT_FALSE(Holds(output, "script:")) << c.where << "\n" << output;
    const size_t reload = output.find("reloading the data files\n");
    ASSERT_NE(reload, std::string::npos) << c.where << "\n" << output;
    const size_t loaded = output.find("mVentora: data layer \\Program Files\\Data\\late.tdb loaded\n", reload);
    ASSERT_NE(loaded, std::string::npos) << c.where << ": loaded again, not only at the start\n" << output;

    const std::unique_ptr<plat::CSurface> picture = plat::LoadPng(Shot());
    ASSERT_TRUE(picture) << c.where << "\n" << output;
    const SCount map = CountBetween(*picture, CoveredBoxes(output), BoxOf(output, "Agl").top, 0, picture->Width());
    EXPECT_GT(map.magenta, map.all * 7 / 10) << c.where << "\n" << output;
  }
}

// Without a map file the display options offer "Map" only while a "*.tdb"
// container is loaded: there is then a map to show.
TEST_F(MventoraDataLayers, WithoutAMapFileATdbContainerOffersTheMap) {
  const std::string script = m_root + "/script.txt";
  std::ofstream(script) << "wait-map\nbutton 5\nwait-dialog menu\nchoose Display options\nwait-dialog menu\nprint\n"
                           "press ESC\n"
                        << mvtest::kSaveAndExit;
  auto displayOptions = [&] {
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--play-sample", "--speed", "300", "--script", script});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    return run.Output();
  };
  displayOptions();  // the first start installs the sample's files
  fs::remove(m_root + "/My Documents/mVentora/Sample.vtm");
  std::string output = displayOptions();
  ASSERT_TRUE(Holds(output, "Sample.vtm cannot be opened")) << output;
  EXPECT_TRUE(Holds(output, "\n  Map (off)\n")) << output;
  Make("map.tdb", "bitmap");
  output = displayOptions();
  EXPECT_TRUE(Holds(output, "data layer \\Program Files\\Data\\map.tdb loaded")) << output;
  EXPECT_TRUE(Holds(output, "\n  Map\n  Air- space\n")) << output;
}

}  // namespace data_layers_program_test
