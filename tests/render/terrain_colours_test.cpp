/*
 * Follows terrain from elevations to coloured pixels. A 16-bit canvas first holds elevation codes
 * in place of colours, and ApplyTerrainColours then replaces them in place with palette colours,
 * shaded if shades are given. The tests check palettes, blending and code bands by hand-worked
 * numbers, then rebuild the table while a second thread is colouring. The last test runs the whole
 * chain on a generated map: raster, shading, colours, and a comparison with a stored picture.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "render/canvas/Canvas.h"
#include "terrain/Terrain.h"
#include "render/terrain/TerrainColours.h"
#include "render/terrain/TerrainRaster.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/render/support/golden.h"
#include "tests/support/temp_device_root.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

plat::COLORREF ColourOf(const CTerrainColours& colours, int elevation) {
  uint8_t r, g, b;
  colours.GetElevationColour(elevation, &r, &g, &b);
  return plat::RGB(r, g, b);
}

TEST(TerrainColoursTest, PaletteStepsAndStops) {
  const struct {
    int scheme, step, entries;
  } cases[] = {{0, 39, 9}, {1, 39, 10}, {2, 39, 10}, {10, 39, 10}, {77, 39, 10}, {6, 19, 15}, {8, 70, 15}, {12, 70, 4}};
  for (const auto& c : cases) {
    CTerrainColours colours;
    colours.SetScheme(c.scheme);
    EXPECT_EQ(colours.GetStep(), c.step) << c.scheme;
    EXPECT_EQ(colours.GetEntryCount(), c.entries) << c.scheme;
  }
}

TEST(TerrainColoursTest, ElevationColoursInterpolateBetweenStops) {
  CTerrainColours colours;
  colours.SetScheme(9);  // 0 m FFF7EF to 5000 m black
  EXPECT_EQ(ColourOf(colours, -100), plat::RGB(0xFF, 0xF7, 0xEF));
  EXPECT_EQ(ColourOf(colours, 0), plat::RGB(0xFF, 0xF7, 0xEF));
  // Half way between the two stops each channel is halved and rounded down: 255, 247 and 239
  // become 127, 123 and 119. Elevations outside the stops take the end colours.
  EXPECT_EQ(ColourOf(colours, 2500), plat::RGB(127, 123, 119));
  EXPECT_EQ(ColourOf(colours, 5000), plat::RGB(0, 0, 0));
  EXPECT_EQ(ColourOf(colours, 9000), plat::RGB(0, 0, 0));
}

TEST(TerrainColoursTest, ShadingBlendsTowardsShadowAndHighlight) {
  CTerrainColours colours;
  colours.SetScheme(2);
  uint8_t r = 200, g = 200, b = 200;
  // A shade of -64 gives a weight of 128 out of 256, so 200 falls to 100 in red, and blue becomes
  // (32 * 128 + 200 * 128) >> 8 = 116.
  colours.ApplyShade(-64, &r, &g, &b);  // half way to 000020
  EXPECT_EQ(r, 100);
  EXPECT_EQ(b, (0x20 * 128 + 200 * 128) >> 8);
  r = g = b = 0;
  // A shade of 63 weighs 32 out of 256 towards the highlight, which lifts black to 31 in red and
  // 28 in blue.
  colours.ApplyShade(63, &r, &g, &b);  // one eighth of the way to FFFFE0
  EXPECT_EQ(r, (255 * 32) >> 8);
  EXPECT_EQ(b, (0xE0 * 32) >> 8);
  r = g = b = 50;
  colours.ApplyShade(0, &r, &g, &b);
  EXPECT_EQ(r, 50);
}

TEST(TerrainColoursTest, CodesBecomeBandColours) {
  CCanvas canvas(8, 1);
  CTerrainColours colours;
  colours.SetScheme(6);
  colours.SetBackgroundColor(0x00FF00);
  // Scheme 6 has bands of 19 m, each coloured by its lowest elevation. Code 208 belongs to the
  // band from 190, and 209 = 11 * 19 opens the next; 2013 belongs to 1995, and 2014 = 106 * 19
  // opens the last.
  const uint16_t codes[8] = {0, 1, 208, 209, 513, 2013, 2014, 3000};
  std::memcpy(canvas.GetSurface()->pixels, codes, sizeof codes);
  ASSERT_EQ(colours.ApplyTerrainColours(canvas, nullptr), 1);
  auto at = [&](int x) { return mvtest::PixelAt(canvas, x, 0); };
  auto mapped = [&](int elevation) {
    const plat::COLORREF c = ColourOf(colours, elevation);
    // The expected colour is passed through the canvas's own format, so that it loses the same low
    // bits as the pixel it is compared with.
    const uint32_t v = SDL_MapRGB(canvas.GetSurface()->format, plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
    uint8_t r, g, b;
    SDL_GetRGB(v, canvas.GetSurface()->format, &r, &g, &b);
    return plat::RGB(r, g, b);
  };
  EXPECT_EQ(at(0), 0x00FF00u);  // no terrain: the background
  EXPECT_EQ(at(1), mapped(0));
  EXPECT_EQ(at(2), mapped(190));
  EXPECT_EQ(at(3), mapped(209));
  EXPECT_NE(at(2), at(3));  // a band begins at 209
  EXPECT_EQ(at(5), mapped(1995));
  EXPECT_EQ(at(6), mapped(2014));
  EXPECT_EQ(at(7), at(6));  // from 2014 up every code shows the same colour
}

TEST(TerrainColoursTest, SelectedElevationColourDrawsTheCodeItself) {
  CCanvas canvas(4, 4);
  CTerrainColours colours;
  // The brush colour has to survive the conversion to 16 bits and come out as exactly the code, so
  // that drawing with it writes elevations.
  for (int code : {1, 2, 31, 32, 1234, 2047, 4000, 65535}) {
    ASSERT_EQ(colours.SelectElevationColour(canvas, code), 1);
    canvas.FillRectXY(0, 0, 4, 4, canvas.GetBrushColor() & 0xFFFFFF);
    EXPECT_EQ(*static_cast<uint16_t*>(canvas.GetSurface()->pixels), code);
  }
  CCanvas none;
  EXPECT_EQ(colours.SelectElevationColour(none, 5), 0);
  EXPECT_EQ(colours.ApplyTerrainColours(none, nullptr), 0);
}

TEST(TerrainColoursTest, RebuildWhileAnotherThreadColours) {
  CTerrainColours colours;
  std::atomic<bool> stop{false};
  // This thread keeps colouring while the loop below changes the scheme and frees the table, so
  // either side may find the table gone and need it built again.
  std::thread painter([&] {
    CCanvas canvas(64, 64);
    while (!stop) {
      // Green 8 becomes 2 in six bits, and these start at bit 5, so the stored value is 2 * 32 =
      // 64.
      canvas.FillRectXY(0, 0, 64, 64, 0x000800);  // a code of 64 m
      colours.ApplyTerrainColours(canvas, nullptr);
    }
  });
  CCanvas mine(64, 64);
  for (int k = 0; k < 50; ++k) {
    colours.SetScheme(k % 12);
    colours.FreeTerrainColourTable();
    mine.FillRectXY(0, 0, 64, 64, 0x000800);
    EXPECT_EQ(colours.ApplyTerrainColours(mine, nullptr), 1);
  }
  // The painter must be told to stop before join, or join would wait for ever.
  stop = true;
  painter.join();
}

class TerrainViewTest : public mvtest::TempDeviceRoot {};

TEST_F(TerrainViewTest, ShadedReliefOfAGeneratedMap) {
  VtmGrid grid;
  grid.tilesX = grid.tilesY = 4;
  grid.samplesPerTile = 64;
  grid.elevation = SyntheticHills;
  ASSERT_TRUE(WriteVtm(grid, Host("hills.vtm")));
  CTerrain terrain;
  ASSERT_TRUE(terrain.Open(L"\\hills.vtm", nullptr));
  CCanvas canvas(96, 64);
  // West, north, east and south of 24 by 16 samples, so each sample covers about 4 by 4 pixels of
  // the canvas.
  const GeoBox area{grid.SampleLon(140), grid.SampleLat(130), grid.SampleLon(164), grid.SampleLat(114)};
  // White is stored as 65535, so no pixel starts with code 0, which stands for no terrain.
  const auto allLand = [&] { canvas.FillRectXY(0, 0, 96, 64, 0xFFFFFF); };
  ASSERT_TRUE(RenderElevationRaster(canvas, area, terrain, grid.SpacingLon(), grid.SpacingLat(), allLand));
  std::vector<uint8_t> shades, scratch;
  const double metresPerPixel = (area.east - area.west) * 6370775.0198 / 96;
  // The shades have to be computed while the canvas still holds elevation codes, since the
  // colouring below overwrites them. The light's direction of 135 degrees is passed in radians.
  ASSERT_NE(ComputeShading(canvas, shades, scratch, metresPerPixel, grid.SpacingLat(), 135 * M_PI / 180), nullptr);
  CTerrainColours colours;
  colours.SetScheme(3);
  ASSERT_EQ(colours.ApplyTerrainColours(canvas, shades.data()), 1);
  EXPECT_EQ(mvtest::CompareGolden(canvas, "terrain"), "");
  // Too coarse a view for the raster.
  const GeoBox wide{0.0, 0.03, 0.03, 0.0};
  EXPECT_FALSE(RenderElevationRaster(canvas, wide, terrain, grid.SpacingLon(), grid.SpacingLat(), allLand));
}

}  // namespace
