/*
 * Checks the two grids that keep map labels from crowding, and the filling of a polygon from a
 * small grid of bytes. The label grid works in screen pixels and decides whether a text may go
 * down, while the density grid counts labels by longitude and latitude. The fill tests take the
 * corners of the byte grid from a projection, fill a canvas and read single pixels back. Each grid
 * needs a Reset with its area before labels are offered to it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

#include "render/canvas/Canvas.h"
#include "render/labels/GridFill.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "tests/render/support/canvas_pixels.h"

namespace {

// Only 12 of the 4 x 8 = 32 cells count as free at the start, so the free count is not columns
// times rows.
TEST(LabelGridTest, ResetSizesTheStaggeredGrid) {
  CLabelGrid grid;
  grid.Reset(plat::RECT{0, 0, 240, 320});
  EXPECT_EQ(grid.GetColumns(), 4);
  EXPECT_EQ(grid.GetRows(), 8);
  EXPECT_EQ(grid.GetFree(), 12);
}

// The first label covers x from 10 to 50, so the second starts at 50 plus the gap: 30 pixels is
// still too close, 31 is enough.
TEST(LabelGridTest, LabelsKeepThirtyPixelsApart) {
  const struct {
    int gap;
    bool placed;
  } cases[] = {{30, false}, {31, true}, {0, false}, {100, true}};
  for (const auto& c : cases) {
    CLabelGrid grid;
    grid.Reset(plat::RECT{0, 0, 240, 320});
    ASSERT_EQ(grid.TryPlace(10, 10, 40, 12, false), 1);
    EXPECT_EQ(grid.TryPlace(50 + c.gap, 10, 40, 12, false), c.placed ? 1 : 0) << c.gap;
    // After a gap of 31 this lands on the label just placed and still succeeds: forcing ignores
    // other labels when no text is given to compare.
    EXPECT_EQ(grid.TryPlace(50 + c.gap, 10, 40, 12, true), 1) << c.gap;  // forced
  }
}

// A forced text is refused only where the same text shows already; reserved
// space (a screen item) takes no distance, but no label may touch it, forced or not.
TEST(LabelGridTest, AForcedTextIsNotPlacedOverItselfAndReservedSpaceStaysFree) {
  const struct {
    int x;
    const wchar_t* text;
    int placed;
  } cases[] = {{10, L"COR 14", 0}, {50, L"COR 14", 0}, {200, L"COR 14", 1}, {10, L"NORTH", 1}};
  // With the text repeated, x = 50 is refused although it only meets the first label's right edge,
  // and x = 200 is far enough away. Another text may cover the first one when forced.
  for (const auto& c : cases) {
    CLabelGrid grid;
    grid.Reset(plat::RECT{0, 0, 480, 320});
    ASSERT_EQ(grid.TryPlaceText(10, 10, 40, 12, false, L"COR 14"), 1);
    EXPECT_EQ(grid.TryPlaceText(c.x, 10, 40, 12, true, c.text), c.placed) << c.x;
  }
  CLabelGrid grid;
  grid.Reset(plat::RECT{0, 0, 480, 320});
  grid.Reserve(plat::RECT{100, 100, 140, 140});
  EXPECT_EQ(grid.TryPlace(120, 139, 40, 12, false), 0);
  EXPECT_EQ(grid.TryPlace(120, 139, 40, 12, true), 0);  // not even forced
  // One pixel past the reserved right edge of 140 is enough; the thirty pixels apply between
  // labels only.
  EXPECT_EQ(grid.TryPlace(141, 100, 40, 12, false), 1);
  EXPECT_EQ(grid.TryPlace(150, 100, 40, 12, true), 1);  // over a label: forced
}

TEST(LabelGridTest, CellsCountTowardsFull) {
  CLabelGrid grid;
  grid.Reset(plat::RECT{0, 0, 240, 320});
  grid.TryPlace(10, -20, 5, 5, true);  // in the band above: row 0, free count unchanged
  EXPECT_EQ(grid.GetFree(), 12);
  EXPECT_EQ(grid.GetCell(1, 0), 1);
  // Steps of 64 pixels give 6 x 4 = 24 labels. They are forced, so that the distance rule cannot
  // refuse one and leave its cell free.
  for (int y = 0; y < 384; y += 64)  // the inner rows reach one band below the area
    for (int x = 0; x < 256; x += 64) grid.TryPlace(x, y, 5, 5, true);
  EXPECT_EQ(grid.IsFull(), 1);
}

// The first five labels, at longitudes 0.010 to 0.014, fall into one cell and fill it. The sixth
// is refused there, and the one at 1.5 because it is outside the area. One full cell leaves 99 of
// the 100 free.
TEST(LabelDensityGridTest, FiveLabelsACell) {
  CLabelDensityGrid grid;
  grid.Reset(0.0, 1.0, 1.0, 0.0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(grid.TryAdd(0.01 + k * 0.001, 0.01), 1) << k;
  EXPECT_EQ(grid.TryAdd(0.015, 0.015), 0);
  EXPECT_EQ(grid.TryAdd(1.5, 0.5), 0);
  EXPECT_EQ(grid.GetCell(20, 0), 255);
  EXPECT_EQ(grid.GetFree(), 99);
}

// When not strict, the grid wants more below 80 filled cells, and from 80 on only if cells were
// filled since the snapshot: 80 against 79 does, 80 against 80 does not. When strict, 40 filled
// cells still want more and 45 do not.
TEST(LabelDensityGridTest, WantsMoreTable) {
  const struct {
    int filled, snapshotFilled;
    bool strict;
    int answer;
  } cases[] = {{45, 0, true, 0}, {40, 0, true, 1}, {79, 0, false, 1}, {80, 79, false, 1}, {80, 80, false, 0},
               {90, 90, false, 0}};
  for (const auto& c : cases) {
    CLabelDensityGrid grid;
    grid.Reset(0.0, 1.0, 1.0, 0.0);
    // Numbers the cells row by row, ten to a row, so k = 45 is column 5, row 4.
    auto fill = [&](int upTo, int from) {
      for (int k = from; k < upTo; ++k) grid.Mark(k % 10, k / 10);
    };
    // The order matters: cells marked before Snapshot belong to it, those marked after it count as
    // new.
    fill(c.snapshotFilled, 0);
    grid.Snapshot();
    fill(c.filled, c.snapshotFilled);
    EXPECT_EQ(grid.WantsMore(c.strict), c.answer) << c.filled << " " << c.snapshotFilled << " " << c.strict;
  }
}

// Keeps the two pointers without copying, so the data and the projection must outlive the grid.
// The corner positions and the tint are left for the caller to set.
ByteGrid TwoByTwo(const uint8_t* data, const CProjection* projection) {
  ByteGrid g;
  g.width = 2;
  g.height = 2;
  g.data = data;
  g.projection = projection;
  return g;
}

TEST(GridFillTest, SampleGridEdgesAndCorners) {
  const uint8_t data[4] = {100, 200, 100, 200};
  const ByteGrid g = TwoByTwo(data, nullptr);
  EXPECT_EQ(SampleGrid(g, 0, 0), 100);
  // Positions count in 1/256 of a cell: 128 is halfway, so 100 + (200 - 100) * 128 / 256 = 150.
  EXPECT_EQ(SampleGrid(g, 128, 0), 150);
  EXPECT_EQ(SampleGrid(g, -5, 128), 100);   // left of the grid: column 0
  EXPECT_EQ(SampleGrid(g, 300, 128), 200);  // right: the last column
  EXPECT_EQ(SampleGrid(g, -5, -5), 100);
  EXPECT_EQ(SampleGrid(g, 300, -5), 200);
  // An empty grid answers with a number no byte can hold, so it can't be taken for a sample.
  EXPECT_EQ(SampleGrid(ByteGrid{}, 0, 0), -16384);
}

TEST(GridFillTest, TintsInsideThePolygonOnly) {
  CCanvas canvas(64, 64);
  canvas.FillRect(plat::RECT{0, 0, 64, 64}, 0x000000);
  CMapProjection p;
  p.SetView(32, 32, 0.1, 0.8, 2000, 64);
  double lon0, lat0, lon1, lat1;
  p.ScreenToWorld(0, 0, &lon0, &lat0);
  p.ScreenToWorld(63, 63, &lon1, &lat1);
  // The highest value everywhere gives the tint at full strength, so a pixel inside must match it
  // exactly.
  const uint8_t full[4] = {255, 255, 255, 255};
  ByteGrid g = TwoByTwo(full, &p);
  g.firstLon = lon0;
  g.firstLat = lat0;
  g.secondLon = lon1;
  g.secondLat = lat1;
  g.tint = 0x0000FF;
  const plat::POINT square[4] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
  EXPECT_EQ(FillPolygonFromGrid(canvas.GetSurface(), square, 4, g), 0);
  EXPECT_EQ(mvtest::PixelAt(canvas, 25, 25), 0x0000FFu);
  EXPECT_EQ(mvtest::PixelAt(canvas, 5, 25), 0x000000u);
  EXPECT_EQ(mvtest::PixelAt(canvas, 25, 50), 0x000000u);
  // All three points share one y, so the polygon has no height and is refused, as is one of two
  // points. An empty grid is no error: it returns 0.
  const plat::POINT flat[3] = {{10, 10}, {40, 10}, {20, 10}};
  EXPECT_EQ(FillPolygonFromGrid(canvas.GetSurface(), flat, 3, g), -1);
  EXPECT_EQ(FillPolygonFromGrid(canvas.GetSurface(), square, 2, g), -1);
  EXPECT_EQ(FillPolygonFromGrid(canvas.GetSurface(), square, 4, ByteGrid{}), 0);
  // Two threads fill at once, each with its own crossing buffer.
  CCanvas other(64, 64);
  std::vector<plat::POINT> many;
  // Zigzags between x = 42, 52, 22 and 12 while y runs through 0 to 59 again and again, which
  // gives many crossings in a row.
  for (int k = 0; k < 200; ++k) many.push_back(plat::POINT{32 + (k % 2 ? 20 : 10) * (k % 4 < 2 ? 1 : -1), k % 60});
  std::thread t([&] {
    for (int k = 0; k < 20; ++k) FillPolygonFromGrid(other.GetSurface(), many.data(), 200, g);
  });
  for (int k = 0; k < 20; ++k) FillPolygonFromGrid(canvas.GetSurface(), square, 4, g);
  // Must come before the end of the test, as the thread uses its locals by reference.
  t.join();
}

// A ramp across the grid must come out as the same ramp across the picture:
// columns toward the second longitude, rows toward the second latitude, each
// pixel the value interpolated at its own world position, also on a view
// turned by the track.
TEST(GridFillTest, RampsKeepTheirOrientationAndAreInterpolated) {
  CMapProjection northUp;
  northUp.SetView(32, 32, 0.1, 0.8, 2000, 64);
  // The grid's corners come from the north-up view for both projections. On the turned one its
  // axes run aslant across the screen, so a fill that stepped along screen rows and columns would
  // fail here.
  CRotatedProjection turned;
  turned.SetView(32, 32, 0.1, 0.8, 2000, 64, 0.5);
  double lon0, lat0, lon1, lat1;
  northUp.ScreenToWorld(0, 0, &lon0, &lat0);
  northUp.ScreenToWorld(63, 63, &lon1, &lat1);
  const uint8_t acrossRight[4] = {0, 255, 0, 255}, downward[4] = {0, 0, 255, 255};
  const struct {
    const char* what;
    const uint8_t* data;
    bool alongLongitude;
  } ramps[] = {{"toward the second longitude", acrossRight, true}, {"toward the second latitude", downward, false}};
  for (const CProjection* p : {static_cast<const CProjection*>(&northUp), static_cast<const CProjection*>(&turned)}) {
    for (const auto& ramp : ramps) {
      CCanvas canvas(64, 64);
      canvas.FillRect(plat::RECT{0, 0, 64, 64}, 0x000000);
      ByteGrid g = TwoByTwo(ramp.data, p);
      g.firstLon = lon0;
      g.firstLat = lat0;
      g.secondLon = lon1;
      g.secondLat = lat1;
      g.tint = 0x00FF00;  // green: the finest channel of the screen format
      const plat::POINT all[4] = {{0, 0}, {63, 0}, {63, 63}, {0, 63}};
      ASSERT_EQ(FillPolygonFromGrid(canvas.GetSurface(), all, 4, g), 0);
      for (int x = 12; x <= 52; x += 8) {
        for (int y = 12; y <= 52; y += 8) {
          double lon, lat;
          p->ScreenToWorld(x, y, &lon, &lat);
          // The expected value comes from the pixel's world position, not its screen position.
          // North up, x = 32 gives t = 32 / 63 = 0.51 and a green of about 130.
          const double t = ramp.alongLongitude ? (lon - lon0) / (lon1 - lon0) : (lat - lat0) / (lat1 - lat0);
          const int green = plat::GetGValue(mvtest::PixelAt(canvas, x, y));
          // On the turned view a sample can lie beyond the grid, where the edge value holds; hence
          // the clamp.
          EXPECT_NEAR(green, 255.0 * std::clamp(t, 0.0, 1.0), 8.0)
              << ramp.what << " at " << x << "," << y << (p == &turned ? " turned" : " north up");
        }
      }
    }
  }
}

}  // namespace
