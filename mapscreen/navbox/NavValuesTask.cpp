// The values of the task: remaining distance, arrival, times, speeds and the
// start gates.
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "mapscreen/navbox/NavValue.h"

namespace navbox {
namespace {

constexpr double kNavValuesTaskSecondsPerDay = 86400.0;
// 400 km/h in m/s: the fastest speed to the gate worth showing.
constexpr double kGateSpeedCap = 111.11111108;

// Before the start of a task with gates the gate rows replace the task rows.
bool BeforeGates(const NavTaskState& t) { return !t.started && t.firstGate > 0; }

void Remaining(Value& v) {
  v.line1 = v.Dist(v.Source().Task(v.Fix()).remainingDistance);
  v.line2 = v.Unit(EQuantity::Distance);
}
void TaskArrival(Value& v) {
  v.line1 = v.Alt(v.Source().Task(v.Fix()).arrivalHeight);
  v.line2 = v.Unit(EQuantity::Altitude);
}
void TaskRequiredAltitude(Value& v) {
  v.line1 = v.Alt(v.Source().Task(v.Fix()).requiredAltitude);
  v.line2 = v.Unit(EQuantity::Altitude);
}
void TaskTimeEnRoute(Value& v) {
  const double t = v.Source().Task(v.Fix()).timeToGo;
  if (!Set(t)) return v.None();
  v.Duration(t, kUnset);
}
void TaskArrivalTime(Value& v) {
  const double t = v.Source().Task(v.Fix()).timeToGo;
  if (!Set(t) || !Set(v.Fix().time)) return v.None();
  v.Clock(v.Fix().time + v.LocalOffset() + t);
}
// The time from the fix to the next gate (sign -1: since the gate) over the
// gate's time; else when the start window opens; else no value.
void GateLines(Value& v, const NavTaskState& t, double sign) {
  if (Set(t.nextGate) && Set(v.Fix().time)) {
    v.DurationAs(1, sign * (t.nextGate - v.Fix().time), kUnset);
    v.line2 = v.LocalTime(t.nextGate);
  } else if (Set(t.windowOpens)) {
    v.line1 = TranslatedText(45975, L"open");
    v.line2 = v.LocalTime(t.windowOpens);
  } else {
    v.None();
  }
}
void GateCountdown(Value& v, const NavTaskState& t) { GateLines(v, t, 1); }
void TaskDelta(Value& v) {
  const NavTaskState t = v.Source().Task(v.Fix());
  if (BeforeGates(t)) {
    v.box.name = L"Time2Go";
    return GateCountdown(v, t);
  }
  v.box.name = L"tDelta";
  const double delta = v.Source().TaskTimeDelta(v.Fix());
  if (!Set(delta)) return v.None();
  v.Duration(delta, v.Source().TaskRemainingMinTime(v.Fix()));
}
void TimeToGate(Value& v) { GateCountdown(v, v.Source().Task(v.Fix())); }
void TaskRemainingTime(Value& v) {
  const double t = v.Source().TaskRemainingMinTime(v.Fix());
  if (!Set(t) || t < 0) return v.None();
  v.Duration(t, kUnset);
}
void TaskRequiredGlide(Value& v) {
  v.line1 = v.Glide(v.Source().Task(v.Fix()).requiredGlideRatio);
  v.line2 = L"-";
}
// The cap in the shown unit, rounded to a round number.
double GateSpeedCap(double factor) {
  const double c = factor * kGateSpeedCap;
  if (c >= 100) return std::round(c / 100) * 100;
  if (c >= 10) return std::round(c / 10) * 10;
  return c;
}
void SpeedToGate(Value& v, const NavTaskState& t) {
  v.line1 = L"---";
  const CGpsFix& f = v.Fix();
  if (t.currentPoint != 0 || t.pointCount <= 0 || !Set(t.nextGate) || !Set(f.time)) return;
  double distance = 0, bearing = 0;
  if (!Set(f.latitude) || !Set(f.longitude) || !Set(t.startLatitude) || !Set(t.startLongitude) ||
      !DistanceBearing(distance, bearing, f.longitude, f.latitude, t.startLongitude, t.startLatitude))
    return;
  const double seconds = (t.nextGate - f.time) * kNavValuesTaskSecondsPerDay;
  if (!(seconds > 0)) return;
  const double speed = distance / seconds;
  const double factor = v.Units().Quantity(EQuantity::XcSpeed).factor;
  const double cap = GateSpeedCap(factor);
  v.line1 = speed < cap / factor ? v.Xc(speed) : FormattedText(L">%.0f", cap);
}
void TaskSpeed(Value& v) {
  const NavTaskState t = v.Source().Task(v.Fix());
  v.line2 = v.Unit(EQuantity::XcSpeed);
  if (BeforeGates(t)) {
    v.box.name = L"VtoGate";
    return SpeedToGate(v, t);
  }
  v.box.name = L"Tsk.Sp";
  v.line1 = v.Xc(v.Source().TaskSpeed(v.Fix()));
}
void RecentSpeed(Value& v) {
  const int32_t seconds = v.c.settings.system.statTime;
  v.box.name = FormattedText(L"%d'.Sp", seconds / 60);
  const double speed =
      v.Source().Task(v.Fix()).started ? v.Source().RecentTaskSpeed(v.Fix()) : v.Source().TraceSpeed(seconds);
  v.line1 = v.Xc(speed);
  v.line2 = v.Unit(EQuantity::XcSpeed);
}
void TaskRequiredSpeed(Value& v) {
  v.line1 = v.Xc(v.Source().TaskRequiredSpeed(v.Fix()));
  v.line2 = v.Unit(EQuantity::XcSpeed);
}
// Since the gate (negative before it), or when the window opens.
void Gate(Value& v) { GateLines(v, v.Source().Task(v.Fix()), -1); }

constexpr Entry kNavValuesTaskRows[] = {
    {42, Remaining},         {43, TaskArrival}, {44, TaskTimeEnRoute},   {45, TaskArrivalTime},
    {46, TaskDelta},         {47, TaskRemainingTime}, {48, TaskRequiredGlide}, {49, TaskSpeed},
    {50, RecentSpeed},       {56, TaskRequiredSpeed}, {84, Gate},        {86, TimeToGate},
    {95, TaskRequiredAltitude},
};

}  // namespace

Row TaskRow(int32_t id) { return FindRow(kNavValuesTaskRows, id); }

}  // namespace navbox
