/*
 * Follows wind data from the text of a container's meta to barbs on a canvas. The fixtures write
 * small tile stores under a temporary device root, which CDataContainer opens and
 * CDataLayerManager loads by directory and matches to a view. CDataLayerRenderer must be prepared
 * with a container, layer, entry and view before LoadTile or DrawWindStep; LoadTile leaves the
 * decoded tile in Cells. Meta bounds are written in degrees, while parsed bounds and views are in
 * radians. The buffer sizes, grid sampling and barb layout are tested without files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "render/canvas/Canvas.h"
#include "render/datalayer/DataContainer.h"
#include "render/datalayer/DataLayerManager.h"
#include "render/datalayer/DataLayerRenderer.h"
#include "render/datalayer/DataMeta.h"
#include "render/datalayer/WindBarb.h"
#include "render/datalayer/WindGrid.h"
#include "render/projection/Mercator.h"
#include "render/projection/Projection.h"
#include "tests/render/support/canvas_pixels.h"
#include "tools/tdbgen/TileData.h"
#include "tools/tdbgen/TileStoreWriter.h"
#include "tests/support/temp_device_root.h"

namespace {

using tdbgen::TileStoreFile;

// Bounds run west, north, east, south. An entry line belongs to the layer line before it, so their
// order matters. This is an array, not a pointer, so that sizeof gives its length, with the
// closing zero included.
const char kWindMeta[] =
    "format=1\nversion=2\nname=Alps wind\nproduct=wind\nbounds=5,48,11,45\ntilesize=256\nmargin=8\n"
    "layer=pfd,4,7\nentry=pfd18m_daily,0,100\nentry=pfd12m,100,200\n";

TEST(DataMeta, ReadsEveryFieldAndRefusesWhatIsNoMeta) {
  CDataMeta meta;
  ASSERT_TRUE(ParseDataMeta(kWindMeta, meta));
  EXPECT_EQ(meta.format, 1);
  EXPECT_EQ(meta.version, 2);
  EXPECT_EQ(meta.name, "Alps wind");
  EXPECT_EQ(meta.product, "wind");
  EXPECT_NEAR(meta.bounds.north, 48 * M_PI / 180, 1e-12);
  EXPECT_EQ(meta.tileSize, 256);
  ASSERT_EQ(meta.layers.size(), 1u);
  EXPECT_EQ(meta.layers[0].highestZoom, 7);
  EXPECT_EQ(meta.layers[0].entries.size(), 2u);
  // In turn: a value that is no number, an unknown key, an entry before any layer, too few bounds,
  // a layer without its second zoom, a line without an equals sign, and a number too large for a
  // double.
  for (const char* bad : {"format=x\n", "colour=red\n", "entry=a,1,2\n", "bounds=1,2,3\n", "layer=k,1\n", "noequals\n",
                          "bounds=1,2,3,1e400\n"}) {
    EXPECT_FALSE(ParseDataMeta(bad, meta)) << bad;
    // The good text had left format 1 here, so 0 shows that a refused text does not leave the old
    // format standing.
    EXPECT_EQ(meta.format, 0);
  }
}

TEST(DataMeta, EntryForATimeFallsBackToTheNearestEnd) {
  CDataLayer layer;
  layer.key = "pfd";
  // Deliberately out of time order, with a gap from 200 to 300. A range includes its start but not
  // its end, so 100 selects "b". Times before or after all ranges take the nearest entry, but 250
  // in the gap selects none.
  layer.entries = {{"b", 100, 200}, {"a", 0, 100}, {"c", 300, 400}};
  const struct {
    int t;
    const char* expected;
  } cases[] = {{50, "a"}, {100, "b"}, {-5, "a"}, {450, "c"}, {250, nullptr}};
  for (const auto& c : cases) {
    const CDataLayerEntry* e = layer.SelectEntryForTime(c.t);
    EXPECT_EQ(e ? e->name : "none", c.expected ? c.expected : "none") << c.t;
  }
  EXPECT_EQ(layer.GetDefaultEntry()->name, "b");  // no "pfd18m_daily": the first entry
  layer.entries.push_back({"pfd18m_daily", 0, 1});
  EXPECT_EQ(layer.GetDefaultEntry()->name, "pfd18m_daily");
  // The default depends on the layer's key too: the entries are unchanged, yet another key yields
  // none.
  layer.key = "other";
  EXPECT_EQ(layer.GetDefaultEntry(), nullptr);
}

class DataContainers : public mvtest::TempDeviceRoot {
 protected:
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // An output stream does not create directories, so names such as data/a.tdb need their parent
    // made first.
    std::filesystem::create_directories(std::filesystem::path(Host(name)).parent_path());
    std::ofstream(Host(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static std::vector<uint8_t> Container(const std::string& meta, bool goodCheck) {
    TileStoreFile file;
    // A meta entry is accepted with the check made from -1 and refused with the one made from 0.
    // The tiles in WindTiles, in contrast, load with 0.
    file.Add("meta", meta, tdbgen::CheckOf(meta, goodCheck ? -1 : 0));
    return file.Build(true);
  }
  int OpenStatus(const std::string& name) {
    CDataContainer c;
    // A value that none of the cases expects, so an Open that fails to set the status is noticed.
    int status = -99;
    c.Open(L"\\" + std::wstring(name.begin(), name.end()), &status);
    return status;
  }
};

TEST_F(DataContainers, StatusTellsWhyAContainerIsNotKept) {
  Write("good.tdb", Container(kWindMeta, true));
  Write("badcheck.tdb", Container(kWindMeta, false));
  Write("badmeta.tdb", Container("what=ever\n", true));
  TileStoreFile noMeta;
  noMeta.Add("7/1/1", "x");
  Write("nometa.tdb", noMeta.Build(false));
  std::vector<uint8_t> notStore = Container(kWindMeta, true);
  // Changing this one byte is enough for Open to refuse the whole file with -7, before its meta
  // counts.
  notStore[12] = 0;
  Write("notstore.tdb", notStore);
  // The meta inside is garbage with a wrong check, yet status 0 is expected, because the .meta
  // file of the same name beside it is used instead. Its length leaves out the closing zero of
  // kWindMeta.
  Write("withfile.tdb", Container("garbage", false));
  Write("withfile.meta", std::vector<uint8_t>(kWindMeta, kWindMeta + sizeof kWindMeta - 1));
  const struct {
    const char* name;
    int status;
  } cases[] = {{"good.tdb", 0},         {"badcheck.tdb", 6},     {"badmeta.tdb", 5}, {"nometa.tdb", 4},
               {"notstore.tdb", -7},    {"missing.tdb", 1},      {"withfile.tdb", 0}};
  for (const auto& c : cases) EXPECT_EQ(OpenStatus(c.name), c.status) << c.name;
}

TEST_F(DataContainers, LoadKeepsUsableContainersAndLogsEachFile) {
  Write("data/a.tdb", Container(kWindMeta, true));
  Write("data/b.tdb", Container(kWindMeta, false));
  CDataLayerManager manager;
  manager.Load(L"\\data");
  EXPECT_EQ(manager.GetContainerCount(), 1);
  EXPECT_EQ(manager.GetWeatherCount(), 0);
  // A refused container is logged with its status but not kept, so the log has two lines while the
  // count is 1.
  EXPECT_EQ(ReadHostFile("data/containers.txt"), "a.tdb: OK, 0\r\nb.tdb: FAILED, 6\r\n");
  // Nothing in this test creates the weather directory; Load does.
  EXPECT_TRUE(std::filesystem::is_directory(Host("data/weather")));
  EXPECT_EQ(ReadHostFile("data/weather/weather.txt"), "");
  EXPECT_NE(manager.FindContainer("Alps wind"), nullptr);
  EXPECT_EQ(manager.FindContainer("alps wind"), nullptr);
  manager.Clear();
  EXPECT_EQ(manager.GetContainerCount(), 0);
}

TEST_F(DataContainers, ViewChoosesAContainerInsideElseTheLargestOverlap) {
  auto meta = [](const char* name, const char* bounds) {
    return std::string("format=2\nname=") + name + "\nbounds=" + bounds + "\n";
  };
  Write("data/1.tdb", Container(meta("wide", "0,50,20,40"), true));
  Write("data/2.tdb", Container(meta("east", "9,46,12,44"), true));
  Write("data/3.tdb", Container(meta("small", "6,46,7,45"), true));
  CDataLayerManager manager;
  manager.Load(L"\\data");
  ASSERT_EQ(manager.GetContainerCount(), 3);
  const double d = M_PI / 180;
  const struct {
    GeoRect view;
    const char* expected;
  } cases[] = {{{5.5 * d, 46.5 * d, 7.5 * d, 44.5 * d}, "small"},
               {{10 * d, 45.5 * d, 30 * d, 44.5 * d}, "wide"},
               {{30 * d, 10 * d, 31 * d, 9 * d}, nullptr}};
  for (const auto& c : cases) {
    const CDataContainer* found = manager.FindViewContainer(c.view);
    EXPECT_EQ(found ? found->GetMeta().name : std::string("none"), c.expected ? c.expected : "none");
  }
  const std::wstring before[3];
  std::wstring after[3];
  EXPECT_TRUE(manager.GetSignatures(cases[0].view, 0, before, after));
  EXPECT_EQ(after[0], L"small");
  // The last texts serve as both the previous and the new ones; the same view and time must report
  // no change.
  EXPECT_FALSE(manager.GetSignatures(cases[0].view, 0, after, after));
}

TEST(DataLayerBuffers, TileSizesFromTheFileAreRangeChecked) {
  // Sizes come from a file, so zero, negative and huge values have to be refused before a buffer
  // is sized by them. For 256 and 8 the cell buffer has the side 256 + 8 = 264 and three more the
  // other way: 4 * 264 * 267.
  const struct {
    int tileSize, margin;
    bool ok;
    size_t decoded, cells;
  } cases[] = {{256, 8, true, 4 * 545 * 548, 4 * 264 * 267},
               {2000000000, 8, false, 0, 0},
               {256, 2000000000, false, 0, 0},
               {-256, 8, false, 0, 0},
               {0, 0, false, 0, 0},
               {1024, 256, true, 4 * 7270 * 7273, 4 * 1280 * 1283}};
  for (const auto& c : cases) {
    size_t decoded = 0, cells = 0;
    EXPECT_EQ(DataLayerBufferSizes(c.tileSize, c.margin, &decoded, &cells), c.ok) << c.tileSize << " " << c.margin;
    if (c.ok) {
      EXPECT_EQ(decoded, c.decoded);
      EXPECT_EQ(cells, c.cells);
    }
  }
}

// A 4 x 4 grid: speed 10 i + j, direction from a table; first centre 512.
WindGrid SmallGrid(double directions[4]) {
  WindGrid g;
  // The arguments are the cells per side, the border and the first centre. Centres lie twice the
  // first centre apart, here 1024. The index i runs along x and j along y.
  const std::string bytes = tdbgen::WindTile(4, 0, 512, [&](int i, int j) {
    return WindCell{10.0 * i + j, directions[i]};
  });
  EXPECT_TRUE(g.Decode(std::vector<uint8_t>(bytes.begin(), bytes.end())));
  return g;
}

TEST(WindGrid, SamplesBetweenCentresAndNowhereElse) {
  double directions[4] = {350, 10, 90, 270};
  const WindGrid g = SmallGrid(directions);
  // Centres at 512, 1536, 2560, 3584.
  const struct {
    double x, y;
    bool ok;
    double speed, direction;
  } cases[] = {
      {512, 512, true, 0, 350},
      {1024, 512, true, 5, 0},       // half-way from 350 to 10 degrees: north, not south
      {1024, 1024, true, 5.5, 0},
      {2048, 512, true, 15, 50},
      {3584, 512, false, 0, 0},      // last column: no right neighbour in its row
      {3700, 1536, false, 0, 0},
      {512, 3584, false, 0, 0},      // last row
      {400, 512, false, 0, 0},       // before the first centre
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    WindCell cell;
    ASSERT_EQ(g.Sample(c.x, c.y, &cell), c.ok);
    if (!c.ok) continue;
    EXPECT_NEAR(cell.speed, c.speed, 1e-9);
    // Directions are equal modulo 360, so 360 and 0 have to compare as the same north.
    EXPECT_NEAR(std::fmod(cell.direction + 360, 360), c.direction, 1e-6);
  }
}

TEST(WindGrid, RefusesDecodedTilesThatAreNoGrid) {
  const std::string good = tdbgen::WindTile(4, 1, 512, [](int, int) { return WindCell{1, 1}; });
  // Each case breaks one thing: the length in the first two, then the border, the first centre or
  // the number of cells. A single cell has no neighbour to interpolate with.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"short", good.substr(0, 7)},
               {"cut", good.substr(0, good.size() - 1)},
               {"border too wide", tdbgen::WindTile(4, 2, 512, [](int, int) { return WindCell{1, 1}; })},
               {"centre 0", tdbgen::WindTile(4, 0, 0, [](int, int) { return WindCell{1, 1}; })},
               {"one cell", tdbgen::WindTile(1, 0, 512, [](int, int) { return WindCell{1, 1}; })}};
  for (const auto& c : cases) {
    WindGrid g;
    EXPECT_FALSE(g.Decode(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()))) << c.what;
  }
}

class WindTiles : public DataContainers {
 protected:
  // Native tiles of zoom 7 hold speed = tile column, direction = 100 * tile row;
  // one cell of every 3 x 3 grid marked by its index.
  void SetUp() override {
    DataContainers::SetUp();
    TileStoreFile file;
    file.Add("meta", kWindMeta, tdbgen::CheckOf(kWindMeta, -1));
    // Only columns 64 to 67 of row 44 exist. The speed x + 0.1 i + 0.01 j tells tile and cell
    // apart: 65.21 is cell (2, 1) of column 65.
    for (int x = 64; x < 68; ++x) {
      const std::string grid = tdbgen::WindTile(3, 0, 683, [&](int i, int j) { return WindCell{x + i * 0.1 + j * 0.01, 100.0}; });
      // Even and odd columns are packed in different forms, so the loader has to recognise both.
      // The check is taken over the packed bytes, not the grid.
      const std::string data = tdbgen::Deflate(grid, x % 2 == 0);
      // The path is entry, 5, zoom, column, row; the 5 is the number that Prepare passes to the
      // renderer.
      file.Add("pfd18m_daily/5/7/" + std::to_string(x) + "/44", data, tdbgen::CheckOf(data, 0));
    }
    Write("wind.tdb", file.Build(false));
    int status;
    m_container.Open(L"\\wind.tdb", &status);
    ASSERT_EQ(status, 0);
    // Points into the container's own meta, so the container must stay open and unchanged while
    // the layer is used.
    m_layer = &m_container.GetMeta().layers[0];
  }
  // A view whose zoom is the given level of the tile pyramid (256-pixel tiles).
  bool Prepare(int zoom) {
    CMapProjection p;
    const double worldPixels = 256.0 * std::ldexp(1.0, zoom);
    // The world is 256 * 2^zoom pixels wide, 32768 at zoom 7. Circumference times cos(latitude)
    // over that is the ground length of a pixel at latitude 0.8, and times 400 the width of the
    // view.
    p.SetView(200, 200, 0.1, 0.8, kEarthCircumference * std::cos(0.8) / worldPixels * 400, 400);
    // The tile grid starts at the view's north-west corner.
    double lon, lat;
    p.ScreenToWorld(0, 0, &lon, &lat);
    return m_renderer.Prepare(m_container, *m_layer, &m_layer->entries[0], 5, lon, lat, p);
  }
  CDataContainer m_container;
  const CDataLayer* m_layer = nullptr;
  CDataLayerRenderer m_renderer;
};

TEST_F(WindTiles, ZoomsOutsideTheLayerAreRefused) {
  const struct {
    int zoom;
    bool ok;
  } cases[] = {{3, false}, {4, true}, {7, true}, {11, true}, {12, false}};
  for (const auto& c : cases) EXPECT_EQ(Prepare(c.zoom), c.ok) << c.zoom;
}

TEST_F(WindTiles, NativeTilesAreReadDecodedAndChecked) {
  ASSERT_TRUE(Prepare(7));
  for (int x : {64, 65}) {
    ASSERT_TRUE(m_renderer.LoadTile(x, 44)) << x;  // plain deflate and gzip member
    EXPECT_NEAR(m_renderer.Cells().At(2, 1).speed, x + 0.21, 1e-12);
  }
  EXPECT_FALSE(m_renderer.LoadTile(70, 44));  // not stored
}

TEST_F(WindTiles, OverZoomedTilesSampleTheirNativeParent) {
  ASSERT_TRUE(Prepare(10));  // three levels above the native zoom 7
  // Tile (66 * 8 + 5, 44 * 8 + 3) at zoom 10 shows sub-square (5, 3) of 512 units of native (66, 44).
  ASSERT_TRUE(m_renderer.LoadTile(66 * 8 + 5, 44 * 8 + 3));
  const WindGrid& g = m_renderer.Cells();
  // Cell (1, 1) lies at 2049 in the sub-square: 5 * 512 + 2049 / 8 = 2816 in the parent,
  // between the parent's centres 2049 (i = 1) and 3415 (i = 2).
  const double gx = (5 * 512 + 2049 / 8.0 - 683) / 1366.0, gy = (3 * 512 + 2049 / 8.0 - 683) / 1366.0;
  EXPECT_NEAR(g.At(1, 1).speed, 66 + 0.1 * gx + 0.01 * gy, 1e-9);
  EXPECT_NEAR(g.At(1, 1).direction, 100.0, 1e-9);
}

TEST_F(WindTiles, WindStepsDrawBarbsTileByTileUntilPastTheCanvas) {
  ASSERT_TRUE(Prepare(7));
  CCanvas canvas(400, 400);
  canvas.FillRect(plat::RECT{0, 0, 400, 400}, mvtest::kWhite);
  bool more = true;
  int steps = 0;
  // The limit ends the loop if the renderer never clears more. Only row 44 is stored and the view
  // is taller than a tile, so the steps must also get past tiles without data.
  for (; more && steps < 1000; ++steps) m_renderer.DrawWindStep(canvas, &more);
  EXPECT_LT(steps, 1000);
  int inked = 0;
  // Reading every second pixel each way is enough to show that barbs were drawn, whatever their
  // exact shape.
  for (int y = 0; y < 400; y += 2)
    for (int x = 0; x < 400; x += 2) inked += mvtest::PixelAt(canvas, x, y) != mvtest::kWhite;
  EXPECT_GT(inked, 20);
}

TEST(WindBarb, NorthDrawnTheSameAtZeroAndAtThreeSixtyDegrees) {
  CCanvas zero(60, 60), full(60, 60);
  for (CCanvas* c : {&zero, &full}) c->FillRect(plat::RECT{0, 0, 60, 60}, mvtest::kWhite);
  // Speed 58 gives a pennant and a half barb, a lopsided figure, so a difference in direction
  // would show in the pixels.
  DrawWindBarb(zero, 30, 30, 0, 58, 0);
  DrawWindBarb(full, 30, 30, 0, 58, 360);
  EXPECT_TRUE(mvtest::SamePixels(zero, full));
  // Nothing for a negative speed.
  CCanvas none(60, 60);
  none.FillRect(plat::RECT{0, 0, 60, 60}, mvtest::kWhite);
  DrawWindBarb(none, 30, 30, 0, -1, 90);
  EXPECT_EQ(mvtest::PixelAt(none, 30, 30), mvtest::kWhite);
}

TEST(WindBarb, LayoutFollowsTheSpeed) {
  struct Barb {
    int slot;
    bool full;
  };
  // The speed is rounded down to a multiple of 5 and limited to 145, the most that two pennants,
  // four full barbs and a half make: 100 + 40 + 5. A pennant takes two slots, so barbs start at
  // slot 2 after one and at slot 4 after two. A half barb alone goes to slot 1, leaving slot 0
  // empty.
  const struct {
    double speed;
    bool calm;
    int value, pennants;
    std::vector<Barb> barbs;
  } cases[] = {
      {5.5, true, 0, 0, {}},
      {6, false, 5, 0, {{1, false}}},
      {18, false, 15, 0, {{0, true}, {1, false}}},
      {53, false, 50, 1, {}},
      {58, false, 55, 1, {{2, false}}},
      {160, false, 145, 2, {{4, true}, {5, true}, {6, true}, {7, true}, {8, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    const BarbLayout l = LayOutWindBarb(c.speed);
    EXPECT_EQ(l.calm, c.calm);
    EXPECT_EQ(l.value, c.value);
    EXPECT_EQ(l.pennants, c.pennants);
    // Stops the case here on a mismatch, since the loop below indexes both lists by the expected
    // length.
    ASSERT_EQ(l.barbs.size(), c.barbs.size());
    for (size_t i = 0; i < c.barbs.size(); ++i) {
      EXPECT_EQ(l.barbs[i].slot, c.barbs[i].slot);
      EXPECT_EQ(l.barbs[i].full, c.barbs[i].full);
    }
  }
}

}  // namespace
