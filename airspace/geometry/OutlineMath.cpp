/*
 * Does flat geometry on a ring of points, taking the last point as the one before the first so
 * that the ring closes itself. The segment routine finds edge crossings, sorts them, and uses the
 * containment test at both ends so that the fractions pair up. No longitude is wrapped here, so
 * callers must pass unrolled outlines and positions aligned with them.
 */
#include "airspace/geometry/OutlineMath.h"

#include <algorithm>

double TwiceRingArea(const CGeoPoint* points, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const CGeoPoint& p = points[i == 0 ? count - 1 : i - 1];
    const CGeoPoint& c = points[i];
    // The sign follows the ring's direction: a unit square gives 2 counter-clockwise and -2
    // clockwise.
    sum += (c.y - p.y) * (p.x + c.x);
  }
  return sum;
}

bool RingContains(const CGeoPoint* points, int count, double x, double y) {
  bool inside = false;
  for (int i = 0; i < count; ++i) {
    const CGeoPoint& a = points[i == 0 ? count - 1 : i - 1];
    const CGeoPoint& b = points[i];
    if ((b.y <= y && y < a.y) || (a.y <= y && y < b.y)) {
      const double xs = a.x + (y - a.y) * (a.x - b.x) / (a.y - b.y);
      if (x < xs) inside = !inside;
    }
  }
  return inside;
}

int IntersectSegmentPolygon(const CGeoPoint* points, int count, const CGeoPoint& start,
                            const CGeoPoint& end, double* fractions, int maximum) {
  if (count < 2 || maximum <= 0) return 0;
  constexpr int kMaxCrossings = 64;
  double found[kMaxCrossings];
  int n = 0;
  const double rx = end.x - start.x;
  const double ry = end.y - start.y;
  for (int i = 0; i < count && n < kMaxCrossings; ++i) {
    const CGeoPoint& a = points[i == 0 ? count - 1 : i - 1];
    const CGeoPoint& b = points[i];
    const double sx = b.x - a.x;
    const double sy = b.y - a.y;
    const double denom = rx * sy - ry * sx;
    // Zero means the edge is parallel to the segment or one of them has no length, so there is no
    // single crossing to divide out.
    if (denom == 0.0) continue;
    const double qx = a.x - start.x;
    const double qy = a.y - start.y;
    const double t = (qx * sy - qy * sx) / denom;  // along the segment
    const double u = (qx * ry - qy * rx) / denom;  // along the edge
    // Half-open on the edge so a crossing through a vertex counts once.
    if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u < 1.0) found[n++] = t;
  }
  std::sort(found, found + n);
  int out = 0;
  if (RingContains(points, count, start.x, start.y) && out < maximum) fractions[out++] = 0.0;
  for (int i = 0; i < n && out < maximum; ++i) {
    // Crossings exactly at 0 or 1 are dropped because the containment tests decide the ends.
    // Entering at 0.3 and ending inside gives 0.3 and 1.0.
    if (found[i] > 0.0 && found[i] < 1.0) fractions[out++] = found[i];
  }
  if (RingContains(points, count, end.x, end.y) && out < maximum) fractions[out++] = 1.0;
  return out;
}
