/*
 * Reduces each request for an arrow to two screen points and strokes them twice, wide in white and
 * then narrow in black, so the arrow stays visible on any background. The variants differ only in
 * how they find the length. Short arrows can round to a single point, which becomes the calm mark.
 */
#include "render/wind/WindArrows.h"

#include <cmath>
#include <utility>
#include <numbers>

#include "flight/wind/WindArrow.h"
#include "render/canvas/Canvas.h"

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kHeadAngle = kPi / 6;  // each stroke of the head, from the reversed line
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kHollowBrush = 5;

int RoundAway(double v) { return static_cast<int>(std::lround(v)); }

// The head strokes run back from the end point, 30 degrees to either side of the line. Their
// length grows with the pen: 7 pixels at width 2, 13 for its halo at width 4.
void Stroke(CCanvas& canvas, plat::POINT start, plat::POINT end, int width) {
  canvas.SetPenWidth(width);
  canvas.MoveTo(start.x, start.y);
  canvas.LineTo(end.x, end.y, false, true);
  const double back = std::atan2(static_cast<double>(start.y - end.y), static_cast<double>(start.x - end.x));
  const double length = 3.0 * width + 1;
  for (double side : {-kHeadAngle, kHeadAngle}) {
    canvas.MoveTo(end.x, end.y);
    canvas.LineTo(end.x + RoundAway(length * std::cos(back + side)), end.y + RoundAway(length * std::sin(back + side)),
                  false, true);
  }
}

// The hollow brush keeps the map visible inside the ellipse; the caller's brush colour is put back
// afterwards.
void Calm(CCanvas& canvas, plat::POINT at, int width) {
  const uint32_t brush = canvas.GetBrushColor();
  canvas.SelectStockObject(kHollowBrush);
  canvas.SetPenWidth(width);
  canvas.Ellipse(at.x - 6, at.y - 3, at.x + 6, at.y + 3, false);
  canvas.SetBrushColor(brush);
}

// Half the arrow's length around the centre of rect, for the wind from direction.
void ArrowAround(CCanvas& canvas, const plat::RECT& rect, double direction, double half, int penWidth) {
  // Turns a compass direction (clockwise from north) into whole degrees counter-clockwise from
  // east: 269.5 gives 180, so the start lies left of the centre and the arrow points right. The
  // double remainder keeps the result in 0 to 359 for negative values too.
  const int degrees = ((static_cast<int>(450.0 - direction * 180.0 / kPi) % 360) + 360) % 360;
  const double phi = degrees * kPi / 180.0;
  const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  // The sine is subtracted because screen y grows downwards.
  const plat::POINT start{RoundAway(cx + std::cos(phi) * half), RoundAway(cy - std::sin(phi) * half)};
  const plat::POINT end{RoundAway(cx - std::cos(phi) * half), RoundAway(cy + std::sin(phi) * half)};
  wind::DrawWindArrow(canvas, start, end, true, penWidth);
}
}  // namespace

namespace wind {
void DrawWindArrow(CCanvas& canvas, plat::POINT start, plat::POINT end, bool markCalm, int penWidth) {
  const uint32_t pen = canvas.GetPenColor();
  const bool calm = start.x == end.x && start.y == end.y;
  // White goes first: two pixels wider, it leaves a one-pixel rim on each side of the black.
  for (const auto& [colour, width] : {std::pair{kWhite, penWidth + 2}, std::pair{kBlack, penWidth}}) {
    canvas.SetPenColor(colour);
    if (!calm)
      Stroke(canvas, start, end, width);
    else if (markCalm)
      Calm(canvas, start, colour == kWhite ? 3 : 1);
  }
  canvas.SetPenColor(pen);
  canvas.SetPenWidth(1);
}

void DrawWindArrowScaled(CCanvas& canvas, const plat::RECT& rect, double direction, double percent, int penWidth) {
  // Dividing by 200 takes the percentage and the half in one step: 100 percent of a width of 30
  // gives 15 on each side of the centre.
  ArrowAround(canvas, rect, direction, percent * (rect.right - rect.left) / 200.0, penWidth);
}

void DrawWindArrowForSpeed(CCanvas& canvas, const plat::RECT& rect, double direction, double speed) {
  ArrowAround(canvas, rect, direction, WindArrowLength(speed, rect.right - rect.left) / 2.0, 3);
}
}  // namespace wind
