// Outline, box, distances and the horizontal and vertical relation tests of an item.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "airspace/geometry/OutlineMath.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/text/AirspaceText.h"
#include "core/geo/Geodesy.h"

using namespace airspace;

namespace {

constexpr double kAirspaceGeometryPi = geo::kPi;
constexpr double kAirspaceGeometryTwoPi = geo::kTwoPi;

// The longitude turn of closing the ring from its last point back to the first.
double ClosingTurn(double firstX, double lastX) {
  double d = firstX - lastX;
  while (d > kAirspaceGeometryPi) d -= kAirspaceGeometryTwoPi;
  while (d < -kAirspaceGeometryPi) d += kAirspaceGeometryTwoPi;
  // About 0 for an ordinary ring and plus or minus a full turn for one around a pole. In degrees,
  // first 0 and last 350 give d = 10, so the result is 350 + 10 - 0 = 360.
  return lastX + d - firstX;
}

// Scratch outline of the calling thread, reused from item to item.
std::vector<CGeoPoint>& Scratch() {
  // There is one buffer per thread, and SetPoints and GetProfileSpans both overwrite it, so its
  // content must be finished with before another user is called.
  thread_local std::vector<CGeoPoint> points;
  return points;
}

}  // namespace

// Unrolls the longitudes of p in place, then derives the box, the pole side and the equivalent
// radius from them. Callers must go on with the changed p, since the box matches only the unrolled
// values. An empty outline gives the default shape.
CAirspaceItem::COutlineShape CAirspaceItem::MeasureOutline(std::vector<CGeoPoint>& p) {
  COutlineShape shape;
  CGeoBox& box = shape.box;
  const int count = static_cast<int>(p.size());
  if (count == 0) return shape;
  // Each point is moved by full turns to within half a turn of the one before it. A step from 179
  // to -179 degrees becomes 179 to 181, so the box is 2 degrees wide instead of 358, and its east
  // side may exceed 180.
  for (int i = 1; i < count; ++i) {
    while (p[i].x - p[i - 1].x > kAirspaceGeometryPi) p[i].x -= kAirspaceGeometryTwoPi;
    while (p[i].x - p[i - 1].x < -kAirspaceGeometryPi) p[i].x += kAirspaceGeometryTwoPi;
  }
  box = {p[0].x, p[0].y, p[0].x, p[0].y};
  for (const CGeoPoint& q : p) {
    box.west = std::min(box.west, q.x);
    box.east = std::max(box.east, q.x);
    box.south = std::min(box.south, q.y);
    box.north = std::max(box.north, q.y);
  }
  const double turn = count > 2 ? ClosingTurn(p[0].x, p[count - 1].x) : 0.0;
  double twiceArea = 0.0;
  // The turn is near either zero or a full circle, so half a circle separates the cases despite
  // rounding.
  if (std::fabs(turn) > kAirspaceGeometryPi) {
    // Once around a pole: closed over that pole, along its latitude back to the start.
    double sumY = 0.0;
    for (const CGeoPoint& q : p) sumY += q.y;
    // The side comes from the sum of the latitudes; a sum of exactly zero counts as north.
    shape.poleWrap = sumY >= 0.0 ? 1 : -1;
    shape.lonOrigin = std::min(p[0].x, p[0].x + turn);
    const double pole = shape.poleWrap > 0 ? kAirspaceGeometryPi / 2 : -kAirspaceGeometryPi / 2;
    // Copied by value because push_back may move the points.
    const CGeoPoint first = p[0];
    p.push_back({first.x + turn, first.y});
    p.push_back({first.x + turn, pole});
    p.push_back({first.x, pole});
    twiceArea = TwiceRingArea(p.data(), static_cast<int>(p.size()));
    // The three closing points serve only the area; the stored outline keeps its own count, and
    // CClosedRing and CrossesPoleClosure supply the closure later.
    p.resize(static_cast<size_t>(count));
    if (shape.poleWrap > 0) box.north = kAirspaceGeometryPi / 2;
    else box.south = -kAirspaceGeometryPi / 2;
    box.west = shape.lonOrigin;
    box.east = shape.lonOrigin + kAirspaceGeometryTwoPi;
  } else {
    twiceArea = TwiceRingArea(p.data(), count);
  }
  const double meanY = (box.north + box.south) / 2;
  // Radius of the circle with the same area, the cosine shrinking longitude to true width. The
  // absolute value makes the ring's direction irrelevant. A square of 0.02 radians at the equator
  // has twice-area 0.0008, giving about 0.0113 earth radii.
  shape.equivalentRadius = std::sqrt(std::fabs(twiceArea) * std::cos(meanY) * kEarthRadiusSquared / 2 / kAirspaceGeometryPi);
  return shape;
}

