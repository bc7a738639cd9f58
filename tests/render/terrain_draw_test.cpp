/*
 * Draws small generated terrain maps onto a 400 by 400 canvas and checks pixels, labels and vertex
 * records. A test describes its map in m_grid, OpenMap writes that to a file and opens it, and
 * SetView fits the projection, the world area and the tile walk to the first tile; after that
 * RunPass or a painter can draw. Screen turns a place in the first tile into the pixel to read
 * back. Changes to m_grid after OpenMap do not reach the open map. The repair test stands apart
 * and works on byte blocks alone.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <set>

#include "config/mappage/MapPage.h"
#include "core/geo/GeoShapes.h"
#include "render/projection/Projection.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabel.h"
#include "render/mapthread/MapTerrainPainter.h"
#include "render/terrain/PageTerrainColours.h"
#include "render/terrain/TerrainColours.h"
#include "render/picture/ScreenFormat.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFormat.h"
#include "render/terrain/TileBlocks.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/support/temp_device_root.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

constexpr int kSide = 400;

class TerrainDraw : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    m_page.SetMapPaintDefaults();
    m_page.surfaceObjects = true;
    ASSERT_TRUE(m_canvas.Create(kSide, kSide));
  }
  // The map is closed before the base class's own TearDown, because its file lies under the root
  // which that class provides.
  void TearDown() override {
    m_terrain.Close();
    TempDeviceRoot::TearDown();
  }
  // Host gives the writer its path, and the terrain opens the same file by its device path.
  // Samples, names and features have to be set before this call.
  void OpenMap() {
    ASSERT_TRUE(WriteVtm(m_grid, Host("map.vtm")));
    ASSERT_TRUE(m_terrain.Open(L"\\map.vtm", nullptr));
  }
  // A view of the given span centred on the first tile.
  void SetView(double span) {
    m_view.SetView(kSide / 2, kSide / 2, m_grid.SampleLon(0) + m_grid.tileWidth / 2,
                   m_grid.SampleLat(0) + m_grid.tileHeight / 2, span, kSide);
    double box[4];
    // The area comes from the projection itself, so it is the ground the canvas really covers. Its
    // order is west, north, east, south.
    GetWorldBounds(m_view, box, plat::RECT{0, 0, kSide, kSide});
    m_area = GeoRect{box[0], box[1], box[2], box[3]};
    m_walk = m_terrain.GetTileWalk();
    m_terrain.PrepareTileWalk(m_area, m_view, &m_page, *m_walk);
  }
  // Runs a pass from the last tile of the walk down to the first. The loop has no step of its own:
  // pass gets a pointer to i and has to lower it, or the loop would never end. With an empty walk
  // i starts at -1 and pass is not called.
  template <class Pass>
  void RunPass(Pass pass) {
    for (int i = m_walk->GetCount() - 1; i >= 0;) pass(&i);
  }
  void DrawBands() {
    m_canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, 0);
    RunPass([&](int* i) { m_terrain.DrawElevationBands(m_canvas, m_view, &m_page, *m_walk, i); });
  }
  // The 16-bit code of a picture pixel.
  int Code(int x, int y) const {
    SDL_Surface* s = m_canvas.GetSurface();
    // The surface keeps the bottom row of the picture first, so y is flipped: y = 0 reads row 399
    // of 400. The raw bits are returned because a band pass stores height codes there, not
    // colours.
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch)[x];
  }
  // u and v are fractions of the first tile, so u = 30.0 / 64 is sample column 30 of 64. The
  // answer follows m_view and has to be taken anew after each SetView.
  plat::POINT Screen(double u, double v) const {
    int32_t x, y;
    m_view.WorldToScreen(m_grid.SampleLon(0) + u * m_grid.tileWidth, m_grid.SampleLat(0) + v * m_grid.tileHeight, &x,
                         &y);
    return plat::POINT{x, y};
  }

  VtmGrid m_grid;
  CTerrain m_terrain;
  CMapPage m_page;
  CCanvas m_canvas;
  CMapProjection m_view;
  GeoRect m_area{};
  std::shared_ptr<CTileWalk> m_walk;
};

// A colour as the screen's 16 bits show it.
plat::COLORREF OnScreen(plat::COLORREF c) {
  uint8_t r, g, b;
  UnpackRgb565(PackRgb565(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)), &r, &g, &b);
  return plat::RGB(r, g, b);
}

// A cone 1020 m high in the middle of one tile.
int16_t Cone(int m, int n) {
  // Falls 25 m per sample of distance and reaches 0 about 41 samples out, so only the tile's
  // corners, 45 samples away, are flat.
  return static_cast<int16_t>(std::max(0.0, 1020.0 - 25.0 * std::hypot(m - 32.0, n - 32.0)));
}

TEST_F(TerrainDraw, BandsAreDrawnLowToHighAcrossTheirLevels) {
  m_grid.samplesPerTile = 64;
  m_grid.elevation = Cone;
  m_grid.withBands = true;
  OpenMap();
  // A code is the height in metres rounded down to the band step: the top at 1020 m gives 1000
  // with steps of 50 or 100, and 900 with steps of 300. The last case asks for resolution 3, but
  // its wide span brings the coarse step.
  const struct {
    int resolution;
    double span;
    int step;   // every code drawn is a multiple of it
    int top;    // the code at the cone's top
    int flank;  // the code at 757 m, between the coarser bands
  } cases[] = {{3, 30000, 50, 1000, 750}, {2, 30000, 100, 1000, 700}, {1, 30000, 300, 900, 600},
               {3, 250000, 300, 900, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "resolution " << c.resolution << " span " << c.span);
    m_page.terrainResolution = c.resolution;
    SetView(c.span);
    DrawBands();
    std::set<int> codes;
    for (int y = 0; y < kSide; y += 3)
      for (int x = 0; x < kSide; x += 3) codes.insert(Code(x, y));
    for (int code : codes)
      if (code > 1) EXPECT_EQ(code % c.step, 0) << code;
    // An empty picture would pass the loop above, as it holds code 0 alone. Three codes mean at
    // least one band besides 0 and 1.
    EXPECT_GE(codes.size(), 3u);
    const plat::POINT top = Screen(0.5, 0.5);
    EXPECT_EQ(Code(top.x, top.y), c.top);
    // A finer band lies over the coarser band below it, under the one above it.
    const plat::POINT flank = Screen(0.5 + 10.5 / 64, 0.5);
    // The point lies 10.5 samples from the peak, at 1020 - 262.5 = 757.5 m. A lower band painted
    // over a higher one would show a smaller code here.
    EXPECT_EQ(Code(flank.x, flank.y), c.flank);
  }
}

// Sea west of sample column 24, flat land 5 m high east of it, a hill at column 42.
int16_t Coast(int m, int n) {
  // The coast lies between columns 23 and 24, with no slope before it. In row 32 the hill meets
  // the 5 m plain about 6 columns from its top, near column 36, so columns 27 to 33 are flat land.
  if (m < 24) return -10;
  return static_cast<int16_t>(std::max(5.0, 600.0 - 100.0 * std::hypot(m - 42.0, n - 32.0)));
}

// A colour as the canvas shows it (its pixel format and back).
plat::COLORREF AsDrawn(const CCanvas& canvas, plat::COLORREF c) {
  const SDL_PixelFormat* f = canvas.GetSurface()->format;
  uint8_t r, g, b;
  SDL_GetRGB(SDL_MapRGB(f, plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)), f, &r, &g, &b);
  return plat::RGB(r, g, b);
}

TEST_F(TerrainDraw, TheSeaKeepsTheBackgroundAndLowLandItsColour) {
  m_grid.samplesPerTile = 64;
  m_grid.elevation = Coast;
  m_page.currentScheme = 0;  // 0 m: 5B7155
  // The sea is expected in the page's background colour although the canvas is filled with 0
  // before each picture, so the painter has to lay that background itself.
  const plat::COLORREF sea = AsDrawn(m_canvas, m_page.backgroundColor);
  const plat::COLORREF low = AsDrawn(m_canvas, plat::RGB(0x5B, 0x71, 0x55));
  // A shadowDir of -1 asks for bands, 135 for the shaded raster. In the last case the file carries
  // no bands, so the columns at -10 m count as land and take the same lowest colour as the ground
  // at 5 m.
  const struct {
    const char* what;
    bool bands;
    int shadowDir;
    int resolution;
    plat::COLORREF west;  // as the sea columns show
  } cases[] = {{"shaded raster", true, 135, 2, sea},
               {"bands", true, -1, 2, sea},
               {"raster, no bands shown", true, 135, 0, sea},
               {"a map without bands has no coast: all land", false, 135, 2, low}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_terrain.Close();
    m_grid.withBands = c.bands;
    OpenMap();
    m_page.shadowDir = c.shadowDir;
    m_page.terrainResolution = c.resolution;
    SetView(30000);
    m_canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, 0);
    std::vector<CMapLabel> labels;
    CMapTerrainPainter painter;
    ASSERT_TRUE(painter.Paint(m_terrain, m_canvas, m_view, m_page, m_area, labels, [] { return false; }));
    // These columns stay two or more samples from the coast at 24, and the land columns below also
    // keep clear of the hill's foot, so no mixed pixel is read.
    for (double u : {18.0, 20.0, 22.0}) {
      const plat::POINT p = Screen(u / 64, 0.5);
      EXPECT_EQ(mvtest::PixelAt(m_canvas, p.x, p.y), c.west) << "sea at column " << u;
    }
    for (double u : {27.0, 30.0, 33.0}) {
      const plat::POINT p = Screen(u / 64, 0.5);
      EXPECT_EQ(mvtest::PixelAt(m_canvas, p.x, p.y), low) << "land at column " << u;
    }
    const plat::POINT top = Screen(42.0 / 64, 0.5);
    EXPECT_NE(mvtest::PixelAt(m_canvas, top.x, top.y), low);
    EXPECT_NE(mvtest::PixelAt(m_canvas, top.x, top.y), sea);
  }
}

// The page keeps its colour table for every painter (the "Map" thread's, the
// mini map's); a scheme chosen for the page recolours the next picture.
TEST_F(TerrainDraw, ThePagesSchemeColoursEveryPainter) {
  m_grid.samplesPerTile = 64;
  m_grid.elevation = Coast;
  m_grid.withBands = true;
  OpenMap();
  SetView(30000);
  // Scheme 0 comes back after 3: a table filled once and kept would fail in the second round, one
  // stuck at the last scheme in the third.
  const struct {
    int scheme;
    plat::COLORREF low;  // the first stop
  } cases[] = {{0, plat::RGB(0x5B, 0x71, 0x55)}, {3, plat::RGB(0xFF, 0xF7, 0xEF)}, {0, plat::RGB(0x5B, 0x71, 0x55)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scheme);
    m_page.currentScheme = c.scheme;
    m_page.SelectTerrainPalette();
    // Each painter is new and has no colours from an earlier picture, so both must get them from
    // the page.
    for (int painterNo = 0; painterNo < 2; ++painterNo) {
      m_canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, 0);
      std::vector<CMapLabel> labels;
      CMapTerrainPainter painter;
      ASSERT_TRUE(painter.Paint(m_terrain, m_canvas, m_view, m_page, m_area, labels, [] { return false; }));
      const plat::POINT land = Screen(30.0 / 64, 0.5);
      EXPECT_EQ(mvtest::PixelAt(m_canvas, land.x, land.y), AsDrawn(m_canvas, c.low)) << "painter " << painterNo;
    }
  }
  CTerrainColours& kept = PageTerrainColours(m_page);
  EXPECT_EQ(&kept, &PageTerrainColours(m_page));
  CMapPage other;
  EXPECT_NE(&kept, &PageTerrainColours(other));
}

TEST_F(TerrainDraw, TheLandMaskHoldsTheLandAtItsLowestCode) {
  m_grid.samplesPerTile = 64;
  m_grid.elevation = Coast;
  m_grid.withBands = true;
  OpenMap();
  m_page.noTerrainBackgroundColor = plat::RGB(255, 0, 0);
  // A land value of 0 marks the case that is checked by raw code instead of by colour. At
  // resolution 0 the land comes out in noTerrainBackgroundColor, the hill included.
  const struct {
    int resolution;
    plat::COLORREF land;  // as drawn
  } cases[] = {{3, 0}, {0, AsDrawn(m_canvas, plat::RGB(255, 0, 0))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resolution);
    m_page.terrainResolution = c.resolution;
    SetView(30000);
    m_canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, 0);
    RunPass([&](int* i) { m_terrain.DrawElevationBands(m_canvas, m_view, &m_page, *m_walk, i, true); });
    const plat::POINT sea = Screen(20.0 / 64, 0.5), land = Screen(30.0 / 64, 0.5), hill = Screen(42.0 / 64, 0.5);
    EXPECT_EQ(Code(sea.x, sea.y), 0);
    if (c.land) {
      EXPECT_EQ(mvtest::PixelAt(m_canvas, land.x, land.y), c.land);
      EXPECT_EQ(mvtest::PixelAt(m_canvas, hill.x, hill.y), c.land);
    } else {
      EXPECT_EQ(Code(land.x, land.y), 1);
      EXPECT_EQ(Code(hill.x, hill.y), 1) << "no band above the coast is drawn";
    }
  }
}

// One feature of every kind, each in its own place of a single tile.
struct FeatureCase {
  const char* what;
  int element;
  // The end of the record: true for C, false for A. It decides whether element 4 shows at all, as
  // the two town entries check.
  bool cEnd;
  bool polygon;
  int drawnAs;  // element whose colour shows, -1: nothing drawn
};

// An entry's index is also its slot in the tile. There is room for 25 entries, five rows of five;
// a 26th would get v = 1.12 and fall outside the tile.
const FeatureCase kFeatures[] = {
    {"glacier", 5, false, true, 5},          {"forest", 6, true, true, 6},
    {"field", 7, false, true, 7},            {"grass", 8, true, true, 8},
    {"minor forest", 15, false, true, 15},   {"minor field", 16, false, true, 16},
    {"minor grass", 17, true, true, 17},     {"town", 4, true, true, 4},
    {"town, A end", 4, false, true, -1},     {"lake", 0, true, true, 0},
    {"river", 0, false, false, 0},           {"brook", 9, false, false, 9},
    {"road", 1, false, false, 1},            {"highway", 3, true, false, 3},
    {"street", 10, false, false, 10},        {"minor road", 11, true, false, 11},
    {"track", 12, false, false, 12},         {"airport", 13, true, false, 13},
    {"rail", 2, false, false, 2},            {"power line", 14, false, false, 14},
};

// Slot centres lie 0.2 of a tile apart and shapes reach at most 0.06 from them, so neighbours keep
// a gap of 0.08. Entry 7 sits at u = 0.5, v = 0.32.
double SlotU(int i) { return 0.1 + 0.2 * (i % 5); }
double SlotV(int i) { return 0.12 + 0.2 * (i / 5); }

class TerrainElements : public TerrainDraw {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it loads the page's default styles, which the last loop
    // here replaces. The map is opened in this method, so a test can still change the page but no
    // longer the features.
    TerrainDraw::SetUp();
    m_grid.samplesPerTile = 8;
    const double w = m_grid.tileWidth, h = m_grid.tileHeight, lon = m_grid.SampleLon(0), lat = m_grid.SampleLat(0);
    for (int i = 0; i < static_cast<int>(std::size(kFeatures)); ++i) {
      const FeatureCase& c = kFeatures[i];
      VtmFeature f;
      f.element = c.element;
      f.cEnd = c.cEnd;
      const double u = SlotU(i), v = SlotV(i);
      // The square repeats its first corner to close the ring. These points are still fractions of
      // the tile; the loop below turns them into longitude and latitude.
      if (c.polygon)
        f.points = {{u - 0.05, v - 0.05}, {u + 0.05, v - 0.05}, {u + 0.05, v + 0.05}, {u - 0.05, v + 0.05}, {u - 0.05, v - 0.05}};
      else
        f.points = {{u - 0.06, v}, {u + 0.06, v}};
      for (auto& [x, y] : f.points) {
        x = lon + x * w;
        y = lat + y * h;
      }
      m_grid.features.push_back(f);
    }
    OpenMap();
    // Every element in a colour of its own, opaque, drawn at any span.
    for (int k = 0; k < CMapPage::kElementStyles; ++k) {
      CPenBrush& pen = m_page.elementStyles[k].pen;
      pen.SetPenColor(Colour(k));
      pen.SetBrushColor(Colour(k));
      pen.SetPenWidth(3);
      pen.SetFillAlpha(0);
      m_page.elementStyles[k].zoom = 1e9;
    }
  }
  // Red grows by 10 and green falls by 12 from one element to the next, more than the 6 that Near
  // allows, so elements cannot be mistaken for each other. The parts stay within 0 to 255 up to k
  // = 20; at 21 green would be -2.
  static plat::COLORREF Colour(int k) { return plat::RGB(40 + 10 * k, 250 - 12 * k, (k * 53) % 256); }
  // Colours as drawn: the screen's 16 bits, fills nearly opaque.
  static bool Near(plat::COLORREF a, plat::COLORREF b) {
    return std::abs(int(plat::GetRValue(a)) - int(plat::GetRValue(b))) <= 6 &&
           std::abs(int(plat::GetGValue(a)) - int(plat::GetGValue(b))) <= 6 &&
           std::abs(int(plat::GetBValue(a)) - int(plat::GetBValue(b))) <= 6;
  }
  plat::COLORREF Drawn(int i) {
    // The centre of a slot lies inside a square and on a line alike, so one pixel serves both
    // shapes.
    const plat::POINT p = Screen(SlotU(i), SlotV(i));
    return mvtest::PixelAt(m_canvas, p.x, p.y);
  }
  void DrawObjects() {
    m_canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, mvtest::kWhite);
    RunPass([&](int* i) { m_terrain.DrawSurfaceObjects(m_canvas, m_view, &m_page, *m_walk, i); });
  }
};

TEST_F(TerrainElements, EachEndRecordDrawsItsElement) {
  SetView(70000);
  DrawObjects();
  for (int i = 0; i < static_cast<int>(std::size(kFeatures)); ++i) {
    const FeatureCase& c = kFeatures[i];
    EXPECT_TRUE(Near(Drawn(i), c.drawnAs < 0 ? mvtest::kWhite : OnScreen(Colour(c.drawnAs)))) << c.what;
  }
}

TEST_F(TerrainElements, SwitchAndSpanLimitLeaveElementsOut) {
  m_page.surfaceObjects = false;
  m_page.elementStyles[1].zoom = 50000;  // roads up to 50 km
  SetView(70000);
  DrawObjects();
  for (int i = 0; i < static_cast<int>(std::size(kFeatures)); ++i) {
    const FeatureCase& c = kFeatures[i];
    // With the switch off, elements 5 to 8 and those from 14 up go; water, towns, roads, rail and
    // the airport stay.
    const bool needsSwitch = c.element == 5 || c.element == 6 || c.element == 7 || c.element == 8 ||
                             c.element >= 14;
    const bool hidden = c.drawnAs < 0 || needsSwitch || c.element == 1;
    EXPECT_TRUE(Near(Drawn(i), hidden ? mvtest::kWhite : OnScreen(Colour(c.drawnAs)))) << c.what;
  }
}

TEST_F(TerrainDraw, NamesComeByClassInsideTheAreaAndLongerThanOneLetter) {
  m_grid.samplesPerTile = 8;
  const double lon = m_grid.SampleLon(0), lat = m_grid.SampleLat(0), w = m_grid.tileWidth;
  // The third value is the class: a bit the mask must contain, except 0, which passes each mask
  // tried here. X has a class that is asked for and is still left out for its single letter.
  m_grid.names = {{lon + 0.5 * w, lat + 0.5 * w, 16, "Zentrum"}, {lon + 0.3 * w, lat + 0.3 * w, 4, "Dorf"},
                  {lon + 0.7 * w, lat + 0.7 * w, 1, "Weiler"},  {lon + 0.6 * w, lat + 0.4 * w, 16, "X"},
                  {lon + 0.9 * w, lat + 0.9 * w, 0, "Überall"}, {lon + 0.1 * w, lat + 0.6 * w, 16, "Draußen"}};
  OpenMap();
  SetView(70000);
  const double d = 0.05 * w;  // leave "Draußen" just outside the area
  // The west edge lands at 0.15 of the tile width, past Draußen at 0.1 and short of Dorf at 0.3.
  const GeoRect area{lon + 0.1 * w + d, lat + w, lon + w, lat};
  const struct {
    uint8_t mask;
    std::vector<std::wstring> names;
  } cases[] = {{16, {L"Zentrum", L"Überall"}}, {4, {L"Dorf", L"Überall"}}, {1 | 4 | 16, {L"Zentrum", L"Dorf", L"Weiler", L"Überall"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mask));
    std::vector<CMapLabel> labels;
    CLabelDensityGrid grid;
    grid.Reset(area.west, area.north, area.east, area.south);
    RunPass([&](int* i) { m_terrain.CollectNames(c.mask, area, *m_walk, i, labels, grid); });
    std::set<std::wstring> got, expected(c.names.begin(), c.names.end());
    for (const CMapLabel& l : labels) {
      got.insert(l.text);
      EXPECT_EQ(l.source, CMapLabel::kSourceTerrain);
    }
    EXPECT_EQ(got, expected);
  }
}

}  // namespace

namespace {

// A band block of n records, record i holding x = i.
std::vector<uint8_t> Numbered(size_t n) {
  // A record takes 5 bytes: byte 0 stays zero, x fills bytes 1 and 2, and y bytes 3 and 4. The
  // index has to fit 16 bits, which 1535 records do.
  std::vector<uint8_t> block(n * 5);
  for (size_t i = 0; i < n; ++i) vtm::Put<uint16_t>(&block[i * 5], 1, static_cast<uint16_t>(i));
  return block;
}

uint16_t XOf(const std::vector<uint8_t>& block, size_t i) { return vtm::Get<uint16_t>(&block[i * 5], 1); }

TEST(TerrainRepair, OnlyTheTwoKnownDamagedTilesAreMended) {
  const double lon = 2.19918757956502, unit = 1e-6;
  struct Case {
    const char* what;
    double originLon, originLat;
    size_t records, marked;
    uint32_t mark;
    size_t first, last, source;  // records copied over, none when first > last
  };
  // The last three cases each break one condition of a repair: a mark one lower, a block one
  // record shorter, an origin 0.001 further east. Their blocks have to come back unchanged.
  const Case cases[] = {
      {"first tile", lon, 0.636972454925764, 20, 18, 0x2371BE7F, 13, 18, 19},
      {"second tile", lon, 0.62, 1535, 1533, 0x340EA0FB, 1528, 1533, 1534},
      {"first tile, other mark", lon, 0.636972454925764, 20, 18, 0x2371BE7E, 1, 0, 0},
      {"second tile, too short", lon, 0.62, 1534, 1533, 0x340EA0FB, 1, 0, 0},
      {"other tile", lon + 0.001, 0.636972454925764, 20, 18, 0x2371BE7F, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> block = Numbered(c.records);
    if (c.marked < c.records) vtm::Put<uint32_t>(&block[c.marked * 5], 1, c.mark);
    // Copied after the mark is written, so in a tile left alone the marked record is expected to
    // keep it.
    const std::vector<uint8_t> before = block;
    tiles::RepairKnownDamage(block, c.originLon, c.originLat, unit);
    // In a mended block the run takes the x of the source record, so records 13 to 18 of the first
    // tile all become 19. Records 965 to 969 of the second tile are passed over, because the
    // repair moves them.
    for (size_t i = 0; i < c.records; ++i) {
      if (c.first <= i && i <= c.last)
        EXPECT_EQ(XOf(block, i), c.source) << i;
      else if (!(c.records == 1535 && i >= 965 && i <= 969 && c.first <= c.last))
        EXPECT_EQ(XOf(block, i), XOf(before, i)) << i;
    }
  }
  // The second tile's five misplaced vertices move to where they belong.
  std::vector<uint8_t> block = Numbered(1535);
  vtm::Put<uint32_t>(&block[1533 * 5], 1, 0x340EA0FB);
  tiles::RepairKnownDamage(block, lon, 0.62, 1e-6);
  // Coordinates are stored as whole units from the tile's origin: (2.20918941497803 - lon) / 1e-6
  // is 10001.8, so x must be 10002. The y of record 969 comes to 9722 in the same way.
  EXPECT_EQ(XOf(block, 965), std::lround((2.20918941497803 - lon) / 1e-6));
  EXPECT_EQ(vtm::Get<uint16_t>(&block[969 * 5], 3), std::lround((0.629722416400909 - 0.62) / 1e-6));
}

}  // namespace

namespace {

// A country of 3 x 3 tiles with its towns, drawn by a painter at once and by
// one resumed a slice at a time (a limit of 0 ms lets one slice through).
class TerrainPainterSteps : public TerrainDraw {};

TEST_F(TerrainPainterSteps, APictureDrawnInPiecesEqualsThePictureDrawnAtOnce) {
  m_grid.tilesX = m_grid.tilesY = 3;
  m_grid.tileWidth = m_grid.tileHeight = 0.003;
  m_grid.samplesPerTile = 32;
  AddSampleLandscape(m_grid);
  OpenMap();
  m_page.terrainResolution = 3;
  for (int shadowDir : {-1, 135}) {  // bands, then the raster with shading
    SCOPED_TRACE(shadowDir);
    m_page.shadowDir = shadowDir;
    SetView(120000);
    m_canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, 0);
    std::vector<CMapLabel> once;
    CMapTerrainPainter whole;
    ASSERT_TRUE(whole.Paint(m_terrain, m_canvas, m_view, m_page, m_area, once, nullptr));

    CCanvas pieces;
    ASSERT_TRUE(pieces.Create(kSide, kSide));
    pieces.FillRect(plat::RECT{0, 0, kSide, kSide}, 0);
    std::vector<CMapLabel> stepped;
    CMapTerrainPainter painter;
    painter.Begin(m_terrain, pieces, m_view, m_page, m_area, stepped);
    EXPECT_FALSE(painter.IsDone());
    int calls = 0;
    // calls counts just the slices that left work over, since && skips the count once Resume
    // returns true. The limit of 10000 ends the loop if the painter never finishes, and the ASSERT
    // below then fails.
    while (!painter.Resume(0) && ++calls < 10000) {
    }
    ASSERT_TRUE(painter.IsDone());
    EXPECT_GT(calls, 2) << "a step ended when its time was up, not at the picture's end";

    // Counting gives one failure for a wrong picture instead of up to 160000.
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) differing += mvtest::PixelAt(pieces, x, y) != mvtest::PixelAt(m_canvas, x, y);
    EXPECT_EQ(differing, 0);
    // The sizes must agree before the loop uses positions of once to index stepped; the labels are
    // compared in order.
    ASSERT_EQ(stepped.size(), once.size());
    EXPECT_FALSE(once.empty());
    for (size_t i = 0; i < once.size(); ++i) EXPECT_EQ(stepped[i].text, once[i].text) << i;
  }
}

TEST_F(TerrainPainterSteps, AClosedMapIsDoneAtOnce) {
  std::vector<CMapLabel> labels;
  CMapTerrainPainter painter;
  // No map is open and SetView has not run, so there is nothing to draw, and even a limit of 0 ms
  // reports the picture as complete.
  painter.Begin(m_terrain, m_canvas, m_view, m_page, m_area, labels);
  EXPECT_TRUE(painter.IsDone());
  EXPECT_TRUE(painter.Resume(0));
}

}  // namespace
