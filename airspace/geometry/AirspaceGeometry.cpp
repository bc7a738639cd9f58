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

constexpr double kPi = geo::kPi;
constexpr double kTwoPi = geo::kTwoPi;

// The longitude turn of closing the ring from its last point back to the first.
double ClosingTurn(const CGeoPoint* points, int count) {
  const double last = points[count - 1].x;
  double d = points[0].x - last;
  while (d > kPi) d -= kTwoPi;
  while (d < -kPi) d += kTwoPi;
  return last + d - points[0].x;
}

}  // namespace

void CAirspaceItem::PrepareOutline() {
  poleWrap = 0;
  if (!points || pointCount <= 0) return;
  CGeoPoint* p = points.get();
  for (int i = 1; i < pointCount; ++i) {
    while (p[i].x - p[i - 1].x > kPi) p[i].x -= kTwoPi;
    while (p[i].x - p[i - 1].x < -kPi) p[i].x += kTwoPi;
  }
  const double turn = pointCount > 2 ? ClosingTurn(p, pointCount) : 0.0;
  if (std::fabs(turn) > kPi) {
    double meanY = 0.0;
    for (int i = 0; i < pointCount; ++i) meanY += p[i].y;
    poleWrap = meanY >= 0.0 ? 1 : -1;
    lonOrigin = std::min(p[0].x, p[0].x + turn);
  }
}

void CAirspaceItem::MeasureOutline() {
  const CGeoPoint* p = points.get();
  box = {p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < pointCount; ++i) {
    box.west = std::min(box.west, p[i].x);
    box.east = std::max(box.east, p[i].x);
    box.south = std::min(box.south, p[i].y);
    box.north = std::max(box.north, p[i].y);
  }
  double twiceArea;
  if (poleWrap) {
    // Closed over the pole: the ring, then along the pole's latitude back to the start.
    const double pole = poleWrap > 0 ? kPi / 2 : -kPi / 2;
    const double turn = ClosingTurn(p, pointCount);
    std::vector<CGeoPoint> closed(p, p + pointCount);
    closed.push_back({p[0].x + turn, p[0].y});
    closed.push_back({p[0].x + turn, pole});
    closed.push_back({p[0].x, pole});
    twiceArea = TwiceRingArea(closed.data(), static_cast<int>(closed.size()));
    if (poleWrap > 0) box.north = kPi / 2;
    else box.south = -kPi / 2;
    box.west = lonOrigin;
    box.east = lonOrigin + kTwoPi;
  } else {
    twiceArea = TwiceRingArea(p, pointCount);
  }
  const double meanY = (box.north + box.south) / 2;
  equivalentRadius = std::sqrt(std::fabs(twiceArea) * std::cos(meanY) * kEarthRadiusSquared / 2 / kPi);
}

void CAirspaceItem::SetPoints(const CGeoPoint* source, int count) {
  if (geometryReady.load(std::memory_order_acquire) || count <= 0 || !source) return;
  points.reset(new CGeoPoint[static_cast<size_t>(count)]);
  std::memcpy(points.get(), source, sizeof(CGeoPoint) * static_cast<size_t>(count));
  pointCount = count;
  PrepareOutline();
  MeasureOutline();
  geometryReady.store(1, std::memory_order_release);
}

double CAirspaceItem::AlignLongitude(double lon) const {
  // A longitude already in range is kept as it is: no rounding for the common case.
  const double from = poleWrap ? lonOrigin : (box.west + box.east) / 2 - kPi;
  if (lon >= from && lon < from + kTwoPi) return lon;
  return from + WrapModulo(lon - from, kTwoPi);
}

double CAirspaceItem::GetCentreDistance(double lon, double lat) const {
  const double cx = (box.west + box.east) / 2;
  const double cy = (box.north + box.south) / 2;
  return FlatDistance(lon, lat, cx, cy, false, CosMeanLatitude(lat, cy)) * kEarthRadius;
}