CAirspaceItem::COutlineShape CAirspaceItem::StoreOutline(std::vector<CGeoPoint>& p, CPointStore* store) {
  const COutlineShape shape = MeasureOutline(p);
  const int count = static_cast<int>(p.size());
  // Points are stored as float offsets from the box's south-west corner; small offsets lose less
  // precision than full coordinates would.
  pointOrigin = {shape.box.west, shape.box.south};
  poleWrap = shape.poleWrap;
  // AlignLongitude reads lonOrigin only for a pole ring, so it is left alone otherwise.
  if (shape.poleWrap) lonOrigin = shape.lonOrigin;
  if (AllocatePoints(count, store)) {
    for (int i = 0; i < count; ++i)
      points[i] = {static_cast<float>(p[i].x - pointOrigin.x), static_cast<float>(p[i].y - pointOrigin.y)};
    if (pointCount != count) pointCount = count;
  }
  return shape;
}

void CAirspaceItem::SetPoints(const CGeoPoint* source, int count, CPointStore* store) {
  // An outline already published is not replaced, and null or empty input changes nothing.
  if (geometryReady.load(std::memory_order_acquire) || count <= 0 || !source) return;
  std::vector<CGeoPoint>& scratch = Scratch();
  scratch.assign(source, source + count);
  const COutlineShape size = StoreOutline(scratch, store);
  box = size.box;
  equivalentRadius = size.equivalentRadius;
  // Must stay last: the release store makes the box, radius and points visible to a thread that
  // sees the flag with an acquire load. Without points the flag stays unset.
  if (points) geometryReady.store(1, std::memory_order_release);
}

double CAirspaceItem::AlignLongitude(double lon) const {
  // A longitude already in range is kept as it is: no rounding for the common case.
  const double from = poleWrap ? lonOrigin : (box.west + box.east) / 2 - kAirspaceGeometryPi;
  if (lon >= from && lon < from + kAirspaceGeometryTwoPi) return lon;
  // Moves the longitude by full turns into the window the outline is stored in. For a box from 179
  // to 183 degrees the window starts at 1, so -178 becomes 182.
  return from + WrapModulo(lon - from, kAirspaceGeometryTwoPi);
}

// Measures in metres to the middle of the box, not to the outline's centre of area. It does not
// prepare the geometry itself, so the box must already be set.
double CAirspaceItem::GetCentreDistance(double lon, double lat) const {
  const double cx = (box.west + box.east) / 2;
  const double cy = (box.north + box.south) / 2;
  return FlatDistance(lon, lat, cx, cy, false, CosMeanLatitude(lat, cy)) * kEarthRadius;
}

namespace {

// The ring's vertex i, the first point again (shifted by the closing turn) at i == count.
struct CClosedRing {
  const CAirspaceItem& item;
  CGeoPoint first;
  // Zero unless the ring goes around a pole, where the closing vertex lies a full turn from the
  // first. The constructor reads vertex 0, so the item needs at least one point.
  double turn;
  explicit CClosedRing(const CAirspaceItem& it)
      : item(it), first(it.Point(0)), turn(it.poleWrap ? ClosingTurn(first.x, it.Point(it.pointCount - 1).x) : 0.0) {}
  CGeoPoint At(int i) const { return i < item.pointCount ? item.Point(i) : CGeoPoint{first.x + turn, first.y}; }
};

// The extra crossing of a ring closed over the pole (see PrepareOutline).
bool CrossesPoleClosure(int poleWrap, double firstY, double y) {
  if (poleWrap > 0) return firstY <= y;  // the pole itself included
  if (poleWrap < 0) return y < firstY;
  return false;
}

}  // namespace

