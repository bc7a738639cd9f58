#include "mapscreen/view/ReachMarkers.h"

#include <algorithm>
#include <cmath>

#include "core/style/ScreenScale.h"
#include "render/canvas/Canvas.h"

namespace {

// fraction of the way back from end towards start.
plat::POINT Back(plat::POINT start, plat::POINT end, double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  return {static_cast<int32_t>(std::lround(end.x - fraction * (end.x - start.x))),
          static_cast<int32_t>(std::lround(end.y - fraction * (end.y - start.y)))};
}

void Square(CCanvas& canvas, plat::POINT at, int half, plat::COLORREF colour) {
  canvas.FillRectXY(at.x - half, at.y - half, 2 * half + 1, 2 * half + 1, colour);
}

}  // namespace

bool TaskReachPoint(double shortOfFinish, double distanceToGo, const std::vector<SReachLegEnd>& rest,
                    plat::POINT aircraft, plat::POINT* at) {
  double x = shortOfFinish, d = distanceToGo;
  if (rest.empty() || !(x > 0) || std::fabs(x - d) <= 1e-8) return false;
  size_t i = rest.size() - 1;
  while (i > 0 && x >= rest[i].leg) {
    x -= rest[i].leg;
    d -= rest[i].leg;
    --i;
  }
  // Back at the current point, d is what is left: the aircraft's way to it.
  const double length = i > 0 ? rest[i].leg : d;
  const plat::POINT start = i > 0 ? rest[i - 1].at : aircraft;
  *at = Back(start, rest[i].at, length > 0 ? x / length : 0.0);
  return true;
}

bool RangeReachPoint(double range, double distance, plat::POINT aircraft, plat::POINT target, plat::POINT* at) {
  if (!(range > 0) || !(range < distance)) return false;
  // The glide ends range metres out from the aircraft, distance − range short of the target.
  *at = Back(aircraft, target, (distance - range) / distance);
  return true;
}

void DrawReachMarker(CCanvas& canvas, plat::POINT at, bool bestGlide) {
  const int half = std::max(2, static_cast<int>(ScaledPixelsX(3)));
  if (!bestGlide) {
    Square(canvas, at, half, 0x00FF00);
    return;
  }
  Square(canvas, at, half, 0x808080);
  Square(canvas, at, std::max(1, half / 2), 0x00FFFF);
}
