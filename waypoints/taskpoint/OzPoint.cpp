/*
 * Keeps a point's own position apart from the centre of its zone and moves both between waypoints
 * and texts. Taking over a waypoint writes the zone centre, and the own position too unless the
 * zone is an assigned area. The text methods go through CPointTextFields: parsing copies the
 * fields back without setting a zone centre, while formatting can prefer that centre.
 */
#include "waypoints/taskpoint/OzPoint.h"

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "waypoints/point/WpBase.h"
#include "waypoints/taskpoint/PointText.h"

namespace {

bool OzPointNear(double a, double b) { return std::fabs(a - b) < 1e-8; }

}  // namespace

// Uses the non-virtual helper, since a virtual call made in a constructor does not reach a derived
// class.
COzPoint::COzPoint() { ClearPoint(); }

void COzPoint::ClearPoint() {
  name.clear();
  code.clear();
  latitude = longitude = elevation = kUnset;
  zone.Clear();
}

void COzPoint::Clear() { ClearPoint(); }

bool COzPoint::IsEqual(const COzPoint& other, bool withPosition) const {
  // Names and codes take no part, so points that differ only in their texts are equal.
  if (withPosition && !(OzPointNear(latitude, other.latitude) && OzPointNear(longitude, other.longitude) &&
                        OzPointNear(elevation, other.elevation)))
    return false;
  return zone.IsEqual(other.zone);
}

void COzPoint::CopyFrom(const COzPoint& other, bool withZone) {
  name = other.name;
  code = other.code;
  latitude = other.latitude;
  longitude = other.longitude;
  elevation = other.elevation;
  if (withZone) zone.CopyFrom(other.zone, true);
}

void COzPoint::SetFromWaypoint(const CWpBase& waypoint, bool clearFirst) {
  if (clearFirst) Clear();
  name = waypoint.GetName();
  code = waypoint.GetCode();
  zone.latitude = waypoint.latitude;
  zone.longitude = waypoint.longitude;
  elevation = waypoint.elevation;
  // The flag is read after the optional clear, so with clearFirst the state of the cleared zone
  // decides.
  if (!zone.assignedArea) {
    latitude = waypoint.latitude;
    longitude = waypoint.longitude;
  }
}

const std::wstring& COzPoint::GetDisplayName() const { return GetWpByCode() && !code.empty() ? code : name; }

CPointTextFields COzPoint::TextFields(bool useZoneCentre) const {
  CPointTextFields f;
  f.name = name;
  f.code = code;
  // Each coordinate falls back by itself to the point's own value when that part of the centre is
  // unset.
  f.latitude = useZoneCentre && zone.latitude != kUnset ? zone.latitude : latitude;
  f.longitude = useZoneCentre && zone.longitude != kUnset ? zone.longitude : longitude;
  f.elevation = elevation;
  return f;
}

void COzPoint::ParseIgcC(const std::wstring& text, CUnitConverter& /*units*/) {
  // Starts from the present fields so that the elevation survives a record without "::". The code
  // is not part of the record and is not written back.
  CPointTextFields f = TextFields(false);
  ParseIgcCRecord(text, f);
  name = f.name;
  latitude = f.latitude;
  longitude = f.longitude;
  elevation = f.elevation;
}

std::wstring& COzPoint::FormatIgcC(std::wstring& out, CUnitConverter& /*units*/, bool useZoneCentre,
                                   bool withElevation) const {
  return out = FormatIgcCRecord(TextFields(useZoneCentre), withElevation);
}

bool COzPoint::ParseText(const std::wstring& text, CUnitConverter& units) {
  // Clear is virtual, so a derived point also loses its role, leg values and whatever else its
  // override resets. The fields are copied back even when the result is false.
  Clear();
  CPointTextFields f;
  const bool ok = ParsePointText(text, f, units);
  name = f.name;
  code = f.code;
  latitude = f.latitude;
  longitude = f.longitude;
  elevation = f.elevation;
  if (f.speedStyle != CPointTextFields::kNoSpeedStyle) zone.speedStyle = f.speedStyle;
  return ok;
}

std::wstring& COzPoint::FormatText(std::wstring& out, CUnitConverter& units, bool useZoneCentre) const {
  return out = FormatPointText(TextFields(useZoneCentre), units);
}
