// The statistics of the whole flight and of its last minutes, and their texts.
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"
#include "flight/FlightSettings.h"
#include "flight/computer/FlightServices.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskNavHost.h"

namespace {
// Marks a figure that could not be computed; it is compared exactly, so it must be passed on as it
// is and never scaled or added to.
constexpr double kFltStatReportUnset = SFltStatValues::kUnset;
bool FltStatReportIsSet(double v) { return v != kFltStatReportUnset; }

// The still-air duration: the time spent climbing back what was lost taken away.
double XcSpeed(double distance, double seconds, double energyChange, double averageVario, double shortest) {
  // A zero average vario would divide by zero below, and an unset input would turn its marker into
  // a plausible-looking speed.
  if (!FltStatReportIsSet(distance) || !FltStatReportIsSet(averageVario) || averageVario == 0 || !FltStatReportIsSet(energyChange)) return kFltStatReportUnset;
  // A net loss lengthens the time and a net gain shortens it: 72000 m in 3600 s with 500 m lost at
  // 2 m/s gives 3600 + 250 = 3850 s, so 18.7 m/s instead of 20.
  const double corrected = seconds - energyChange / averageVario;
  // A large gain can take the corrected time down to zero or below, where the quotient means
  // nothing.
  return corrected > shortest ? distance / corrected : kFltStatReportUnset;
}

}  // namespace

// Subtracts the running totals held in two trace points. Times are in days, so the duration is
// too, while the circling time is in seconds; callers convert the duration alone. If either index
// has no point, the default record comes back.
SFlightStatistics CFltStat::Between(int32_t first, int32_t last) const {
  SFlightStatistics s;
  const CFlightTrace& trace = Trace();
  TracePoint a, b;
  if (!trace.GetPoint(first, a) || !trace.GetPoint(last, b)) return s;
  s.duration = b.time - a.time;
  s.circlingTime = b.circlingTime - a.circlingTime;
  // Without circling between the points the average vario keeps its default, which also rules out
  // an XC speed.
  if (s.circlingTime > 0) s.averageVario = (b.circlingGain - a.circlingGain) / s.circlingTime;
  return s;
}

// Duration, circling and average vario run from take-off to the last flying time; distance and
// speed come from the optimized route and its own start and end times.
SFlightStatistics CFltStat::GetFlightStatistics() const {
  const SFltStatValues v = Snapshot();
  const CFlightTrace& trace = Trace();
  const int32_t first = trace.FindByTime(v.takeOffTime), last = trace.FindByTime(v.lastFlyingTime);
  SFlightStatistics s = Between(first, last);
  double metres = 0, from = 0, to = 0;
  // Without a route the figures from the trace still go back to the caller.
  if (!GetFlightServices().GetOptimizedRoute(ReadFlightSettings().optLegs, metres, from, to)) return s;
  s.distance = metres;
  // The route's times are in days: 0.500 to 0.625 gives 10800 s.
  const double seconds = (to - from) * 86400.0;
  if (seconds > 0) s.averageSpeed = metres / seconds;
  TracePoint a, b;
  if (trace.GetPoint(first, a) && trace.GetPoint(last, b) && a.energyAltitude != trace::kUnsetFloat &&
      b.energyAltitude != trace::kUnsetFloat)
    s.xcSpeed = XcSpeed(metres, seconds, b.energyAltitude - a.energyAltitude, s.averageVario, 0.0);
  return s;
}

SFlightStatistics CFltStat::GetRecentStatistics(int32_t seconds) const {
  return GetRecentStatistics(seconds, GetActiveTask());
}

