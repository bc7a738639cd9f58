/*
 * Builds a small terrain map as bytes, writes it to a file and opens it with CTerrain, then checks
 * heights, coverage and tile walks. Heights follow a formula of the sample indexes, so expected
 * values are computed, not stored. The damage tests change the bytes between building and opening,
 * and the error code tells a bad head, a body that does not fit it and a file that cannot be
 * opened apart. The last tests share one open map between threads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "terrain/Terrain.h"
#include "terrain/TerrainFormat.h"
#include "tests/support/temp_device_root.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

// Sample (m, n) holds 10 m + 100 n, so any sample can be checked by its indexes.
int16_t Ramp(int m, int n) { return static_cast<int16_t>(10 * m + 100 * n); }

// Sample columns run from 30 to 50 and rows from -20 to 0, as 2 by 2 tiles of 10 samples start at
// column 3 and row -2. Starting off zero brings negative rows and heights into the tests.
VtmGrid RampGrid() {
  VtmGrid g;
  g.firstColumn = 3;
  g.firstRow = -2;
  g.tilesX = 2;
  g.tilesY = 2;
  g.tileWidth = 0.01;
  g.tileHeight = 0.01;
  g.samplesPerTile = 10;
  g.elevation = Ramp;
  return g;
}

class TerrainTest : public mvtest::TempDeviceRoot {
 protected:
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before Open reads it.
  void Write(const std::vector<uint8_t>& bytes, const std::string& name = "map.vtm") {
    std::ofstream(Host(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Replaces map.vtm and opens it, also when an earlier map is still open, since several tests
  // call this repeatedly without Close.
  bool Open(const std::vector<uint8_t>& bytes, int* error = nullptr) {
    Write(bytes);
    int code = -1;
    const bool ok = m_terrain.Open(L"\\map.vtm", &code);
    if (error) *error = code;
    return ok;
  }
  CTerrain m_terrain;
  VtmGrid m_grid = RampGrid();
};

TEST_F(TerrainTest, ElevationAtGridPointsIsTheSample) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  // Samples inside tiles, on the shared edge of two tiles, and at the far corner.
  const int samples[][2] = {{31, -19}, {35, -15}, {39, -11}, {40, -20}, {45, -10}, {49, -1}, {33, -10}};
  for (const auto& s : samples) {
    SCOPED_TRACE(testing::Message() << "m=" << s[0] << " n=" << s[1]);
    EXPECT_NEAR(m_terrain.GetElevation(m_grid.SampleLon(s[0]), m_grid.SampleLat(s[1])), Ramp(s[0], s[1]), 1e-6);
  }
}

TEST_F(TerrainTest, ElevationInterpolatesBetweenSamples) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  // Ramp gives -1160 at column 34 and -1150 at 35, so halfway is -1155. The middle of the four
  // samples must give -1105, the mean of the opposite corners -1160 and -1050.
  const double lon = (m_grid.SampleLon(34) + m_grid.SampleLon(35)) / 2, lat = m_grid.SampleLat(-15);
  EXPECT_NEAR(m_terrain.GetElevation(lon, lat), (Ramp(34, -15) + Ramp(35, -15)) / 2.0, 1e-6);
  const double mid = (m_grid.SampleLat(-15) + m_grid.SampleLat(-14)) / 2;
  double spread = 0;
  EXPECT_NEAR(m_terrain.GetElevation(lon, mid, &spread), (Ramp(34, -15) + Ramp(35, -14)) / 2.0, 1e-6);
  EXPECT_EQ(spread, 110.0);  // 10 across a row plus 100 across a column
  EXPECT_FALSE(m_terrain.IsFlatTerrain(lon, mid));
}

TEST_F(TerrainTest, FlatnessFollowsTheSpread) {
  m_grid.elevation = [](int m, int) { return static_cast<int16_t>(m * 7); };
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  // The nudge of 1e-6 puts the point inside a cell, between columns 35 and 36, where the spread is
  // 7 m. That counts as flat, while the 110 m of the test above does not.
  EXPECT_TRUE(m_terrain.IsFlatTerrain(m_grid.SampleLon(35) + 1e-6, m_grid.SampleLat(-15) + 1e-6));
  EXPECT_TRUE(m_terrain.IsFlatTerrain(0.5, 0.5));  // no data: flat
}

TEST_F(TerrainTest, OutsideTheMapThereIsNoElevation) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  // This value stands for no elevation, so callers have to check for it before they calculate.
  // Coordinates as wild as 1e300 and NAN must give it too.
  const double none = -16384.0;
  EXPECT_EQ(m_terrain.GetElevation(0.5, 0.5), none);
  EXPECT_EQ(m_terrain.GetElevation(none, m_grid.SampleLat(-15)), none);
  EXPECT_EQ(m_terrain.GetElevation(1e300, 1e300), none);
  EXPECT_EQ(m_terrain.GetElevation(NAN, 0.0), none);
}

TEST_F(TerrainTest, AcceptedMagicsAndOthers) {
  // The third value is one above an accepted one, so a near match is not enough. It comes after
  // two maps that opened: a refused file leaves the terrain closed, not on the map before it.
  const struct {
    uint32_t magic;
    bool opens;
  } cases[] = {{0x4D525456, true}, {0x4D52541C, true}, {0x4D525457, false}, {0, false}, {0x56545251, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.magic);
    m_grid.magic = c.magic;
    int error = -1;
    EXPECT_EQ(Open(BuildVtm(m_grid), &error), c.opens);
    EXPECT_EQ(error, c.opens ? 0 : kTerrainBadFormat);
    EXPECT_EQ(m_terrain.IsOpen(), c.opens);
  }
}

TEST_F(TerrainTest, MissingAndEmptyFilesFailToOpen) {
  int error = 0;
  EXPECT_FALSE(m_terrain.Open(L"\\none.vtm", &error));
  EXPECT_EQ(error, kTerrainOpenFailed);
  EXPECT_FALSE(Open({}, &error));
  EXPECT_EQ(error, kTerrainOpenFailed);
  EXPECT_FALSE(Open({'V', 'T'}, &error));  // shorter than a header: read as zeros
  EXPECT_EQ(error, kTerrainBadFormat);
}

TEST_F(TerrainTest, ClosedDatabaseAnswersNone) {
  plat::POINT profile[3] = {{1, 1}, {2, 2}, {3, 3}};
  m_terrain.GetElevationProfile(0, 0, 1, 1, profile, 3);
  EXPECT_EQ(profile[2].y, -16384);
  EXPECT_EQ(m_terrain.GetElevation(0, 0), -16384.0);
  EXPECT_EQ(m_terrain.GetTileCount(nullptr), 0);
  double lon = 0, lat = 0;
  EXPECT_FALSE(m_terrain.GetCentre(&lon, &lat));
}

TEST_F(TerrainTest, ElevationSwitchTurnsLookupsOff) {
  // The map still opens and counts its 2 by 2 tiles; only the height lookups are off. Without a
  // walk GetTileCount counts the whole map.
  m_grid.elevationSwitch = 1;
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  EXPECT_EQ(m_terrain.GetElevation(m_grid.SampleLon(35), m_grid.SampleLat(-15)), -16384.0);
  EXPECT_EQ(m_terrain.GetTileCount(nullptr), 4);
}

TEST_F(TerrainTest, DamagedHeaderGeometryIsRefused) {
  // Each case spoils one field of a good header. A width of 1e-12 is refused as well, so being
  // positive and finite is not enough.
  const struct {
    int field;
    double value;
  } cases[] = {{vtm::kHdrTileWidth, 0.0},    {vtm::kHdrTileWidth, NAN},    {vtm::kHdrTileHeight, -1.0},
               {vtm::kHdrTileWidth, 1e-12},  {vtm::kHdrSpacingLon, 0.0}, {vtm::kHdrSpacingLat, INFINITY}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::vector<uint8_t> bytes = BuildVtm(m_grid);
    vtm::Put<double>(bytes.data(), c.field, c.value);
    int error = 0;
    EXPECT_FALSE(Open(bytes, &error));
    EXPECT_EQ(error, kTerrainBadFormat);
  }
}

// A good head over a body that does not fit it is refused as damaged, not
// opened as a map with no land.
TEST_F(TerrainTest, ABodyThatDoesNotFitItsHeadIsRefusedAsDamaged) {
  const std::vector<uint8_t> good = BuildVtm(m_grid);
  const auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
  // The tile table follows the header directly, so this changes the first tile: the offset of its
  // elevation block, and its size four bytes on.
  const auto altBlock = [&](int32_t offset, int32_t size) {
    std::vector<uint8_t> bytes = good;
    vtm::Put<int32_t>(bytes.data() + vtm::kHeaderSize, vtm::kTileAlt, offset);
    vtm::Put<int32_t>(bytes.data() + vtm::kHeaderSize, vtm::kTileAlt + 4, size);
    return bytes;
  };
  const auto tileAt = [&](double lon) {
    std::vector<uint8_t> bytes = good;
    vtm::Put<double>(bytes.data() + vtm::kHeaderSize, vtm::kTileLon, lon);
    return bytes;
  };
  const auto sectionAt = [&](int field, uint32_t start) {
    std::vector<uint8_t> bytes = good;
    vtm::Put<uint32_t>(bytes.data(), field, start);
    return bytes;
  };
  // INT32_MAX as both offset and size adds up to 4294967294, too much for a signed 32-bit sum, so
  // the bounds check must not rely on one. The tile moved by 1.0 lies 100 tile widths away.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"the last tile's samples cut short", cut(good.size() - 100)},
      {"cut to two thirds", cut(good.size() * 2 / 3)},
      {"the tile table cut short", cut(vtm::kHeaderSize + 100)},
      {"an elevation block beyond the end", altBlock(1 << 30, 242)},
      {"an elevation block longer than the file", altBlock(0, 1 << 30)},
      {"an elevation block at the largest offset", altBlock(INT32_MAX, INT32_MAX)},
      {"a tile far outside the map's area", tileAt(m_grid.SampleLon(35) + 1.0)},
      {"the elevations start beyond the end", sectionAt(vtm::kHdrAlt, static_cast<uint32_t>(good.size() + 1))},
  };
  for (const auto& c : cases) {
    int error = 0;
    EXPECT_FALSE(Open(c.bytes, &error)) << c.what;
    EXPECT_EQ(error, kTerrainDamaged) << c.what;
    EXPECT_FALSE(m_terrain.IsOpen()) << c.what;
  }
}

// Blocks that are absent or inside the file but too small for their tile
// keep the map; that tile alone answers none.
TEST_F(TerrainTest, ElevationBlocksTooSmallOrAbsentAnswerNone) {
  // The changed record belongs to the tile holding sample (35, -15). Sample (45, -15) lies in the
  // next tile and must still give 450 - 1500 = -1050.
  const struct {
    int32_t offset, size;
  } cases[] = {{-1, 242}, {0, -5}, {0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.size);
    std::vector<uint8_t> bytes = BuildVtm(m_grid);
    vtm::Put<int32_t>(bytes.data() + vtm::kHeaderSize, vtm::kTileAlt, c.offset);
    vtm::Put<int32_t>(bytes.data() + vtm::kHeaderSize, vtm::kTileAlt + 4, c.size);
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(m_terrain.GetElevation(m_grid.SampleLon(35), m_grid.SampleLat(-15)), -16384.0);
    EXPECT_NEAR(m_terrain.GetElevation(m_grid.SampleLon(45), m_grid.SampleLat(-15)), Ramp(45, -15), 1e-6);
  }
}

TEST_F(TerrainTest, RandomDamageNeverReadsOutsideTheFile) {
  const std::vector<uint8_t> good = BuildVtm(m_grid);
  // The fixed seed repeats the same damage in each run, so a failing round can be found again.
  std::mt19937 random(25);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 8; ++k) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    if (round % 3 == 0) bytes.resize(random() % bytes.size());
    // The result is ignored, as damage may or may not stop the map from opening, and the lookups
    // have to cope with both. They begin at 28 and -22, two samples outside the map.
    Open(bytes);
    for (int m = 28; m < 52; m += 3)
      for (int n = -22; n < 2; n += 3) m_terrain.GetElevation(m_grid.SampleLon(m), m_grid.SampleLat(n));
    double lon, lat;
    m_terrain.GetCentre(&lon, &lat);
  }
}

TEST_F(TerrainTest, ProfileSamplesAlongTheLongerAxis) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  plat::POINT points[5];
  // Five points make four steps of 4 samples: columns 31, 35, 39, 43 and 47, across the tile edge
  // at 40. The second call does the same along a column.
  m_terrain.GetElevationProfile(m_grid.SampleLon(31), m_grid.SampleLat(-15), m_grid.SampleLon(47),
                                m_grid.SampleLat(-15), points, 5);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(points[i].y, Ramp(31 + 4 * i, -15), 1) << i;  // truncated
  m_terrain.GetElevationProfile(m_grid.SampleLon(35), m_grid.SampleLat(-19), m_grid.SampleLon(35),
                                m_grid.SampleLat(-3), points, 5);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(points[i].y, Ramp(35, -19 + 4 * i), 1) << i;
}

TEST_F(TerrainTest, LowestClearanceOfAGlidePath) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  const double lon1 = m_grid.SampleLon(31), lon2 = m_grid.SampleLon(48), lat = m_grid.SampleLat(-10);
  // The ground rises 10 m per sample eastward from 310 - 1000 = -690 m.
  double clearance = 99, elevation = 99;
  // From 5000 to 4000 m the path stays far above the ground, so there is no point to report:
  // clearance is set to 0 and elevation keeps its 99.
  GeoPoint p = m_terrain.FindLowestClearance(lon1, lat, 5000, lon2, lat, 4000, &clearance, &elevation);
  EXPECT_EQ(p.longitude, -16384.0);
  EXPECT_EQ(clearance, 0.0);
  EXPECT_EQ(elevation, 99);
  // Level at -600 m, the path meets the ground at column 40 and is 80 m below it at column 48,
  // where the ground is 480 - 1000 = -520 m.
  p = m_terrain.FindLowestClearance(lon1, lat, -600, lon2, lat, -600, &clearance, &elevation);
  EXPECT_LT(clearance, -50);
  EXPECT_GT(p.longitude, m_grid.SampleLon(46));  // lowest towards the higher east end
  EXPECT_NEAR(elevation, m_terrain.GetElevation(p.longitude, p.latitude), 1e-6);
}

TEST_F(TerrainTest, CentreOfCoverage) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  double lon = 0, lat = 0;
  ASSERT_TRUE(m_terrain.GetCentre(&lon, &lat));
  // The middle tile edges meet at 0.04 and -0.01; the centre is expected half a sample spacing
  // east and south of that corner.
  EXPECT_NEAR(lon, 0.04 + m_grid.SpacingLon() / 2, 1e-6);
  EXPECT_NEAR(lat, -0.01 - m_grid.SpacingLat() / 2, 1e-6);
}

TEST_F(TerrainTest, PresenceFlagsListElementsOfTheFile) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  EXPECT_FALSE(m_terrain.HasElement(0));
  m_grid.withWater = true;
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  EXPECT_TRUE(m_terrain.HasElement(0));
  EXPECT_FALSE(m_terrain.HasElement(1));
}

TEST_F(TerrainTest, TileWalkWrapsRoundTheDateLine) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  auto walk = m_terrain.GetTileWalk();
  const int cols = m_terrain.GetColumns();
  // The first column is greater than the last, which makes the walk run over the edge and go on
  // from column 0.
  walk->SetRect(cols - 2, 5, 1, 5);
  ASSERT_EQ(walk->GetCount(), 4);
  const int expected[] = {cols - 2, cols - 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    int c, r;
    ASSERT_TRUE(walk->GetTile(i, &c, &r));
    EXPECT_EQ(c, expected[i]);
    EXPECT_EQ(r, 5);
  }
  int c, r;
  EXPECT_FALSE(walk->GetTile(4, &c, &r));
  EXPECT_EQ(c, -1);
  EXPECT_EQ(m_terrain.GetTileCount(walk.get()), 4);
}

TEST_F(TerrainTest, EachThreadHasItsOwnWalkWhichOutlivesAClear) {
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  auto mine = m_terrain.GetTileWalk();
  EXPECT_EQ(m_terrain.GetTileWalk(), mine);
  std::shared_ptr<CTileWalk> other;
  std::thread([&] { other = m_terrain.GetTileWalk(); }).join();
  EXPECT_NE(other, mine);
  m_terrain.ClearTileWalks();
  m_terrain.Close();
  // Both ends are included: columns 0 to 2 by rows 0 to 1 make 6 tiles.
  mine->SetRect(0, 0, 2, 1);  // still alive for its holder
  EXPECT_EQ(mine->GetCount(), 6);
  // mine is still held, so its address cannot have been reused, and a different pointer means a
  // new walk.
  EXPECT_NE(m_terrain.GetTileWalk(), mine);
}

TEST_F(TerrainTest, ConcurrentLookupsAgree) {
  m_grid.tilesX = m_grid.tilesY = 4;
  ASSERT_TRUE(Open(BuildVtm(m_grid)));
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 2000; ++k) {
        // 7 and 3 share no factor with 38, so each thread visits all columns from 31 to 68 and all
        // rows from -19 to 18, inside the 4 by 4 tiles. The nudge of 1e-9 shifts the ramp by about
        // 0.0001 m, below the 0.001 allowed.
        const int m = 31 + (k * 7 + t) % 38, n = -19 + (k * 3 + t) % 38;
        if (std::fabs(m_terrain.GetElevation(m_grid.SampleLon(m) + 1e-9, m_grid.SampleLat(n) + 1e-9) - Ramp(m, n)) > 1e-3)
          ++wrong;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