bool CAirspaceItem::Contains(double lon, double lat) {
  if (!EnsureGeometry()) return false;
  const double x = AlignLongitude(lon);
  const CClosedRing ring(*this);
  // The closure over a pole has a vertical edge at the east end of the longitude window, to the
  // right of an aligned position. It is crossed when the latitude lies between the first point and
  // the pole, so the test starts with that crossing counted.
  bool inside = CrossesPoleClosure(poleWrap, ring.first.y, lat);
  for (int i = 1; i <= pointCount; ++i) {
    const CGeoPoint a = ring.At(i - 1), b = ring.At(i);
    // Half-open in latitude: a vertex shared by two edges is not counted twice, and a level edge
    // is skipped, which also keeps the division below from being by zero.
    if ((b.y <= lat && lat < a.y) || (a.y <= lat && lat < b.y)) {
      if (x < a.x + (lat - a.y) * (a.x - b.x) / (a.y - b.y)) inside = !inside;
    }
  }
  return inside;
}

int CAirspaceItem::GetHorizontalRelation(double lon, double lat, double trackDx, double trackDy,
                                         double& distance, CGeoPoint& nearest) {
  // The 0 returned here equals the result for outside with no crossing, and distance and nearest
  // are left unset.
  if (!EnsureGeometry()) return 0;
  const CGeoPoint P{AlignLongitude(lon), lat};
  const double c = std::cos(P.y);
  const double c2 = c * c;
  const bool track = trackDx != 0.0 || trackDy != 0.0;
  const CClosedRing ring(*this);
  double best = 2147483647.0;
  bool inside = CrossesPoleClosure(poleWrap, ring.first.y, P.y);
  bool crossing = false;
  // A single point is its own nearest boundary point.
  const int edges = pointCount > 1 ? pointCount : 0;
  for (int i = 1; i <= edges; ++i) {
    const CGeoPoint a = ring.At(i - 1), b = ring.At(i);
    if ((b.y <= P.y && P.y < a.y) || (a.y <= P.y && P.y < b.y)) {
      if (P.x < a.x + (P.y - a.y) * (a.x - b.x) / (a.y - b.y)) inside = !inside;
    }
    CGeoPoint d{a.x - b.x, a.y - b.y};
    // Projects the position on the edge, with longitude scaled by the cosine; t / L is the
    // fraction from a to b. With c = 1, a (0,0), b (10,0) and position (3,4), t = 30 and L = 100,
    // so n is (3,0). An edge of zero length gives t = 0 and keeps a, avoiding a division by zero.
    const double t = (a.x - P.x) * d.x * c2 + (a.y - P.y) * d.y;
    CGeoPoint n = a;
    if (t > 0) {
      const double L = d.x * d.x * c2 + d.y * d.y;
      n = L <= t ? b : CGeoPoint{a.x - t / L * d.x, a.y - t / L * d.y};
    }
    const double dist = FlatDistance(P.x, P.y, n.x, n.y, false, c);
    if (dist < best) {
      best = dist;
      nearest = n;
    }
    if (track && !crossing) {
      // Solves for the meeting point without dividing: u / cross is the fraction along the track,
      // v / cross the fraction along the edge. Track (4,0) from the origin and an edge from (2,1)
      // to (2,-1) give cross 8, u 4 and v 4, so both are met halfway. A parallel edge has cross 0
      // and fails the range test.
      double cross = d.y * trackDx - d.x * trackDy;
      CGeoPoint q{a.x - P.x, a.y - P.y};
      // Swapping the edge's ends makes cross positive, so the range tests below hold for either
      // direction.
      if (cross < 0) {
        d = {-d.x, -d.y};
        cross = -cross;
        q = {b.x - P.x, b.y - P.y};
      }
      const double u = q.x * d.y - q.y * d.x;
      if (0 < u && u < cross) {
        const double v = q.y * trackDx - q.x * trackDy;
        if (0 < v && v < cross) crossing = true;
      }
    }
  }
  distance = best * kEarthRadius;
  // Negative means inside. The returned bits are 1 for inside and 2 for a track that crosses the
  // outline within its own length.
  if (inside) distance = -distance;
  return (inside ? 1 : 0) | (crossing ? 2 : 0);
}

