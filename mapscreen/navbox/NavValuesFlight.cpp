// The values of the fix itself: vario, altitudes, speeds, track, wind, time.
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/text/FormatText.h"
#include "mapscreen/navbox/NavValue.h"
#include "polar/GliderPolar.h"

namespace navbox {
namespace {

// Feet in a metre: 1000 m shows as 3281 ft.
constexpr double kFeet = 3.2808399;

// Tests the raw altitude first, so that callers get exactly kUnset and can test it before
// subtracting.
double DisplayAltitude(const CGpsFix& fix) {
  return Set(fix.navigationAltitude) ? fix.GetDisplayAltitude() : kUnset;
}

// A number with a fixed unit of its own, "---" without one.
std::wstring Scaled(double v, double factor) { return Set(v) ? FormattedText(L"%.0f", v * factor) : L"---"; }

// Prefers the live value of the context and falls back to the vario stored in the fix.
void Vario(Value& v) {
  v.line1 = v.Vario(Set(v.c.liveVario) ? v.c.liveVario : v.Fix().vario);
  v.line2 = v.Unit(EQuantity::VertSpeed);
}
void AverageVario(Value& v) {
  v.line1 = v.Vario(v.Source().AverageVario());
  v.line2 = v.Unit(EQuantity::VertSpeed);
}
// Index 0 is the newest thermal; its climb is read only when the source reports that it filled t.
void ThermalVario(Value& v) {
  NavThermal t;
  v.line1 = v.Source().Thermal(0, t) ? v.Vario(t.climb) : kNa;
  v.line2 = v.Unit(EQuantity::VertSpeed);
}
void Altitude(Value& v) {
  v.line1 = v.Alt(DisplayAltitude(v.Fix()));
  v.line2 = v.Unit(EQuantity::Altitude);
}
void Ground(Value& v) {
  v.line1 = Set(v.Fix().terrainElevation) ? v.Alt(v.Fix().terrainElevation) : kNa;
  v.line2 = v.Unit(EQuantity::Altitude);
}
void AboveGround(Value& v) {
  const double h = v.Fix().GetHeightAboveGround();
  v.line1 = Set(h) ? v.Alt(h) : kNa;
  v.line2 = v.Unit(EQuantity::Altitude);
}
// Hundreds of feet from navigationAltitude itself, not from the display altitude the other rows
// use: 3000 m is 9843 ft and shows 98.
void FlightLevel(Value& v) {
  const double a = v.Fix().navigationAltitude;
  v.line1 = Set(a) ? FormattedText(L"%.0f", a * kFeet / 100) : kNa;
  v.line2 = L"fl";
}
// Below 1 km/h on the ground shows 0; heading and track more than a right
// angle apart mean flying backwards.
void GroundSpeed(Value& v) {
  const CGpsFix& f = v.Fix();
  double speed = f.groundSpeed;
  if (Set(speed) && !(f.flags & fix::kFlying) && std::fabs(speed) < 1 / 3.6) speed = 0;
  // All three values must be set, since an unset angle would make the difference meaningless. With
  // heading 0 and track 3 rad the difference exceeds 1.57, so 20 m/s turns into -20.
  if (Set(speed) && Set(f.heading) && Set(f.track) && std::fabs(AngleDifference(f.heading, f.track)) > M_PI / 2)
    speed = -speed;
  v.line1 = v.Speed(speed);
  v.line2 = v.Unit(EQuantity::Speed);
}
void Airspeed(Value& v) {
  v.line1 = v.Speed(v.Fix().airspeed);
  v.line2 = v.Unit(EQuantity::Speed);
}
void IndicatedAirspeed(Value& v) {
  v.line1 = v.Speed(TasToIas(v.Fix().airspeed, v.Fix().navigationAltitude));
  v.line2 = v.Unit(EQuantity::Speed);
}
void Track(Value& v) {
  v.line1 = v.Brg(v.Fix().track, false, false);
  v.line2 = TrueText();
}
void TrackLetters(Value& v) {
  v.Units().FormatCompassPoint(v.line1, v.Fix().track, false);
  v.line2 = TrueText();
}
void HeadingLetters(Value& v) {
  v.Units().FormatCompassPoint(v.line1, v.Fix().heading, false);
  v.line2 = TrueText();
}
void FlownGlide(Value& v) {
  v.line1 = v.Glide(v.Source().GlideRatio(true));
  v.line2 = L"-";
}
void ThermalGlide(Value& v) {
  v.line1 = v.Glide(v.Source().GlideRatio(false));
  v.line2 = L"-";
}
// The offset is added only to a set time; a fix without time hands -1 to the clock formatter
// instead.
void LocalTime(Value& v) {
  const double t = v.Fix().time;
  v.Clock(Set(t) ? t + v.LocalOffset() : -1);
}
void Wind(Value& v) {
  std::wstring speed;
  // Direction and speed share one line, the speed padded to two digits, so 5 appears as "/05".
  v.line1 = v.Brg(v.Fix().windDirection, true, false) +
            v.Units().FormatWind(speed, L"/%02.0f", v.Fix().windSpeed, false);
  v.line2 = v.Unit(EQuantity::Wind);
}
// Ground speed minus airspeed, then the wind along the track (negative: head wind).
void WindComponent(Value& v) {
  const CGpsFix& f = v.Fix();
  v.line2 = v.Unit(EQuantity::Wind);
  if (!Set(f.groundSpeed)) return;
  std::wstring part;
  // The first half is stored in line1 before part is reused below. Ground speed 30 and airspeed 25
  // give 5, positive with the wind behind.
  v.line1 = Set(f.airspeed) ? v.Units().FormatWind(part, L"%.0f/", f.groundSpeed - f.airspeed, false) : L"--/";
  if (Set(f.track) && Set(f.windDirection) && Set(f.windSpeed)) {
    // windDirection is where the wind comes from, so flying straight into it makes the cosine 1
    // and 5 m/s shows as -5; from behind it is +5 and from abeam 0.
    v.line1 += v.Units().FormatWind(part, L"%.0f", -f.windSpeed * std::cos(f.track - f.windDirection), false);
  } else {
    v.line1 += L"--";
  }
}
void SpeedToFly(Value& v) {
  v.line1 = v.Speed(v.Source().Polar().Figures().stf.speed);
  v.line2 = v.Unit(EQuantity::Speed);
}
void Netto(Value& v) {
  const CGpsFix& f = v.Fix();
  const double ias = TasToIas(f.airspeed, f.navigationAltitude);
  const bool known = Set(ias) && Set(f.vario);
  // The polar is asked only when both inputs are set; otherwise the unset value goes to the
  // formatter.
  v.line1 = v.Vario(known ? v.Source().Polar().GetNetto(ias, f.vario, f.navigationAltitude) : kUnset);
  v.line2 = v.Unit(EQuantity::VertSpeed);
}
void AltitudeMetres(Value& v) {
  v.line1 = Scaled(DisplayAltitude(v.Fix()), 1);
  v.line2 = L"m";
}
void AltitudeFeet(Value& v) {
  v.line1 = Scaled(DisplayAltitude(v.Fix()), kFeet);
  v.line2 = L"ft";
}
void GpsAltitude(Value& v) {
  v.line1 = v.Alt(v.Fix().gpsAltitude);
  v.line2 = v.Unit(EQuantity::Altitude);
}
// Climb converted to a speed along the course, as a cloud shadow moves.
void ShadowSpeed(Value& v) {
  double climb = v.Source().AverageVario();
  // An unset average counts as no climb; multiplying -16384 by the factor would give a huge
  // negative speed.
  if (!Set(climb)) climb = 0;
  const double factor = v.c.settings.flightProps.shadowSpeedFactor;
  const CGpsFix& f = v.Fix();
  // Flight rows also run without a target, so the pointer has to be tested here before Target() is
  // used.
  const double steer = v.c.target ? v.Target().trackError : kUnset;
  // Circling leaves out the ground speed and needs no target. In straight flight the part of the
  // ground speed along the course is added: climb 2 with factor 10 gives 20, and 30 m/s at 60
  // degrees off course adds 15, making 35.
  if (f.IsCircling()) {
    v.line1 = v.Speed(climb * factor);
  } else if (Set(steer) && Set(f.groundSpeed)) {
    v.line1 = v.Speed(climb * factor + f.groundSpeed * std::cos(steer));
  } else {
    v.line1 = kNa;
  }
  v.line2 = v.Unit(EQuantity::Speed);
}
// The altitude now against the trace a "Stat25Time" ago.
void AltitudeAgo(Value& v) {
  const CGpsFix& f = v.Fix();
  // The setting is in seconds while fix times are in days.
  const double span = v.c.settings.system.stat25Time / 86400.0;
  const double now = DisplayAltitude(f);
  double then = kUnset, pointTime = kUnset;
  v.line1 = kNa;
  // TraceAltitudeAt must run before then and pointTime are looked at, because it fills them. The
  // point found may be at most just under a minute too young: with a span of 1200 s a point 1150 s
  // old counts, one 1100 s old does not, and the box shows N/A until the trace reaches back far
  // enough.
  if (Set(f.time) && Set(now) && v.Source().TraceAltitudeAt(f.time - span, then, pointTime) && Set(then) &&
      f.time - pointTime > span - 60 / 86400.0) {
    v.line1 = v.AltSigned(now - then);
  }
  v.line2 = v.Unit(EQuantity::Altitude);
}
void AltitudeGained(Value& v) {
  NavThermal t;
  // Both ends of the thermal must be known, or the difference would contain the unset marker.
  // Bottom 1200 and top 1800 give 600.
  v.line1 = v.Source().Thermal(0, t) && Set(t.top) && Set(t.bottom) ? v.Alt(t.top - t.bottom) : L"---";
  v.line2 = v.Unit(EQuantity::Altitude);
}
// Height relative to where soaring began, negative once below it. A start time of 0 or less counts
// as not started.
void AboveStart(Value& v) {
  const double start = v.Source().SoaringStart();
  const double altitude = v.Source().SoaringStartAltitude();
  const double now = DisplayAltitude(v.Fix());
  v.line1 = Set(start) && start > 0 && Set(altitude) && Set(now) ? v.Alt(now - altitude) : L"---";
  v.line2 = v.Unit(EQuantity::Altitude);
}
void Acceleration(Value& v) {
  const double g = v.Source().VerticalAcceleration();
  v.line1 = Set(g) ? FormattedText(L"%.2f", g) : kNa;
}
void AudioStf(Value& v) { v.line1 = v.c.settings.hardware.audioStf ? L"S:ON" : L"S:OFF"; }

// An id belongs in one group only: the target table is searched before this one and the place,
// task and status tables after it, and the first match wins.
constexpr Entry kRows[] = {
    {20, Vario},          {21, AverageVario},   {22, ThermalVario},   {23, Altitude},     {24, Ground},
    {25, AboveGround},    {26, FlightLevel},    {27, GroundSpeed},    {28, Airspeed},     {29, Track},
    {30, FlownGlide},     {31, LocalTime},      {41, Wind},           {51, SpeedToFly},   {57, Netto},
    {58, WindComponent},  {78, AltitudeMetres}, {79, AltitudeFeet},   {80, ThermalGlide}, {81, ShadowSpeed},
    {87, GpsAltitude},    {96, AltitudeAgo},    {101, IndicatedAirspeed}, {103, AboveStart}, {104, TrackLetters},
    {105, HeadingLetters}, {106, Acceleration}, {111, AltitudeGained}, {114, AudioStf},
};

}  // namespace

Row FlightRow(int32_t id) { return FindRow(kRows, id); }

}  // namespace navbox
