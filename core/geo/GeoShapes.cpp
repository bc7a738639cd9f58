/*
 * Compares and builds geographic rectangles, finds where a segment crosses a polygon outline, and
 * handles screen vectors and degree-minute values. The rectangle tests are plain comparisons that
 * expect west <= east and south <= north. The polygon code instead unwraps longitudes, first along
 * the outline and then for the segment beside it, before it does any plane geometry.
 */
#include "core/geo/GeoShapes.h"

#include <algorithm>
#include <cmath>

#include "core/geo/Geodesy.h"

GeoRect MakeGeoRect(double west, double north, double east, double south) { return {west, north, east, south}; }

bool GeoRectsOverlap(const GeoRect& a, const GeoRect& b) {
  return a.east >= b.west && a.west <= b.east && a.south <= b.north && a.north >= b.south;
}

bool GeoRectContains(const GeoRect& a, const GeoRect& b) {
  return a.west <= b.west && a.east >= b.east && a.north >= b.north && a.south <= b.south;
}

bool GeoRectContainsPoint(const GeoRect& rect, double x, double y) {
  return rect.west < x && x < rect.east && rect.south < y && y < rect.north;
}

void ScreenRectToGeoRect(const plat::RECT& screen, IScreenToGeo& projection, GeoRect& out) {
  const double xs[2] = {static_cast<double>(screen.left), static_cast<double>(screen.right)};
  const double ys[2] = {static_cast<double>(screen.top), static_cast<double>(screen.bottom)};
  // The first corner seeds all four sides; starting from zeros would wrongly stretch the rectangle
  // to include position 0, 0.
  bool first = true;
  for (double x : xs) {
    for (double y : ys) {
      double lon = 0, lat = 0;
      projection.ScreenToGeo(x, y, lon, lat);
      if (first) {
        out = {lon, lat, lon, lat};
        first = false;
      }
      out.west = std::min(out.west, lon);
      out.east = std::max(out.east, lon);
      out.north = std::max(out.north, lat);
      out.south = std::min(out.south, lat);
    }
  }
}

namespace {

// A longitude moved into (-pi, pi] around the reference.
double Unwrap(double lon, double reference) {
  // For lon -3.1 and reference 3.1 the difference -6.2 folds to 0.083, giving 3.183: just past the
  // reference instead of a world away.
  double d = std::remainder(lon - reference, geo::kTwoPi);
  return reference + d;
}

struct Vec {
  double x, y;
};
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// Crossing-number step: toggles when the edge straddles the horizontal line
// through the point to the right of it.
bool EdgeToggles(const Vec& p, const Vec& q, double x, double y) {
  // Counting y equal to the line as below gives a vertex on it to one side only, so two edges
  // meeting there are not both counted as the line passes through. It also rules out level edges,
  // whose q.y - p.y would be zero in the division.
  if ((p.y <= y) == (q.y <= y)) return false;
  const double edgeX = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
  return edgeX > x;
}

// The middle of the outline's longitudes, each taken continuously from the
// one before, so an outline across the date line keeps its shape.
double OutlineMiddle(const GeoVertex* vertices, int32_t count) {
  double x = vertices[0].x, west = x, east = x;
  for (int32_t j = 1; j < count; ++j) {
    x = Unwrap(vertices[j].x, x);
    west = std::min(west, x);
    east = std::max(east, x);
  }
  return (west + east) / 2;
}

}  // namespace

int32_t IntersectSegmentPolygon(const GeoVertex* vertices, int32_t count, double x1, double y1, double x2, double y2,
                                double* fractions, int32_t capacity) {
  if (!vertices || !fractions || count < 2 || capacity <= 0) return 0;
  // The scale multiplies den, t and u alike, so it cancels out of t / den while it stays positive.
  const double k = CosMeanLatitude(y1, y1);
  const double middle = OutlineMiddle(vertices, count);
  x1 = Unwrap(x1, middle);
  x2 = Unwrap(x2, x1);
  const Vec d{(x2 - x1) * k, y2 - y1};
  bool startInside = false, endInside = false;
  int32_t n = 0;
  Vec prev{Unwrap(vertices[0].x, middle), vertices[0].y};
  for (int32_t j = 1; j < count && n < capacity; ++j) {
    const Vec cur{Unwrap(vertices[j].x, prev.x), vertices[j].y};
    if (EdgeToggles(prev, cur, x1, y1)) startInside = !startInside;
    if (EdgeToggles(prev, cur, x2, y2)) endInside = !endInside;
    Vec e{(prev.x - cur.x) * k, prev.y - cur.y};
    Vec q{(prev.x - x1) * k, prev.y - y1};
    double den = Cross(d, e);
    // Turning the edge round makes den positive, so t and u can be compared with it without a
    // division. For a segment (0,0)-(2,0) and an edge (1,-1)-(1,1) den is -4; turned, den is 4 and
    // t is 2, a crossing at 0.5. A parallel edge has den 0 and can never pass the test below.
    if (den < 0) {
      e = {-e.x, -e.y};
      den = -den;
      q = {(cur.x - x1) * k, cur.y - y1};
    }
    const double t = Cross(q, e);
    const double u = Cross(d, q);
    if (t > 0 && t < den && u > 0 && u < den) fractions[n++] = t / den;
    prev = cur;
  }
  // The loop leaves edges out only when fractions is full, and then neither flag is used, so an
  // unfinished inside count has no effect.
  if (startInside && n < capacity) {
    // Source and target overlap by all but one place, so the copy has to run from the back.
    std::copy_backward(fractions, fractions + n, fractions + n + 1);
    fractions[0] = 0.0;
    ++n;
  }
  if (endInside && n < capacity) fractions[n++] = 1.0;
  return n;
}

void ScreenOffset(const plat::POINT& origin, const plat::POINT& point, double& dx, double& dy) {
  dx = static_cast<double>(point.x - origin.x);
  dy = static_cast<double>(origin.y - point.y);
}

double VectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double VectorBearing(double dx, double dy) {
  // With dx as the first argument the angle runs clockwise from up: (1, 0) gives pi/2, and (-1, 0)
  // gives -pi/2, which becomes 3 pi/2.
  const double a = std::atan2(dx, dy);
  return a < 0 ? a + geo::kTwoPi : a;
}

double DegMinToRadians(double value) {
  const double degrees = std::floor(value);
  // Dividing the fraction by 0.6 turns minutes / 100 into degrees: 0.07038 / 0.6 = 0.1173, that is
  // 7.038 / 60. The value must not be negative, since floor would take -48.07 to -49.
  return (degrees + (value - degrees) / 0.6) * geo::kDegToRad;
}
