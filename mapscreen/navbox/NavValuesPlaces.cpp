// The values of places other than the target: the team code of the aircraft,
// the magnetic track, the nearest landing places, the take-off and the last
// thermal.
#include "core/geo/Geodesy.h"
#include "mapscreen/navbox/NavValue.h"
#include "waypoints/target/TargetCode.h"

namespace navbox {
namespace {

void TeamCode(Value& v) {
  v.line1 = FormatTargetCode(v.Fix().longitude, v.Fix().latitude);
  v.line2 = L"-";
}
void MagneticTrack(Value& v) {
  v.line1 = Set(v.Units().GetMagneticVariation()) ? v.Brg(v.Fix().track, false, true) : L"---";
  v.line2 = MagText();
}
void Nearest(Value& v, bool airport) {
  std::wstring name;
  double distance = kUnset;
  if (!v.Source().NearestLandable(airport, name, distance)) {
    v.line2 = L"---";
    return;
  }
  v.line1 = name;
  v.Units().FormatDistance(v.line2, L"%.1f", distance, true);
}
void NearestOutlanding(Value& v) { Nearest(v, false); }
void NearestAirport(Value& v) { Nearest(v, true); }
// Distance and bearing from the fix to a place; false when either is unknown.
bool FromFix(const Value& v, double latitude, double longitude, double& distance, double& bearing) {
  const CGpsFix& f = v.Fix();
  if (!Set(f.latitude) || !Set(f.longitude) || !Set(latitude) || !Set(longitude)) return false;
  return DistanceBearing(distance, bearing, f.longitude, f.latitude, longitude, latitude);
}
void FromTakeOff(Value& v) {
  double latitude = kUnset, longitude = kUnset, distance = 0, bearing = 0;
  const bool known = v.Source().TakeOffPosition(latitude, longitude) &&
                     FromFix(v, latitude, longitude, distance, bearing);
  v.line1 = known ? v.Dist(distance) : L"---";
  v.line2 = v.Unit(EQuantity::Distance);
}
// The newest thermal, or while circling in a new one the one before it.
bool LastThermal(const Value& v, double& distance, double& bearing) {
  INavBoxSource& s = v.Source();
  const int32_t index = v.Fix().IsCircling() && s.ThermalCount() > 1 ? 1 : 0;
  NavThermal t;
  return Set(v.Fix().track) && s.Thermal(index, t) && FromFix(v, t.latitude, t.longitude, distance, bearing);
}
void ToLastThermal(Value& v) {
  double distance = 0, bearing = 0;
  v.line1 = kNa;
  v.line2 = TrueText();
  if (!LastThermal(v, distance, bearing)) return;
  v.line1 = v.Steer(AngleDifference(v.Fix().track, bearing));
  v.line2 = v.Dist(distance);
}
void DistanceToLastThermal(Value& v) {
  double distance = 0, bearing = 0;
  v.line1 = LastThermal(v, distance, bearing) ? v.Dist(distance) : L"---";
  v.line2 = v.Unit(EQuantity::Distance);
}

constexpr Entry kNavValuesPlacesRows[] = {
    {60, TeamCode},   {64, MagneticTrack}, {74, NearestOutlanding},      {75, NearestAirport},
    {85, FromTakeOff}, {91, ToLastThermal}, {92, DistanceToLastThermal},
};

}  // namespace

Row PlaceRow(int32_t id) { return FindRow(kNavValuesPlacesRows, id); }

}  // namespace navbox