int CAirspaceItem::GetProfileSpans(double lon1, double lat1, double lon2, double lat2, CProfileSpan* spans,
                                   int capacity) {
  if (!spans || !EnsureGeometry()) return 0;
  double fractions[10];
  const CGeoPoint start{AlignLongitude(lon1), lat1};
  // The end is placed within half a turn of the aligned start, so the segment takes the short way
  // round, even over the date line.
  const CGeoPoint end{start.x + WrapModulo(lon2 - lon1 + kAirspaceGeometryPi, kAirspaceGeometryTwoPi) - kAirspaceGeometryPi, lat2};
  std::vector<CGeoPoint>& outline = Scratch();
  outline.resize(static_cast<size_t>(pointCount));
  for (int i = 0; i < pointCount; ++i) outline[static_cast<size_t>(i)] = Point(i);
  const int n = IntersectSegmentPolygon(outline.data(), pointCount, start, end, fractions, 10);
  // Fractions are used in pairs, entry then exit, so an odd count cannot be turned into spans. A
  // start inside that leaves at 0.4 gives 0.0 and 0.4, one span.
  if (n % 2) return 0;
  const double qnh = AirspaceSettings().GetQnhCorrection();
  auto limit = [qnh](int ref, float value, bool upperLimit) -> float {
    switch (ref) {
      // The span limits are not all plain altitudes: a limit above ground of 500 comes out as
      // 100501, and readers must allow for that offset.
      case kRefAgl: return value + 100001.0f;
      case kRefMsl: return value;
      case kRefStd: return IsDefined(qnh) ? static_cast<float>(value + qnh) : -16384.0f;
      case kRefUnlimited: return upperLimit ? 50000.0f : -16384.0f;
      default: return -16384.0f;
    }
  };
  int written = 0;
  for (int i = 0; i + 1 < n && written < capacity; i += 2) {
    spans[written++] = {GetCategory(), limit(upperRef, upper, true), limit(lowerRef, lower, false),
                        static_cast<float>(std::min(fractions[i], fractions[i + 1])),
                        static_cast<float>(std::max(fractions[i], fractions[i + 1]))};
  }
  return written;
}

// Returns a negative distance below the lower limit, a positive one above the upper limit, 0
// between them, and kNoValue when it cannot be told. With limits of 1000 and 2000 over sea level,
// 900 gives -100 and 2300 gives 300.
double CAirspaceItem::GetVerticalDistance(const CAirspaceFixHeights& fix, std::wstring* text) {
  if (text) text->clear();
  double value;
  switch (lowerRef) {
    case kRefAgl:
      // This changes the item itself: a lower limit under 10 above ground becomes ground level. A
      // higher one yields no distance.
      if (lower < 10.0f) lower = 0.0f;
      if (lower > 0.0f) return kNoValue;
      value = fix.heightAboveGround;
      break;
    case kRefMsl: value = fix.displayAltitude; break;
    case kRefStd: value = fix.altitude; break;
    default: return kNoValue;
  }
  if (!IsDefined(value)) return kNoValue;
  // Set before the upper limit is looked at, so the text names the lower limit even when the
  // result is 0 or the upper limit makes it kNoValue.
  if (text) *text = FormatLimitText(lowerRef, lower);
  if (value <= lower) return value - lower;
  switch (upperRef) {
    case kRefMsl: value = fix.displayAltitude; break;
    case kRefStd: value = fix.altitude; break;
    // Above the lower limit, an upper limit given above ground or unlimited yields no distance,
    // which GetVerticalRelation reports as 1.
    default: return kNoValue;
  }
  if (!IsDefined(value)) return kNoValue;
  if (value > upper) {
    if (text) *text = FormatLimitText(upperRef, upper);
    return value - upper;
  }
  return 0.0;
}

int CAirspaceItem::GetVerticalRelation(const CAirspaceFixHeights& fix, const CAirspaceFixHeights* other,
                                       double& distance) {
  distance = GetVerticalDistance(fix, nullptr);
  // 1 stands for between the limits and also for an unknown distance; 4 is below and 8 above.
  int result = 1;
  if (distance != kNoValue && distance != 0.0) result = distance < 0 ? 4 : 8;
  // Adds 2 when the other fix lies across or at the limit: -100 here and 50 there have a negative
  // product, so 4 becomes 6.
  if (other && result != 1 && distance * GetVerticalDistance(*other, nullptr) <= 0) result |= 2;
  return result;
}
