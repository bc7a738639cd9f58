#include "render/datalayer/WindBarb.h"

#include <algorithm>
#include <cmath>

#include "render/canvas/Canvas.h"

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

struct Frame {
  double x, y, a;
  // The point at distance d from the station along the shaft towards the tail,
  // moved by length at the angle a + turn (radians); y grows upwards.
  plat::POINT At(double d, double length = 0, double turn = 0) const {
    const double px = x + d * std::cos(a) + length * std::cos(a + turn);
    const double py = y + d * std::sin(a) + length * std::sin(a + turn);
    return plat::POINT{Round(px), Round(py)};
  }
};

}  // namespace

BarbLayout LayOutWindBarb(double speed) {
  BarbLayout layout;
  const double v = speed - 5;
  if (v < 1) {
    layout.calm = true;
    return layout;
  }
  layout.value = std::min(145, 5 * static_cast<int>(v / 5) + 5);
  layout.pennants = layout.value / 50;
  int rest = layout.value % 50, slot = 2 * layout.pennants;
  for (; rest >= 10; rest -= 10) layout.barbs.push_back({slot++, true});
  if (rest == 5) layout.barbs.push_back({layout.value == 5 ? 1 : slot, false});
  return layout;
}

void DrawWindBarb(CCanvas& canvas, int x, int y, uint32_t colour, double speed, double direction) {
  if (speed < 0 || !std::isfinite(direction)) return;
  const BarbLayout layout = LayOutWindBarb(speed);
  canvas.SetPenColor(colour);
  canvas.SetBrushColor(colour);
  // The canvas takes picture lines (y down): positions are worked out y up and flipped.
  const int maxY = canvas.GetMaxY();
  auto line = [&](plat::POINT a, plat::POINT b) {
    canvas.MoveTo(a.x, maxY - a.y);
    canvas.LineTo(b.x, maxY - b.y);
  };
  const double a = (static_cast<long long>(direction) % 360) * M_PI / 180.0;
  const int row = maxY - y;
  if (layout.calm) {
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(0xFF000000u);  // no fill
    canvas.Circle(x - 1, maxY - (row - 1), 5, false);
    return;
  }
  const Frame f{double(x), double(row), a};
  canvas.SetPenWidth(2);
  line(f.At(-10), f.At(15));
  canvas.SetPenWidth(1);
  for (int k = 0; k < layout.pennants; ++k) {
    plat::POINT p[3] = {f.At(10 - 8 * k), f.At(10 - 8 * k, 10, -M_PI / 2), f.At(10 - 8 * k - 8)};
    for (plat::POINT& q : p) q.y = maxY - q.y;
    canvas.Polygon(p, 3, false, false);
  }
  const double barbTurn = -105.0 * M_PI / 180.0;
  for (const BarbLayout::Barb& b : layout.barbs)
    line(f.At(10 - 4 * b.slot), f.At(10 - 4 * b.slot, b.full ? 10 : 5, barbTurn));
}
