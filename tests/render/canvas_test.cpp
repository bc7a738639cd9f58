/*
 * Checks the canvas by drawing on small surfaces and reading back pixels, return values and the
 * clipper's scratch arrays. Colour conversion and the RGB565 format come first, then lines,
 * clipping, merged fills and shapes, then the offset polygon. Tests on the fixture start from a
 * white 240 by 320 surface, so a changed pixel shows that something was drawn. The clipper leaves
 * its result in the canvas's scratch arrays, which must be read before the next clip. Fills drawn
 * with merging may stay pending and need a flush before their pixels are read. The last tests
 * compare whole pictures with stored ones.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "render/canvas/Canvas.h"
#include "render/canvas/ColorFunctions.h"
#include "render/canvas/OffsetPolygon.h"
#include "render/picture/ScreenFormat.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/render/support/golden.h"

using mvtest::kBlack;
using mvtest::kWhite;
using mvtest::PixelAt;

namespace {

// A COLORREF keeps red in its lowest byte and blue in the third, the reverse of the usual RRGGBB
// notation.
constexpr plat::COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

class CanvasTest : public ::testing::Test {
 protected:
  // A failed Create ends the set-up with a fatal failure, and the test body is then not run. The
  // white fill gives later pixel checks a known background.
  void SetUp() override {
    ASSERT_TRUE(m_canvas.Create(240, 320));
    m_canvas.FillRect(plat::RECT{0, 0, 240, 320}, kWhite);
  }
  CCanvas m_canvas;
};

TEST(CanvasColours, CallerAndInternalFormsConvertBothWays) {
  // The internal form reverses the four bytes and inverts the top one: 80 10 20 30 becomes 30 20
  // 10 and FF - 80 = 7F. A caller's top byte of 0 is therefore opaque and becomes FF inside.
  EXPECT_EQ(CCanvas::ToInternal(0x80102030), 0x3020107Fu);
  EXPECT_EQ(CCanvas::ToCaller(0x3020107F), 0x80102030u);
  CCanvas canvas;
  EXPECT_EQ(canvas.GetPenColor(), 0u);
  EXPECT_EQ(canvas.GetBrushColor(), 0x00FFFFFFu);
  // Setting a colour returns 1 when it changes the pen and 0 when the same colour is already set.
  EXPECT_EQ(canvas.SetPenColor(0x80102030), 1);
  EXPECT_EQ(canvas.SetPenColor(0x80102030), 0);
  EXPECT_EQ(canvas.GetPenColor(), 0x80102030u);
}

TEST(CanvasColours, StockObjects) {
  // The ids follow the Windows stock objects: 0, 4 and 5 replace the brush alone, 6 to 8 the pen
  // alone. FF in the top byte is full transparency, which stands for the null brush and null pen.
  // Id 3 is here to show that an id the canvas does not handle leaves everything as it was.
  const struct {
    int id;
    uint32_t pen, brush;
  } cases[] = {{0, 0x00123456, 0x00FFFFFF}, {4, 0x00123456, 0x00000000}, {5, 0x00123456, 0xFF000000},
               {6, 0x00FFFFFF, 0x00654321}, {7, 0x00000000, 0x00654321}, {8, 0xFF000000, 0x00654321},
               {3, 0x00123456, 0x00654321}};
  for (const auto& c : cases) {
    CCanvas canvas;
    canvas.SetPenColor(0x00123456);
    canvas.SetPenWidth(4);
    canvas.SetBrushColor(0x00654321);
    canvas.SelectStockObject(c.id);
    EXPECT_EQ(canvas.GetPenColor(), c.pen) << c.id;
    EXPECT_EQ(canvas.GetBrushColor(), c.brush) << c.id;
    // A stock pen also resets the width to 1, while a stock brush keeps the 4 set above.
    EXPECT_EQ(canvas.GetPenWidth(), c.id >= 6 && c.id <= 8 ? 1u : 4u) << c.id;
  }
}

TEST(CanvasColours, ColourFunctions) {
  // Each channel is lowered by the amount and stops at 0: 10 and 20 less 20 give 0, and 30 less 20
  // gives 10. The top byte is left alone, as the next line shows.
  EXPECT_EQ(DarkenColor(0x00102030, 0x20), 0x00000010u);
  EXPECT_EQ(DarkenColor(0x7F102030, 0x10), 0x7F001020u);
  EXPECT_EQ(InvertColor(0x40FF0010), 0x4000FFEFu);
  // Only the top byte is scaled: 80 times 1.5 is C0, and 80 times 4 would be 200, so it is held at
  // FF.
  EXPECT_EQ(ScaleTransparency(0x80123456, 1.5), 0xC0123456u);
  EXPECT_EQ(ScaleTransparency(0x80123456, 4.0), 0xFF123456u);
  // The percentage is the share of the first colour, so 100 gives the first and 0 the second. At
  // 50, C8 (200) and 0 meet at 64 (100). The mask leaves the top byte out of the check.
  EXPECT_EQ(BlendColors(0x00102030, 0x00FFFFFF, 100) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(BlendColors(0x00102030, 0x00FFFFFF, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(BlendColors(0x00000000, 0x00C8C8C8, 50) & 0xFFFFFF, 0x646464u);
}

TEST(ScreenFormatTest, DeepScreensAreDrivenInRgb565) {
  int bpp = 0;
  uint32_t r, g, b, a;
  GetScreenFormat(&bpp, &r, &g, &b, &a);
  EXPECT_EQ(bpp, 16);
  EXPECT_EQ(r, 0xF800u);
  EXPECT_EQ(g, 0x07E0u);
  EXPECT_EQ(b, 0x001Fu);
  EXPECT_EQ(PackRgb565(255, 255, 255), 0xFFFF);
  uint8_t rr, gg, bb;
  UnpackRgb565(0xFFFF, &rr, &gg, &bb);
  // Unpacking shifts the bits back up and leaves the low ones zero: 31 becomes F8 and 63 becomes
  // FC. White therefore does not survive a round trip as 255.
  EXPECT_EQ(rr, 0xF8);
  EXPECT_EQ(gg, 0xFC);
  EXPECT_EQ(bb, 0xF8);
}

// A canvas without a surface answers 0 to each drawing call, and a blit needs a surface on both
// sides, hence the two directions at the end.
TEST_F(CanvasTest, NothingHappensWithoutASurface) {
  CCanvas empty;
  const plat::POINT pts[3] = {{0, 0}, {10, 0}, {0, 10}};
  EXPECT_EQ(empty.LineTo(5, 5), 0);
  EXPECT_EQ(empty.Polygon(pts, 3, false, false), 0);
  EXPECT_EQ(empty.ClipPolyline(pts, nullptr, 3, true, nullptr), 0);
  EXPECT_EQ(empty.Circle(5, 5, 3, false), 0);
  EXPECT_EQ(empty.Blit(0, 0, 5, 5, m_canvas, 0, 0, 0xCC0020), 0);
  EXPECT_EQ(m_canvas.Blit(0, 0, 5, 5, empty, 0, 0, 0xCC0020), 0);
}

TEST_F(CanvasTest, LineToTheCurrentPositionDrawsNothing) {
  m_canvas.MoveTo(10, 10);
  EXPECT_EQ(m_canvas.LineTo(10, 10), 0);
  EXPECT_EQ(PixelAt(m_canvas, 10, 10), kWhite);
  // The refused call left the position at (10, 10), so this line starts there and covers x = 15.
  EXPECT_EQ(m_canvas.LineTo(20, 10), 1);
  EXPECT_EQ(PixelAt(m_canvas, 15, 10), kBlack);
}

TEST_F(CanvasTest, WidePensDrawShiftedCopies) {
  // Width 3: the centre line and copies at -1 and +1; width 2: only -1.
  const struct {
    int width;
    bool above, below;
  } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (const auto& c : cases) {
    // Wiped for each width, since all cases draw on the same row and an earlier copy would pass
    // for a new one.
    m_canvas.FillRect(plat::RECT{0, 0, 240, 320}, kWhite);
    m_canvas.SetPenWidth(c.width);
    m_canvas.MoveTo(20, 50);
    m_canvas.LineTo(100, 50);
    EXPECT_EQ(PixelAt(m_canvas, 60, 50), kBlack) << c.width;
    // Shifting by d in picture coordinates moves the row the other way.
    EXPECT_EQ(PixelAt(m_canvas, 60, 51) == kBlack, c.above) << c.width;
    EXPECT_EQ(PixelAt(m_canvas, 60, 49) == kBlack, c.below) << c.width;
  }
}

// The band reaches 2 pixels past each side, so on this surface x runs from -2 to 242 and y from -2
// to 322. Ends outside it are moved to the crossing, and 0 means nothing was left.
TEST_F(CanvasTest, ClipperCutsToABandAroundTheSurface) {
  const plat::POINT line[2] = {{-1000, 50}, {1000, 50}};
  ASSERT_EQ(m_canvas.ClipPolyline(line, nullptr, 2, false, nullptr), 2);
  EXPECT_EQ(m_canvas.ScratchX()[0], -2);
  EXPECT_EQ(m_canvas.ScratchX()[1], 242);
  EXPECT_EQ(m_canvas.ScratchY()[0], 50);
  const plat::RECT clip{10, 10, 20, 20};
  ASSERT_EQ(m_canvas.ClipPolyline(line, nullptr, 2, false, &clip), 0);  // passes beside the clip
  const plat::POINT outside[3] = {{-500, -500}, {-400, -500}, {-450, -400}};
  EXPECT_EQ(m_canvas.ClipPolyline(outside, nullptr, 3, true, nullptr), 0);
}

// A crossing takes over the value of the vertex it replaces, without interpolation between the two
// ends.
TEST_F(CanvasTest, ClipperCarriesVertexValues) {
  const plat::POINT line[3] = {{-100, 50}, {100, 50}, {100, 500}};
  const uint32_t values[3] = {7, 8, 9};
  const int n = m_canvas.ClipPolyline(line, values, 3, false, nullptr);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(m_canvas.ScratchX()[0], -2);
  EXPECT_EQ(m_canvas.ScratchValues()[0], 7u);  // the crossing at x = -2 carries its start's value
  EXPECT_EQ(m_canvas.ScratchValues()[1], 8u);
  EXPECT_EQ(m_canvas.ScratchValues()[2], 9u);  // the crossing at y = 322 carries its end's value
  EXPECT_EQ(m_canvas.ScratchY()[2], 322);
}

TEST_F(CanvasTest, FarVerticesDoNotOverflowTheClipper) {
  // A steep line whose second pass multiplies 240 by 10^8.
  const plat::POINT line[2] = {{0, -100000000}, {240, 100000000}};
  ASSERT_EQ(m_canvas.ClipPolyline(line, nullptr, 2, false, nullptr), 2);
  EXPECT_NEAR(m_canvas.ScratchX()[0], 120, 1);
  EXPECT_NEAR(m_canvas.ScratchX()[1], 120, 1);
  EXPECT_EQ(m_canvas.ScratchY()[0], -2);
  EXPECT_EQ(m_canvas.ScratchY()[1], 322);
}

TEST_F(CanvasTest, VerticesAtTheInt32LimitsClipToTheRightSegment) {
  // Differences of such ends need 33 bits.
  const struct {
    plat::POINT from, to;
    int16_t x0, y0, x1, y1;
  } cases[] = {
      {{-2000000000, 0}, {2000000000, 100}, -2, 50, 242, 50},
      {{INT32_MIN, 60}, {INT32_MAX, 60}, -2, 60, 242, 60},
      {{100, INT32_MAX}, {100, INT32_MIN}, 100, 322, 100, -2},
  };
  // In the first case the surface lies at the middle of a 4,000,000,000 wide line, so y is half of
  // 100 at both ends. The last case runs from high to low y, and the clipped ends must keep that
  // direction.
  for (const auto& c : cases) {
    const plat::POINT line[2] = {c.from, c.to};
    ASSERT_EQ(m_canvas.ClipPolyline(line, nullptr, 2, false, nullptr), 2) << c.x0;
    EXPECT_EQ(m_canvas.ScratchX()[0], c.x0);
    EXPECT_EQ(m_canvas.ScratchY()[0], c.y0);
    EXPECT_EQ(m_canvas.ScratchX()[1], c.x1);
    EXPECT_EQ(m_canvas.ScratchY()[1], c.y1);
  }
}

TEST_F(CanvasTest, ClippedQuadFitsTheScratchArrays) {
  // Each pass may add vertices: this quad comes out with 10, more than twice its 4.
  const plat::POINT quad[4] = {{-940, 1522}, {995, -1463}, {-1606, 2987}, {2263, -2864}};
  const int n = m_canvas.ClipPolyline(quad, nullptr, 4, true, nullptr);
  EXPECT_EQ(n, 10);
  EXPECT_LE(n, m_canvas.GetScratchCapacity());
}

TEST_F(CanvasTest, ZigzagNeverWritesPastTheScratchArrays) {
  // Every edge crosses both bands: each pass doubles the vertices.
  std::vector<plat::POINT> zigzag;
  // Even vertices lie near one far corner and odd ones near the opposite, so each edge runs across
  // the surface. The shift by i keeps the vertices distinct.
  for (int i = 0; i < 64; ++i) zigzag.push_back(i % 2 ? plat::POINT{5000, 5000 - i} : plat::POINT{-5000, -5000 + i});
  const int n = m_canvas.ClipPolyline(zigzag.data(), nullptr, 64, true, nullptr);
  EXPECT_GT(n, 64);
  EXPECT_LE(n, m_canvas.GetScratchCapacity());
  // Drawing the same shape must also cope with this many vertices, not just the clip call.
  EXPECT_EQ(m_canvas.Polygon(zigzag.data(), 64, false, false), 1);
}

// The third argument of Polygon allows merging: a fill is held back so that a following one can
// absorb it. Whoever reads the surface must flush first, or the last fill is absent.
TEST_F(CanvasTest, MergedRectanglesEndInOneFill) {
  m_canvas.SetBrushColor(kRed);
  m_canvas.SetPenColor(kRed);
  // Each rectangle holds the previous one: only the pending outermost is filled.
  for (int k = 0; k < 4; ++k) {
    // The squares grow by one pixel on every side, from 50..60 at k = 0 to 47..63 at k = 3, which
    // is why the corners 47 and 63 are checked below.
    const plat::POINT quad[4] = {{50 - k, 50 - k}, {60 + k, 50 - k}, {60 + k, 60 + k}, {50 - k, 60 + k}};
    EXPECT_EQ(m_canvas.Polygon(quad, 4, true, false), 1);
  }
  EXPECT_TRUE(m_canvas.HasPendingFill());
  EXPECT_EQ(PixelAt(m_canvas, 55, 55), kWhite);  // nothing drawn yet
  // The pending fill must keep the red it was given, although the brush changes before it is
  // drawn.
  m_canvas.SetBrushColor(kBlue);
  const plat::POINT beside[4] = {{100, 50}, {110, 50}, {110, 60}, {100, 60}};
  m_canvas.Polygon(beside, 4, true, false);  // the pending red one is filled first
  EXPECT_EQ(PixelAt(m_canvas, 47, 47), kRed);
  EXPECT_EQ(PixelAt(m_canvas, 63, 63), kRed);
  EXPECT_EQ(PixelAt(m_canvas, 105, 55), kWhite);
  m_canvas.FlushPendingFill();
  EXPECT_EQ(PixelAt(m_canvas, 105, 55), kBlue);
  EXPECT_FALSE(m_canvas.HasPendingFill());
}

TEST_F(CanvasTest, PolygonWithNullBrushAndAntialiasDrawsOnlyTheOutline) {
  m_canvas.SelectStockObject(5);
  m_canvas.SetPenColor(kBlue);
  const plat::POINT tri[3] = {{20, 20}, {120, 20}, {70, 120}};
  EXPECT_EQ(m_canvas.Polygon(tri, 3, false, true), 1);
  EXPECT_EQ(PixelAt(m_canvas, 70, 50), kWhite);
  // Antialiasing may blend the edge with the background, so the check asks only that the pixel is
  // no longer white.
  EXPECT_NE(PixelAt(m_canvas, 70, 20), kWhite);
}

TEST_F(CanvasTest, BlitRowRules) {
  CCanvas source(10, 4);
  source.FillRect(plat::RECT{0, 0, 10, 4}, kRed);
  m_canvas.Blit(0, 0, 10, 4, source, 0, 0, 0xCC0020);  // picture coordinates: the top lines
  EXPECT_EQ(PixelAt(m_canvas, 5, 0), kRed);
  EXPECT_EQ(PixelAt(m_canvas, 5, 4), kWhite);
  m_canvas.Blit(20, 0, 10, 4, source, 0, 0, 0xCC0021);  // rows: the bottom lines of the picture
  EXPECT_EQ(PixelAt(m_canvas, 25, 319), kRed);
  EXPECT_EQ(PixelAt(m_canvas, 25, 316), kRed);
  EXPECT_EQ(PixelAt(m_canvas, 25, 315), kWhite);
}

TEST_F(CanvasTest, RoundRectRadiusRules) {
  // Pairs drawing the same pixels: radius 1 as a plain rectangle, 40 as 16,
  // 5 on a 5-pixel-high rectangle as a plain one.
  const struct {
    plat::RECT rect;
    int radius, same;
  } cases[] = {{{10, 10, 100, 60}, 1, 0}, {{10, 10, 100, 80}, 40, 16}, {{10, 10, 100, 15}, 5, 0}};
  for (const auto& c : cases) {
    CCanvas a(120, 100), b(120, 100);
    // Both canvases get the same background, brush and pen, so a difference can come only from the
    // radius.
    for (CCanvas* k : {&a, &b}) {
      k->FillRect(plat::RECT{0, 0, 120, 100}, kWhite);
      k->SetBrushColor(kGreen);
      k->SetPenColor(kBlue);
    }
    EXPECT_EQ(a.RoundRect(c.rect, c.radius, nullptr), 1);
    b.RoundRect(c.rect, c.same, nullptr);
    EXPECT_TRUE(mvtest::SamePixels(a, b)) << c.radius;
  }
  // Left equals right here: a rectangle without width is refused with 0.
  EXPECT_EQ(m_canvas.RoundRect(plat::RECT{10, 10, 10, 50}, 4, nullptr), 0);
}

// A box one pixel wide leaves no room for a curve, so a single pixel is set at its middle height,
// (50 + 70) / 2 = 60.
TEST_F(CanvasTest, NarrowEllipseSetsOnePixel) {
  m_canvas.SetBrushColor(kRed);
  EXPECT_EQ(m_canvas.Ellipse(50, 50, 51, 70, false), 1);
  EXPECT_EQ(PixelAt(m_canvas, 50, 60), kRed);
  EXPECT_EQ(PixelAt(m_canvas, 50, 59), kWhite);
}

TEST_F(CanvasTest, GradientPartlyOffTheSurfaceStaysOnIt) {
  // Rows and columns beyond every side of the surface.
  m_canvas.FillRectGradient(plat::RECT{-50, -40, 300, 400}, kBlack, kWhite);
  const plat::COLORREF top = PixelAt(m_canvas, 10, 0), bottom = PixelAt(m_canvas, 10, 319);
  // Rows run upwards from the rectangle's first row: the first colour is at
  // picture line -80, so the upper line is still dark and the lower one light.
  EXPECT_LT(plat::GetRValue(top), 64);
  EXPECT_GT(plat::GetRValue(bottom), 192);
}

// The array is extended in place: the 4 input points, the ring, the ring's first vertex again,
// then the first input point. The result is the new count, so the ring's own vertices are n - 4 -
// 2.
TEST(OffsetPolygonTest, BandOfRingsBehindTheInput) {
  CPointArray points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const int n = OffsetPolygon(points, 4, 10);
  ASSERT_GT(n, 4 + 2);
  EXPECT_EQ(points[0], (plat::POINT{0, 0}));
  EXPECT_EQ(points[3], (plat::POINT{0, 100}));
  EXPECT_EQ(points[n - 1], (plat::POINT{0, 0}));
  EXPECT_EQ(points[4], points[n - 2]);  // the ring closes on its first vertex
  const int ring = n - 4 - 2;
  EXPECT_GE(ring, 4);
  // The ring should lie 10 outside the square, at -10 and 110, and the limits -9 and 109 leave one
  // unit for rounding.
  for (int i = 4; i < n - 1; ++i) EXPECT_TRUE(points[i].x <= -9 || points[i].x >= 109 || points[i].y <= -9 || points[i].y >= 109);
}

TEST(OffsetPolygonTest, FarVerticesAndDegeneratePolygons) {
  CPointArray line = {{0, 0}, {50, 0}, {100, 0}};
  // Points on one line enclose no area. A count equal to the input's tells the caller that no ring
  // was added.
  EXPECT_EQ(OffsetPolygon(line, 3, 5), 3);  // nothing left: the input stays as it was
  // The sides are up to 4,000,000,000 long, more than a signed 32-bit difference can hold, yet a
  // ring must still be added.
  CPointArray far = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
  EXPECT_GT(OffsetPolygon(far, 3, -100), 3);
}

// Each golden test expects an empty text from CompareGolden, so whatever text it returns instead
// fails the test and is printed.
TEST(CanvasGolden, Lines) {
  CCanvas c(96, 64);
  c.FillRect(plat::RECT{0, 0, 96, 64}, kWhite);
  c.SetPenColor(kBlack);
  c.MoveTo(4, 4);
  c.LineTo(90, 20);
  c.SetPenColor(kRed);
  c.SetPenWidth(3);
  c.MoveTo(4, 30);
  c.LineTo(60, 58, false, true);
  c.SetPenColor(kBlue);
  c.SetPenWidth(6);
  c.MoveTo(70, 30);
  c.LineTo(90, 30, false, true);
  c.SetPenWidth(1);
  c.SetPenColor(0x00008000);
  // The repeated point gives a segment of no length in mid-line, and the last point lies beyond
  // the 96 pixel width, so both must leave the rest of the line intact.
  const plat::POINT zig[5] = {{10, 60}, {30, 40}, {30, 40}, {50, 60}, {200, 10}};
  c.Polyline(zig, 5, false, true, false);
  EXPECT_EQ(mvtest::CompareGolden(c, "lines"), "");
}

TEST(CanvasGolden, PolygonsAndClippedShapes) {
  CCanvas c(96, 64);
  c.FillRect(plat::RECT{0, 0, 96, 64}, kWhite);
  c.SetBrushColor(kGreen);
  c.SetPenColor(kBlack);
  const plat::POINT star[5] = {{20, 2}, {30, 40}, {2, 16}, {38, 16}, {10, 40}};
  c.Polygon(star, 5, false, false);
  // Drawn after the star because blending needs the star's pixels underneath; a change of order
  // changes the picture.
  c.SetBrushColor(0x80000000 | kBlue);  // half transparent over the star
  const plat::POINT over[4] = {{15, 10}, {60, 10}, {60, 30}, {15, 30}};
  c.Polygon(over, 4, false, false);
  c.SetBrushColor(kRed);
  const plat::POINT off[3] = {{70, -500}, {500, 40}, {60, 60}};  // mostly off the surface
  c.Polygon(off, 3, false, true);
  c.SetBrushColor(0x00C0C0C0);
  // The rectangle runs past the clip on the right and below, so its rounded corners there are cut
  // off at x = 40 and y = 60.
  const plat::RECT clip{4, 44, 40, 60};
  c.RoundRect(plat::RECT{10, 46, 60, 70}, 6, &clip);
  c.SetBrushColor(0x0000FFFF);
  c.Ellipse(44, 40, 70, 60, true);
  c.Circle(82, 10, 6, false);
  EXPECT_EQ(mvtest::CompareGolden(c, "polygons"), "");
}

TEST(CanvasGolden, MergedFills) {
  CCanvas c(64, 48);
  c.FillRect(plat::RECT{0, 0, 64, 48}, kWhite);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // Neighbours in a row or column differ in colour, so a cell must not be merged into the one
      // before it. The cells are 8 wide at steps of 10, which leaves gaps that a wrong merge would
      // fill.
      c.SetBrushColor((x + y) % 3 == 0 ? kRed : (x + y) % 3 == 1 ? kGreen : kBlue);
      const plat::POINT cell[4] = {{4 + x * 10, 4 + y * 10}, {12 + x * 10, 4 + y * 10}, {12 + x * 10, 12 + y * 10},
                                   {4 + x * 10, 12 + y * 10}};
      c.Polygon(cell, 4, true, false);
    }
  // The last cell has no successor to push it out, so without this call it could still be pending
  // when the picture is compared.
  c.FlushPendingFill();
  EXPECT_EQ(mvtest::CompareGolden(c, "merged"), "");
}

}  // namespace
