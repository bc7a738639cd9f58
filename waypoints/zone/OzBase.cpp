/*
 * Gives zone parameters their defaults, copies and compares them, and translates direction styles
 * to names and back. Comparison uses tolerances and skips values that do not matter for the zone
 * at hand, so equal here does not mean identical field by field.
 */
#include "waypoints/zone/OzBase.h"

#include <cmath>
#include <cstdlib>
#include <cwctype>

#include "core/geo/Geodesy.h"

namespace {
// Indexed by OzStyle: the order must follow the enum, and the last entry doubles as the fallback
// name.
constexpr const wchar_t* kStyleNames[] = {L"Fixed", L"Symmetric", L"Next", L"Previous", L"Start", L"Unknown"};
constexpr int32_t kStyleNameCount = 6;

// 0.001 arc minute.
constexpr double kCentreTolerance = 2.9088820866572157e-7;
constexpr int32_t kRadiusTolerance = 10;
constexpr double kAngleTolerance = 1e-8;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// In 64 bits: radii read from a text may lie at both ends of the int range.
bool NearRadius(int32_t a, int32_t b) { return std::llabs(int64_t(a) - b) <= kRadiusTolerance; }

bool EqualNoCase(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  // Both must end together, otherwise a mere prefix such as "Nex" would match "Next".
  return i == a.size() && !b[i];
}
}  // namespace

const wchar_t* OzStyleName(int32_t style) {
  return style >= 0 && style < kStyleNameCount ? kStyleNames[style] : kStyleNames[kOzStyleUnset];
}

int32_t OzStyleFromName(const std::wstring& name) {
  for (int32_t i = 0; i < kStyleNameCount; ++i)
    if (EqualNoCase(name, kStyleNames[i])) return i;
  return -1;
}

COzBase::COzBase() : a1(geo::kPi) {}
COzBase::~COzBase() = default;

void COzBase::Clear() {
  style = kOzStyleUnset;
  speedStyle = 3;
  lineOnly = 0;
  defaultZone = 1;
  assignedArea = 0;
  autoNext = 1;
  latitude = longitude = legDistance = legBearing = kUnset;
  // Leaves the zone without usable geometry until a radius in use is set again.
  radiusInUse = kUnsetInt;
  r1 = 10;
  r2 = 0;
  a1 = geo::kPi;
  a2 = a12 = maxAltitude = 0.0;
}

void COzBase::CopyFrom(const COzBase& other, bool withAll) {
  style = other.style;
  speedStyle = other.speedStyle;
  lineOnly = other.lineOnly;
  legDistance = other.legDistance;
  legBearing = other.legBearing;
  r1 = other.r1;
  r2 = other.r2;
  a1 = other.a1;
  a2 = other.a2;
  a12 = other.a12;
  if (!withAll) return;
  defaultZone = other.defaultZone;
  assignedArea = other.assignedArea;
  autoNext = other.autoNext;
  latitude = other.latitude;
  longitude = other.longitude;
  maxAltitude = other.maxAltitude;
}

// Two default zones are equal whatever their values; a default and an explicit one are still
// compared by value.
bool COzBase::IsEqual(const COzBase& o) const {
  if (defaultZone && o.defaultZone) return true;
  if (style != o.style || speedStyle != o.speedStyle || lineOnly != o.lineOnly || assignedArea != o.assignedArea ||
      autoNext != o.autoNext)
    return false;
  // The centre counts only for assigned areas; other zones may lie at different places and still
  // be equal.
  if (assignedArea && !(Near(latitude, o.latitude, kCentreTolerance) && Near(longitude, o.longitude, kCentreTolerance)))
    return false;
  // Radii of 3000 and 3010 pass, 3000 and 3011 do not. Equality is therefore not transitive: 3000
  // matches 3010 and 3010 matches 3020, but 3000 does not match 3020.
  if (!NearRadius(r1, o.r1) || !NearRadius(r2, o.r2)) return false;
  if (!Near(a1, o.a1, kAngleTolerance) || !Near(a2, o.a2, kAngleTolerance)) return false;
  // With any other style a differing axis does not make the zones unequal.
  if (style == kOzFixed && !Near(a12, o.a12, kAngleTolerance)) return false;
  return Near(maxAltitude, o.maxAltitude, kAngleTolerance);
}

bool COzBase::IsFullCircle(double halfAngle) { return std::fabs(halfAngle - geo::kPi) <= kAngleTolerance; }
