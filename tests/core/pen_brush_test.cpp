/*
 * Covers the pen and brush style that drawing code selects into a canvas. A fill style number
 * stands for a transparency from 0, solid, to 255, nothing filled, and selecting packs that value
 * above the brush's RGB bytes. A fake canvas records what it is given, so the tests can compare
 * colours and widths without drawing.
 */
#include <gtest/gtest.h>

#include "core/style/CanvasStyle.h"
#include "core/style/PenBrush.h"

namespace {

// Records what a style set on the canvas.
class FakeCanvas : public ICanvasStyle {
 public:
  void SetFont(const CFontDesc* f) override { font = f; }
  int SetTextColor(plat::COLORREF c) override { return Set(textColor, c); }
  int SetPenColor(uint32_t c) override { return Set(penColor, c); }
  int SetPenWidth(int w) override { return Set(penWidth, w); }
  int SetBrushColor(uint32_t c) override { return Set(brushColor, c); }
  uint32_t GetBrushColor() const override { return brushColor; }
  const CFontDesc* font = nullptr;
  uint32_t textColor = 0, penColor = 0, brushColor = 0;
  int penWidth = 0;

 private:
  // Like the setters it serves, returns 1 if the value changed and 0 if it was already set.
  template <class T, class U>
  static int Set(T& field, U value) {
    const bool changed = field != static_cast<T>(value);
    field = static_cast<T>(value);
    return changed;
  }
};

}  // namespace

// Styles 11 to 20 drop by 25 a step from 225 to 0, while 10 is fully transparent at 255. Numbers
// outside the known styles, negative ones included, count as solid.
TEST(PenBrush, FillStylesMapToTransparencies) {
  const struct {
    int32_t style;
    int transparency;
  } cases[] = {{0, 255}, {1, 128}, {2, 0},   {3, 160},  {4, 0},   {9, 0},   {10, 255}, {11, 225},
               {12, 200}, {15, 125}, {19, 25}, {20, 0}, {21, 0}, {1000, 0}, {-1, 0}, {-10, 0}};
  CPenBrush style;
  EXPECT_EQ(style.GetFillAlpha(), 0);  // solid by default
  for (const auto& c : cases) {
    // Asked through the pointer before the style is set, so the answer must come from the argument
    // and not from the object.
    EXPECT_EQ(style.GetFillAlpha(&c.style), c.transparency) << c.style;
    style.SetFillStyle(c.style);
    EXPECT_EQ(style.GetFillAlpha(), c.transparency) << c.style;
  }
}

// Values between steps go down to the next one: 249 becomes style 11, which reads back as 225, and
// 24 becomes 20, solid. Values beyond either end are clamped.
TEST(PenBrush, SetFillAlphaPicksTheScaleStep) {
  const struct {
    int transparency;
    int32_t style;
    int back;
  } cases[] = {{255, 10, 255}, {249, 11, 225}, {130, 15, 125}, {25, 19, 25},
               {24, 20, 0},     {10, 20, 0},    {0, 20, 0},     {300, 10, 255}, {-5, 20, 0}};
  for (const auto& c : cases) {
    CPenBrush style;
    style.SetFillAlpha(c.transparency);
    EXPECT_EQ(style.GetFillStyle(), c.style) << c.transparency;
    EXPECT_EQ(style.GetFillAlpha(), c.back) << c.transparency;
  }
}

TEST(PenBrush, SelectingPutsTheTransparencyInTheTopByte) {
  CPenBrush style;
  style.SetPenColor(0x00112233);
  style.SetPenWidth(3);
  style.SetBrushColor(0x00445566);
  style.SetFillStyle(1);
  FakeCanvas canvas;
  style.SelectInto(&canvas);
  EXPECT_EQ(canvas.penColor, 0x00112233u);
  EXPECT_EQ(canvas.penWidth, 3);
  // Style 1 has transparency 128, or 0x80, which lands above 445566.
  EXPECT_EQ(canvas.brushColor, 0x80445566u);
  const int32_t none = 0;
  // The pointer overrides the style for this call only; the outline check below still sees 0x80.
  style.SelectBrush(&canvas, &none);
  EXPECT_EQ(canvas.brushColor, 0xFF445566u);

  FakeCanvas terrain;
  style.SelectBrushAndOutline(&terrain);
  EXPECT_EQ(terrain.penColor, 0x80445566u);  // the outline matches the fill
  EXPECT_EQ(terrain.penWidth, 3);

  // A null canvas must be tolerated.
  style.SelectInto(nullptr);
  style.SelectBrushAndOutline(nullptr);
}

// Width goes with the pen and fill style with the brush. The part not asked for keeps its
// defaults: fill style 2 and width 1.
TEST(PenBrush, CopyFromTakesOnlyTheAskedParts) {
  CPenBrush from;
  from.SetColor(0x0000FF, true, false);
  from.SetPenWidth(4);
  from.SetColor(0x00FF00, false, true);
  from.SetFillStyle(13);
  CPenBrush pen, brush;
  pen.CopyFrom(from, true, false);
  brush.CopyFrom(from, false, true);
  EXPECT_EQ(pen.GetPenColor(), 0x0000FFu);
  EXPECT_EQ(pen.GetPenWidth(), 4);
  EXPECT_EQ(pen.GetBrushColor(), 0u);
  EXPECT_EQ(pen.GetFillStyle(), 2);
  EXPECT_EQ(brush.GetPenWidth(), 1);
  EXPECT_EQ(brush.GetBrushColor(), 0x00FF00u);
  EXPECT_EQ(brush.GetFillStyle(), 13);
}

TEST(PenBrush, HighlightBrightensFilledStylesAndWidensOutlines) {
  CPenBrush filled;
  filled.SetPenColor(0x0010F080);
  filled.SetBrushColor(0x00000A14);
  filled.SetPenWidth(2);
  CPenBrush lit;
  AdjustStyleBrightness(lit, filled, 40);
  // 40 is 0x28, added to each colour byte separately: 0x10 gives 0x38 and 0x80 gives 0xA8, with no
  // carry between bytes.
  EXPECT_EQ(lit.GetPenColor(), 0x0038FFA8u);  // 0xF0 + 40 clamps at 0xFF
  EXPECT_EQ(lit.GetBrushColor(), 0x0028323Cu);
  EXPECT_EQ(lit.GetPenWidth(), 2);
  AdjustStyleBrightness(lit, filled, -30);
  // The largest byte is 0x14, or 20, so taking off 30 stops all three at zero.
  EXPECT_EQ(lit.GetBrushColor(), 0x00000000u);

  // With nothing filled, the highlight is a wider pen in an unchanged colour. The widths fit
  // adding half, but at least 2: 1 becomes 3, 6 becomes 9, and 200 would be 300 but stops at 255.
  for (const auto& [width, widened] : {std::pair{1, 3}, {2, 4}, {6, 9}, {200, 255}}) {
    CPenBrush outline;
    outline.SetFillStyle(0);
    outline.SetPenWidth(static_cast<uint8_t>(width));
    outline.SetPenColor(0x00101010);
    AdjustStyleBrightness(lit, outline, 40);
    EXPECT_EQ(lit.GetPenWidth(), widened) << width;
    EXPECT_EQ(lit.GetPenColor(), 0x00101010u);
    EXPECT_EQ(lit.GetFillStyle(), 0);
  }
}
