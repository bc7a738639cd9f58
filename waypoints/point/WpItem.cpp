/*
 * Derives a waypoint's navigation values from a GPS fix and turns them into the texts of the
 * waypoint list. UpdateFromFix writes distance, bearing, headwind and the heights; the column
 * methods only read them, so a column shows the state of the last update. An unknown number holds
 * kUnset, an ordinary double that has to be tested before it enters a sum. No method here takes
 * the item's lock, which is left to the caller.
 */
#include "waypoints/point/WpItem.h"

#include <atomic>
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "input/fix/GpsFix.h"
#include "polar/PolarFigures.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

namespace {

constexpr double kWpItemUnset = CWpBase::kUnset;

// Atomic, so the formatter can be set while another thread is already formatting column 8.
std::atomic<WpTargetCodeFormatter> g_targetCodeFormatter{nullptr};

// Exact comparison works because the sentinel is stored as it is, not computed.
bool WpItemIsSet(double value) { return value != kWpItemUnset; }

CPolarFigures WpItemLivePolar() { return g_settings ? g_settings->polar.Figures() : CPolarFigures(); }

// Height lost over the distance at the speed and sink; unknown when the wind
// stops the glider (the plain ratio would turn negative or infinite).
double HeightForGlide(double distance, const CSpeedSink& at, double headwind) {
  // A negative headwind is a tailwind and raises the ground speed. Example: 10000 m at 30 m/s with
  // 1 m/s sink and 5 m/s headwind costs 10000 * 1 / 25 = 400 m.
  const double groundSpeed = at.speed - headwind;
  if (groundSpeed <= 0.0) return kWpItemUnset;
  return distance * at.sink / groundSpeed;
}

// A limit of 0 or less leaves the text whole instead of blanking it.
void CutText(std::wstring& text, int32_t maxLength) {
  if (maxLength > 0 && text.size() > size_t(maxLength)) text.resize(size_t(maxLength));
}

std::wstring JoinWithBlank(std::wstring_view a, std::wstring_view b) {
  std::wstring out(a);
  if (!a.empty() && !b.empty()) out += L' ';
  out += b;
  return out;
}

}  // namespace

// A national file holds hundreds of thousands of points: each takes one block
// of the pool's 128-byte class, not of the 256-byte one.
static_assert(sizeof(CWpItem) <= 128, "a waypoint outgrew the pool's 128-byte blocks");

void SetWpTargetCodeFormatter(WpTargetCodeFormatter formatter) { g_targetCodeFormatter.store(formatter); }

CWpItem::CWpItem() { ClearNavigation(); }

void CWpItem::FillTarget(CTargetDataBase* target) {
  if (!target) return;
  target->kind = kTargetWaypoint;
  target->SetSource(this);
  target->name = GetName();
  target->code = GetCode();
  target->description = GetDescription();
  target->latitude = latitude;
  target->longitude = longitude;
  target->elevation = elevation;
}

void CWpItem::Clear() {
  CWpBase::Clear();
  ClearNavigation();
}

void CWpItem::ClearNavigation() {
  distance = bearing = headwind = kWpItemUnset;
  requiredHeight = arrivalAltitude = arrivalAltitudeBestGlide = kWpItemUnset;
}

// Clear runs first and also resets the navigation values, which belong to the old position. The
// source must be a different object, or it would be emptied before it is copied.
void CWpItem::CopyFrom(const CWpBase& source) {
  Clear();
  CWpBase::CopyFrom(source);
}

void CWpItem::SetFromTaskPoint(const CTaskRunPoint& point) {
  Clear();
  SetName(point.name);
  SetCode(point.code);
  style = kStyleWaypoint;
  // The zone's centre, not the point's own coordinates: for an assigned area those hold the
  // target.
  latitude = point.zone.latitude;
  longitude = point.zone.longitude;
  elevation = point.elevation;
}

void CWpItem::UpdateFromFix(const CGpsFix& fix) { UpdateFromFix(fix, WpItemLivePolar()); }