namespace {

// The ring's vertex i, the first point again (shifted by the closing turn) at i == count.
struct CClosedRing {
  const CGeoPoint* p;
  int count;
  double turn;
  CGeoPoint At(int i) const { return i < count ? p[i] : CGeoPoint{p[0].x + turn, p[0].y}; }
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
  const CClosedRing ring{points.get(), pointCount, poleWrap ? ClosingTurn(points.get(), pointCount) : 0.0};
  bool inside = CrossesPoleClosure(poleWrap, ring.p[0].y, lat);
  for (int i = 1; i <= pointCount; ++i) {
    const CGeoPoint a = ring.At(i - 1), b = ring.At(i);
    if ((b.y <= lat && lat < a.y) || (a.y <= lat && lat < b.y)) {
      if (x < a.x + (lat - a.y) * (a.x - b.x) / (a.y - b.y)) inside = !inside;
    }
  }
  return inside;
}

int CAirspaceItem::GetHorizontalRelation(double lon, double lat, double trackDx, double trackDy,
                                         double& distance, CGeoPoint& nearest) {
  if (!EnsureGeometry()) return 0;
  const CGeoPoint P{AlignLongitude(lon), lat};
  const double c = std::cos(P.y);
  const double c2 = c * c;
  const bool track = trackDx != 0.0 || trackDy != 0.0;
  const CClosedRing ring{points.get(), pointCount, poleWrap ? ClosingTurn(points.get(), pointCount) : 0.0};
  double best = 2147483647.0;
  bool inside = CrossesPoleClosure(poleWrap, ring.p[0].y, P.y);
  bool crossing = false;
  // A single point is its own nearest boundary point.
  const int edges = pointCount > 1 ? pointCount : 0;
  for (int i = 1; i <= edges; ++i) {
    const CGeoPoint a = ring.At(i - 1), b = ring.At(i);
    if ((b.y <= P.y && P.y < a.y) || (a.y <= P.y && P.y < b.y)) {
      if (P.x < a.x + (P.y - a.y) * (a.x - b.x) / (a.y - b.y)) inside = !inside;
    }
    CGeoPoint d{a.x - b.x, a.y - b.y};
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
      double cross = d.y * trackDx - d.x * trackDy;
      CGeoPoint q{a.x - P.x, a.y - P.y};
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
  if (inside) distance = -distance;
  return (inside ? 1 : 0) | (crossing ? 2 : 0);
}

int CAirspaceItem::GetProfileSpans(double lon1, double lat1, double lon2, double lat2, CProfileSpan* spans,
                                   int capacity) {
  if (!spans || !EnsureGeometry()) return 0;
  double fractions[10];
  const CGeoPoint start{AlignLongitude(lon1), lat1};
  const CGeoPoint end{start.x + WrapModulo(lon2 - lon1 + kPi, kTwoPi) - kPi, lat2};
  const int n = IntersectSegmentPolygon(points.get(), pointCount, start, end, fractions, 10);
  if (n % 2) return 0;
  const double qnh = AirspaceSettings().GetQnhCorrection();
  auto limit = [qnh](int ref, float value, bool upperLimit) -> float {
    switch (ref) {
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

double CAirspaceItem::GetVerticalDistance(const CAirspaceFixHeights& fix, std::wstring* text) {
  if (text) text->clear();
  double value;
  switch (lowerRef) {
    case kRefAgl:
      if (lower < 10.0f) lower = 0.0f;
      if (lower > 0.0f) return kNoValue;
      value = fix.heightAboveGround;
      break;
    case kRefMsl: value = fix.displayAltitude; break;
    case kRefStd: value = fix.altitude; break;
    default: return kNoValue;
  }
  if (!IsDefined(value)) return kNoValue;
  if (text) *text = FormatLimitText(lowerRef, lower);
  if (value <= lower) return value - lower;
  switch (upperRef) {
    case kRefMsl: value = fix.displayAltitude; break;
    case kRefStd: value = fix.altitude; break;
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
  int result = 1;
  if (distance != kNoValue && distance != 0.0) result = distance < 0 ? 4 : 8;
  if (other && result != 1 && distance * GetVerticalDistance(*other, nullptr) <= 0) result |= 2;
  return result;
}
