/*
 * Narrows a range [t0, t1] of fractions along the segment, one box edge at a time, then moves both
 * endpoints to what remains. A rejected segment keeps its endpoints.
 */
#include "core/geo/ClipSegment.h"

#include <algorithm>

bool ClipSegmentToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
                      double bottom) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // Negative p means the segment comes in across this edge, positive that it goes out.
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  const double ox = x0, oy = y0;
  x0 = ox + t0 * dx;
  y0 = oy + t0 * dy;
  x1 = ox + t1 * dx;
  y1 = oy + t1 * dy;
  return true;
}