void CWpItem::UpdateFromFix(const CGpsFix& fix, const CPolarFigures& polar) {
  DistanceBearing(distance, bearing, fix.longitude, fix.latitude, longitude, latitude);
  if (!WpItemIsSet(distance)) {
    requiredHeight = kWpItemUnset;
    return;
  }
  // Without usable wind the glide is computed for still air rather than left unknown. The wind
  // direction is where it blows from: flying towards 90 degrees, a 10 m/s wind from 90 gives +10,
  // from 270 gives -10, from 0 gives 0.
  headwind = 0.0;
  if (WpItemIsSet(fix.windSpeed) && fix.windSpeed > 0.0 && WpItemIsSet(bearing) && WpItemIsSet(fix.windDirection))
    headwind = fix.windSpeed * std::cos(AngleDifference(bearing, fix.windDirection));
  requiredHeight = HeightForGlide(distance, polar.stf, headwind);
  // Reset before the early return, so that a fix without altitude doesn't leave the arrival values
  // of an earlier one.
  arrivalAltitude = arrivalAltitudeBestGlide = kWpItemUnset;
  if (!WpItemIsSet(fix.reserveEnergyAltitude) || !WpItemIsSet(elevation)) return;
  // Height above the point. With 1500 m of altitude, 300 m elevation and 400 m required, 1200 m
  // are available and the arrival altitude is 800 m.
  const double height = fix.reserveEnergyAltitude - elevation;
  if (WpItemIsSet(requiredHeight)) arrivalAltitude = height - requiredHeight;
  const double bestGlideLoss = HeightForGlide(distance, polar.bestGlide, headwind);
  if (WpItemIsSet(bestGlideLoss)) arrivalAltitudeBestGlide = height - bestGlideLoss;
}

void CWpItem::GetColumnText(std::wstring& out, int32_t column, int32_t maxLength) const {
  CUnitConverter* units = g_activeUnits;
  switch (column) {
    case 0:
      out.clear();
      return;
    case 1:
      out = GetName();
      break;
    case 2:
      // A point without a code shows its name, so the row isn't blank.
      out = GetCode().empty() ? GetName() : GetCode();
      break;
    case 10:
      out = JoinWithBlank(GetName(), GetCode());
      break;
    case 11:
      out = JoinWithBlank(GetCode(), GetName());
      break;
    case 9:
      out = GetFrequency();
      return;
    case 8:
      // Cleared first, since the caller's string may still hold another text and the formatter may
      // not be set.
      out.clear();
      if (WpTargetCodeFormatter formatter = g_targetCodeFormatter.load()) formatter(out, longitude, latitude);
      return;
    default:
      if (column < 3 || column > 7 || !units) return;
      FormatNumberColumn(out, column, *units);
      return;
  }
  CutText(out, maxLength);
}

void CWpItem::FormatNumberColumn(std::wstring& out, int32_t column, CUnitConverter& units) const {
  switch (column) {
    case 3:
      units.FormatAltitude(out, L"%.0f", elevation, true);
      break;
    case 4:
      units.FormatAltitude(out, L"%+.0f", arrivalAltitude, true);
      break;
    case 5:
      units.FormatAltitude(out, L"%.0f", requiredHeight, true);
      break;
    case 6:
      // Only a point reached with height to spare at best glide gets a MacCready value; otherwise
      // the column shows the arrival altitude.
      if (WpItemIsSet(arrivalAltitudeBestGlide) && arrivalAltitudeBestGlide > 0.0)
        FormatMcToArrive(out, units);
      else
        units.FormatAltitude(out, L"%+.0f", arrivalAltitude, false);
      break;
    case 7:
      // Required height plus arrival altitude gives back the height above the point: 400 + 800 =
      // 1200 m, which over 10000 m is a glide ratio of about 8.3.
      if (WpItemIsSet(distance) && WpItemIsSet(requiredHeight) && WpItemIsSet(arrivalAltitude))
        units.FormatGlideRatio(out, distance, requiredHeight + arrivalAltitude);
      else
        out = g_strNotAvailable;
      break;
  }
}

// The MacCready value whose speed to fly just makes the glide to the point.
void CWpItem::FormatMcToArrive(std::wstring& out, CUnitConverter& units) const {
  const double height = WpItemIsSet(arrivalAltitude) && WpItemIsSet(requiredHeight) ? arrivalAltitude + requiredHeight : kWpItemUnset;
  // A height of zero or less has no glide ratio, and the division below relies on this test.
  if (!WpItemIsSet(height) || height <= 0.0 || !WpItemIsSet(distance)) {
    out = g_strNotAvailable;
    return;
  }
  const CPolarFigures polar = WpItemLivePolar();
  const double speed = polar.SpeedForGlide(distance / height, WpItemIsSet(headwind) ? headwind : 0.0);
  units.FormatVario(out, polar.McForSpeed(speed, kWpItemUnset), false);
}
