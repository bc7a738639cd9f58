/*
 * Extends clearing, comparing and copying of a point to its role and leg values. The leg values
 * travel with a copy but take no part in equality, so recomputed statistics do not make two points
 * differ.
 */
#include "waypoints/taskpoint/TaskPointBase.h"

#include <cmath>

namespace {

bool TaskPointBaseNear(double a, double b) { return std::fabs(a - b) < 1e-8; }

// The speed style of a zone that ends the speed section.
constexpr int32_t kSpeedSectionEnd = 2;

}  // namespace

void CTaskPointBase::ResetType() {
  type = kTaskPointNotSet;
  cumulativeDistance = legDistance = legBearing = 0;
  nominalCumulativeDistance = nominalLegDistance = nominalLegBearing = 0;
  reserved = 0;
}

void CTaskPointBase::Clear() {
  COzPoint::Clear();
  ResetType();
}

bool CTaskPointBase::IsEqualTyped(const CTaskPointBase& other, bool withPosition) const {
  if (type != other.type) return false;
  if (!withPosition) {
    if (!TaskPointBaseNear(zone.latitude, other.zone.latitude) || !TaskPointBaseNear(zone.longitude, other.zone.longitude)) return false;
    // A finish with speed style 2 skips this test: elevations of 0 and 500 then count as equal,
    // while with another style they do not.
    if (type == kTaskPointFinish && zone.speedStyle != kSpeedSectionEnd && !TaskPointBaseNear(elevation, other.elevation))
      return false;
  }
  return IsEqual(other, withPosition);
}

void CTaskPointBase::CopyFrom(const CTaskPointBase& other, bool withZone) {
  // CopyFrom is not virtual, so the static type of the call decides how much is copied. Role and
  // leg values are copied even when withZone is false.
  COzPoint::CopyFrom(other, withZone);
  type = other.type;
  cumulativeDistance = other.cumulativeDistance;
  legDistance = other.legDistance;
  legBearing = other.legBearing;
  nominalCumulativeDistance = other.nominalCumulativeDistance;
  nominalLegDistance = other.nominalLegDistance;
  nominalLegBearing = other.nominalLegBearing;
  reserved = other.reserved;
}
