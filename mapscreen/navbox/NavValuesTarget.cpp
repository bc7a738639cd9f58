// The values of the navigation target: distance, bearings, arrival, glide
// ratios and times en route.
#include <cmath>

#include "config/settings/Settings.h"
#include "core/text/FormatText.h"
#include "mapscreen/navbox/NavValue.h"
#include "polar/GliderPolar.h"

namespace navbox {
namespace {

// Like the other rows of this table it dereferences the target without a test, relying on
// FormatNavBoxValue to return before any target row runs with a null target.
void Distance(Value& v) {
  v.line1 = v.Dist(v.Target().distance);
  v.line2 = v.Unit(EQuantity::Distance);
}
void Arrival(Value& v) {
  v.line1 = v.Alt(v.Target().arrivalHeight);
  v.line2 = v.Unit(EQuantity::Altitude);
}
void Bearing(Value& v) {
  v.line1 = v.Brg(v.Target().bearing, false, false);
  v.line2 = TrueText();
}
void Steering(Value& v) {
  const double error = v.Target().trackError;
  // Steer would read the unset marker as a large angle to the left, so it is tested here.
  v.line1 = Set(error) ? v.Steer(error) : kNa;
  v.line2 = TrueText();
}
void ArrivalTime(Value& v) {
  const double ete = v.Target().timeEnRoute;
  if (!Set(ete) || !Set(v.Fix().time)) return v.None();
  // All three terms are days: 0.5 (12:00) plus an offset of 2 hours plus 0.0625 (1:30) gives
  // 15:30.
  v.Clock(v.Fix().time + v.LocalOffset() + ete);
}
void TimeEnRoute(Value& v) {
  const double ete = v.Target().timeEnRoute;
  if (!Set(ete)) return v.None();
  v.Duration(ete, kUnset);
}
void RequiredGlide(Value& v) {
  v.line1 = v.Glide(v.Target().requiredGlideRatio);
  v.line2 = L"-";
}
void Name(Value& v) {
  const bool byCode = v.c.settings.system.wpByCode;
  v.line1 = byCode ? v.Target().code : v.Target().name;
  v.line2 = byCode ? v.Target().name : v.Target().code;
}
// The MacCready value at which the glide just reaches the target.
void RequiredMc(Value& v) {
  const CTargetDataBase& t = v.Target();
  // Negated so that an unset or NaN height also lands here. The box then shows the arrival height
  // in altitude units instead of a climb value.
  if (!(t.arrivalHeightBestGlide > 0)) {
    v.line1 = v.Alt(t.arrivalHeight);
    v.line2 = v.Unit(EQuantity::Altitude);
    return;
  }
  // The whole height available for the glide: arriving 200 m high with 800 m needed makes 1000 m,
  // and over 30 km that asks for a ratio of 30. The sum is meaningless if a part is unset, hence
  // the tests before it is used.
  const double height = t.arrivalHeight + t.heightNeeded;
  if (!Set(t.arrivalHeight) || !Set(t.heightNeeded) || !Set(t.distance) || !(height > 0)) return;
  const CGliderPolar& polar = v.Source().Polar();
  const double speed = polar.SpeedForGlide(t.distance / height, t.headwind);
  v.line1 = v.Vario(Set(speed) ? polar.GetSink(speed) : kUnset);
  v.line2 = v.Unit(EQuantity::VertSpeed);
}
void HeightNeeded(Value& v) {
  v.line1 = v.Alt(v.Target().heightNeeded);
  v.line2 = v.Unit(EQuantity::Altitude);
}
// The distance in the other unit a pilot thinks in: nautical miles beside km.
void InverseDistance(Value& v) {
  double factor = 1;
  // Returns the name of the other unit and sets factor, so it must run before the multiplication.
  v.line2 = GetXcDistanceUnit(v.Unit(EQuantity::Distance), factor);
  const double d = v.Target().distance;
  if (!Set(d)) {
    v.line1 = L"---";
    return;
  }
  const double shown = d * factor;
  const double size = std::fabs(shown);
  // Decimals shrink with size to keep about three digits: 9.5 shows as 9.50, 45.26 as 45.3 and
  // 123.4 as 123.
  v.line1 = FormattedText(size < 10 ? L"%.2f" : size < 100 ? L"%.1f" : L"%.0f", shown);
}
bool MagneticKnown(const Value& v) { return Set(v.Units().GetMagneticVariation()); }
void Radial(Value& v) {
  const double b = v.Target().bearing;
  // The direction from the target back to the aircraft, so 90 degrees becomes 270 before the
  // variation. The bearing must be tested first, since adding pi to the unset marker would hide it
  // from later tests.
  v.line1 = MagneticKnown(v) && Set(b) ? v.Brg(b + M_PI, false, true) : L"---";
  v.line2 = MagText();
}
void MagneticBearing(Value& v) {
  v.line1 = MagneticKnown(v) ? v.Brg(v.Target().bearing, false, true) : L"---";
  v.line2 = MagText();
}

constexpr Entry kNavValuesTargetRows[] = {
    {34, Distance},    {35, Arrival},      {36, Bearing},         {37, Steering},   {38, ArrivalTime},
    {39, TimeEnRoute}, {40, RequiredGlide}, {53, Name},           {55, RequiredMc}, {59, HeightNeeded},
    {61, InverseDistance}, {62, Radial},   {63, MagneticBearing},
};

}  // namespace

Row TargetRow(int32_t id) { return FindRow(kNavValuesTargetRows, id); }

}  // namespace navbox