// While the task is started the window lies within it: it ends at the finish
// once reached, begins no earlier than the start, and its distance is the
// task distance covered in it.
SFlightStatistics CFltStat::GetRecentStatistics(int32_t seconds, CActiveTask& task) const {
  const CFlightTrace& trace = Trace();
  // Held while the reached times and the achieved distance are read, so that they belong to the
  // same state of the task; released before the plain arithmetic.
  auto navigator = task.LockNavigator();
  double started = kFltStatReportUnset, finished = kFltStatReportUnset;
  const bool onTask = task.GetReachedTimes(started, finished);
  TracePoint newest;
  if (!trace.GetLastPoint(newest)) return {};
  int32_t last = trace.GetCount() - 1;
  if (onTask && FltStatReportIsSet(finished)) {
    last = trace.FindByTime(finished);
    // The finish point replaces the newest one because the window's start and the closing energy
    // altitude are both taken from it.
    if (!trace.GetPoint(last, newest)) return {};
  }
  // The window is given in seconds but trace times are in days: 600 s is about 0.0069.
  double from = newest.time - seconds / 86400.0;
  if (onTask && FltStatReportIsSet(started) && from < started) from = started;
  const int32_t first = trace.FindByTime(from);
  SFlightStatistics s = Between(first, last);
  TracePoint a;
  const bool hasFirst = trace.GetPoint(first, a);
  if (onTask) {
    if (hasFirst) {
      STaskTracePoint at;
      at.time = a.time;
      at.latitude = a.latitude;
      at.longitude = a.longitude;
      // The distance inside the window is what is achieved now less what was achieved at its first
      // point: 120000 m less 95000 m leaves 25000 m.
      const double before = task.GetAchievedDistanceAt(at);
      if (FltStatReportIsSet(before) && FltStatReportIsSet(task.achievedDistance)) s.distance = task.achievedDistance - before;
    }
  } else {
    // Off a task there is no achieved distance, so the length of the flown path between the two
    // points is used.
    s.distance = trace.GetPathDistance(first, last);
  }
  navigator.unlock();
  // An unset duration counts as zero, which makes the test below leave out both speeds.
  const double duration = FltStatReportIsSet(s.duration) ? s.duration * 86400.0 : 0;
  if (!FltStatReportIsSet(s.distance) || !(duration > 0)) return s;
  s.averageSpeed = s.distance / duration;
  // The last argument demands more than one second of corrected time, which keeps a short window
  // from giving an enormous speed.
  if (hasFirst && a.energyAltitude != trace::kUnsetFloat && newest.energyAltitude != trace::kUnsetFloat)
    s.xcSpeed = XcSpeed(s.distance, duration, newest.energyAltitude - a.energyAltitude, s.averageVario, 1.0);
  return s;
}

void FormatFlightStatistics(std::wstring& text1, std::wstring& text2, std::wstring& text3,
                            const SFlightStatistics& s) {
  std::unique_ptr<CUnitConverter> own;
  CUnitConverter* units = g_activeUnits;
  if (!units) {
    // With no active converter a temporary one is made; own keeps it alive until the texts are
    // built.
    own = std::make_unique<CUnitConverter>();
    units = own.get();
  }
  std::wstring vario, speed, xc, distance;
  units->FormatVertSpeed(vario, L"%.1f", s.averageVario, true);
  units->FormatXcSpeed(speed, L"%.1f", s.averageSpeed, true);
  units->FormatXcSpeed(xc, L"%.1f", s.xcSpeed, true);
  // Only the distance is tested here; the vario and both speeds go to the converter as they are,
  // unset or not.
  if (FltStatReportIsSet(s.distance)) units->FormatDistanceWithUnit(distance, s.distance);
  else distance = L"---";
  text1 = L"Avg.vario: " + vario + L"\r\nAvg.speed: " + speed + L"\r\nXC speed: " + xc + L"\r\nDis.flown: " + distance;
  const double seconds = FltStatReportIsSet(s.duration) ? s.duration * 86400.0 : 0;
  // Both times are in seconds here: 1500 s of circling in 6000 s gives 25%.
  text2 = seconds > 0 && FltStatReportIsSet(s.circlingTime) ? FormattedText(L"%ls: %.0f%%", L"Circling", s.circlingTime * 100 / seconds)
                                               : FormattedText(L"%ls: ---%%", L"Circling");
  if (seconds > 0) {
    // Rounded once before it is split, so that no field can show 60: 5025.6 s becomes 5026 and
    // reads 1:23:46.
    const long whole = std::lround(seconds);
    text3 = FormattedText(L"%ls: %2d:%02d:%02d", L"Duration", static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60),
                   static_cast<int>(whole % 60));
  } else {
    text3 = FormattedText(L"%ls: --:--:--", L"Duration");
  }
}

void FormatWholeFlightStatistics(std::wstring& text1, std::wstring& text2, std::wstring& text3) {
  FormatFlightStatistics(text1, text2, text3, GetFltStat().GetFlightStatistics());
}

void FormatRecentStatistics(int32_t seconds, std::wstring& text1, std::wstring& text2, std::wstring& text3) {
  FormatFlightStatistics(text1, text2, text3, GetFltStat().GetRecentStatistics(seconds));
}
