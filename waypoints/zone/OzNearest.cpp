// The point of a zone's boundary nearest to a position.
#include <cmath>

#include "core/geo/Geodesy.h"
#include "waypoints/zone/OzShape.h"

using geo::kPi;

namespace {
constexpr double kNone = 1e20;

enum NearestKind { kNoKind, kOuterArc, kInnerArc, kInnerEdgeEnd, kOuterEdgeEnd, kEdgeFoot, kSecondArc,
                   kSecondEdgeEnd, kSecondEdgeFoot };

// The best boundary point so far, kept as a distance and a kind; NearestAt computes coordinates
// once, for the winner. Ties keep the earlier offer, because Offer replaces only on a strictly
// smaller distance.
struct Candidate {
  double distance = kNone;
  NearestKind kind = kNoKind;
  double along = 0.0;  // distance from the centre along the edge, for the edge feet

  void Offer(double d, NearestKind k, double a = 0.0) {
    if (d < distance) *this = Candidate{d, k, a};
  }
};

// Distance from the position (d from the centre, the angle to an edge radial
// being e) to the edge radial, limited to radii from inner to outer.
void OfferEdge(Candidate& best, double d, double e, double inner, double outer, NearestKind innerKind,
               NearestKind outerKind, NearestKind footKind) {
  const double along = std::cos(e) * d;
  const double across = std::sin(e) * d;
  // Beyond either end of the edge the law of cosines gives the distance to that end; fmax keeps
  // rounding from putting a negative number under the root. With d = 1000 and e = 60 degrees,
  // along is 500 and across 866: an edge from 0 to 3000 is met at its foot, 866 away, one starting
  // at 600 at its inner end, about 872 away.
  if (along < inner)
    best.Offer(std::sqrt(std::fmax(0.0, inner * inner - 2 * along * inner + d * d)), innerKind);
  else if (along > outer)
    best.Offer(std::sqrt(std::fmax(0.0, outer * outer - 2 * along * outer + d * d)), outerKind);
  else
    best.Offer(across, footKind, along);
}
}  // namespace

void COzShape::NearestBoundaryPoint(double lon, double lat, double& outLon, double& outLat, double& distance) const {
  NearestAt(ToCentre(lon, lat), outLon, outLat, distance);
}

void COzShape::NearestAt(const Polar& p, double& outLon, double& outLat, double& distance) const {
  // If the position has no usable bearing to the centre, all three outputs stay unset.
  outLon = outLat = distance = kUnset;
  if (!p.ok) return;
  const double d = p.distance;
  const double b = p.bearing;
  const double radius = radiusInUse;
  GeoVertex point{kUnset, kUnset};

  if (lineOnly) {
    // The line runs through the centre at right angles to the axis: along is the distance from it,
    // across the signed offset from the centre.
    const double diff = AngleDifference(b, a12);
    const double along = std::cos(diff) * d;
    const double across = std::sin(diff) * d;
    if (std::fabs(across) < radius) {
      distance = std::fabs(along);
      point = FromCentre(across, a12 + kPi / 2);
    } else {
      point = FromCentre(across > 0 ? radius : -radius, a12 + kPi / 2);
      // With radius 500, across 800 and along 400, the nearest point is the line's end, hypot(300,
      // 400) = 500 away.
      distance = std::hypot(std::fabs(across) - radius, along);
    }
    outLon = point.x;
    outLat = point.y;
    return;
  }

  // Folds both halves of the zone onto one side of the axis; side below restores which half it
  // was.
  const double delta = std::fabs(AngleDifference(b, a12));
  Candidate best;
  if (delta <= a1) {
    best.Offer(std::fabs(radius - d), kOuterArc);
    // The arc at r2 is offered only without a second sector; one at least as wide as the first
    // would make this arc interior.
    if (r2 > 0 && a2 == 0.0) best.Offer(std::fabs(r2 - d), kInnerArc);
  }
  if (a1 < kPi && !IsCircle())
    OfferEdge(best, d, std::fabs(AngleDifference(delta, a1)), r2, radius, kInnerEdgeEnd, kOuterEdgeEnd, kEdgeFoot);
  if (a2 > 0 && delta > a1) {
    Candidate second;
    if (InSecondSector(delta)) second.Offer(std::fabs(r2 - d), kSecondArc);
    // A full-circle second sector has no edge radials.
    if (!IsFullCircle(a2)) {
      const double e2 = std::fabs(AngleDifference(delta, a2));
      const double along2 = std::cos(e2) * d;
      if (along2 > r2)
        second.Offer(std::sqrt(std::fmax(0.0, double(r2) * r2 - 2 * along2 * r2 + d * d)), kSecondEdgeEnd);
      else
        second.Offer(std::sin(e2) * d, kSecondEdgeFoot, std::fmax(0.0, along2));
    }
    best.Offer(second.distance, second.kind, second.along);
  }
  // The coordinates stay unset here, but the distance becomes 1e20 instead of kUnset.
  if (best.kind == kNoKind) {
    distance = kNone;
    return;
  }

  // Picks the edge on the position's side. With a12 = 0, a1 = 45 and b = 60 degrees, side is 1 and
  // edge1 is 225, while the position lies at 240 seen from the centre, 15 degrees past that edge.
  const double side = std::sin(b - a12) > 0 ? 1.0 : -1.0;
  const double edge1 = a12 + kPi + side * a1;
  const double edge2 = a12 + kPi + side * a2;
  switch (best.kind) {
    // b leads from the position to the centre, so adding pi turns it back towards the position.
    case kOuterArc: point = FromCentre(radius, b + kPi); break;
    case kInnerArc:
    case kSecondArc: point = FromCentre(r2, b + kPi); break;
    case kInnerEdgeEnd: point = FromCentre(r2, edge1); break;
    case kOuterEdgeEnd: point = FromCentre(radius, edge1); break;
    case kEdgeFoot: point = FromCentre(best.along, edge1); break;
    case kSecondEdgeEnd: point = FromCentre(r2, edge2); break;
    case kSecondEdgeFoot: point = FromCentre(best.along, edge2); break;
    case kNoKind: break;
  }
  outLon = point.x;
  outLat = point.y;
  distance = best.distance;
}
