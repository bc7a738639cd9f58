// The final glide symbol's texts and margin from the fix and the target: the
// task's glide, the start conditions before a task start, or the glide to
// any other target.
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "flight/trace/FlightTrace.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/ItemText.h"
#include "mapscreen/symbols/FinalGlideSym.h"
#include "mapscreen/symbols/SymbolText.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskNavHost.h"

namespace {

constexpr double kFinalGlideUpdateUnset = -16384.0;
// Fix and gate times count in days, while the task options hold seconds; dividing by this brings
// the options to the same scale.
constexpr double kFinalGlideUpdateSecondsPerDay = 86400.0;
constexpr plat::COLORREF kRed = 255;
constexpr plat::COLORREF kFinalGlideUpdateBlack = 0;
// Colours are stored as 0xBBGGRR, so this is red 255, green 192, blue 127, and a plain 255 is pure
// red.
constexpr plat::COLORREF kFinalGlideUpdateOrange = 0x7FC0FF;

// The comparison is exact, so an unset value loses its meaning once arithmetic has touched it:
// -16384 plus 1 passes as known.
bool FinalGlideUpdateKnown(double v) { return v != kFinalGlideUpdateUnset; }

// Collects one update. The helpers fill in just what they know, and the rest keeps these defaults:
// empty lines, no marker, red. The prefix gathers a letter for each start condition and ends up in
// front of the figure in the second line.
struct GlideTexts {
  std::wstring lines[4];
  int32_t marker = CFinalGlideSym::kNoMarker;
  plat::COLORREF colour = kRed;
  std::wstring prefix;
};

std::wstring Mc(const wchar_t* format) {
  return mapsymbols::VertSpeed(format, mapitems::ProgramSettings().polar.mc);
}

// The margin in chevrons: the own glide ratio against the required one.
int32_t GlideMarker(double distance, double heightNeeded, double required) {
  // A height of zero would divide by zero, so it counts as unknown like an unset input.
  if (!FinalGlideUpdateKnown(distance) || !FinalGlideUpdateKnown(heightNeeded) || !FinalGlideUpdateKnown(required) || heightNeeded == 0) {
    return CFinalGlideSym::kNoMarker;
  }
  // 30000 over 1000 is 30, and against a required 25 that makes 5 chevrons. The cast cuts towards
  // zero, so 0.9 shows none. A negative requirement counts as 1000, which pushes the marker far
  // down.
  return static_cast<int32_t>(distance / heightNeeded - (required < 0 ? 1000.0 : required));
}

// Ground speed above the start limit, in the display unit, as chevrons.
int32_t SpeedExcessMarker(double excess) {
  const struct {
    double above;
    int32_t marker;
  } steps[] = {{15, 6}, {10, 5}, {5, 4}, {2, 3}, {1, 2}, {0, 1}, {-1, 0}, {-2, -1}, {-3, -2}, {-4, -3}, {-5, -4}, {-10, -5}};
  // The steps run from high to low and the first one exceeded wins: 3 gives marker 3, exactly 0
  // falls through to the step above -1 and gives 0, and -10 or less ends at -6.
  for (const auto& s : steps)
    if (excess > s.above) return s.marker;
  return -6;
}

// Needs both options and some time left. On false nothing in t has changed, so the caller can go
// on to the other start rules.
bool BelowAltitudeStart(const CActiveTask& task, GlideTexts& t) {
  const CTaskOptions& o = task.options;
  if (!(o.belowTime > 0 && o.belowAltitude > 0 && task.belowTimeLeft > 0)) return false;
  std::wstring seconds;
  mapsymbols::Units().FormatInt(seconds, task.belowTimeLeft);
  t.lines[0] = seconds + L"s";
  t.lines[1] = L"B" + Mc(L"%.1f");
  t.lines[2] = mapsymbols::AltSigned(task.belowAltitudeMargin);
  // One chevron for each full 10 of margin: 35 gives 3 and -35 gives -3. Drawing stops at six.
  if (FinalGlideUpdateKnown(task.belowAltitudeMargin)) t.marker = static_cast<int32_t>(task.belowAltitudeMargin / 10);
  return true;
}

// Returns true whenever an event start applies, even after its last phase has run out. The first
// line then stays empty, and the gates are still not consulted.
bool PilotEventStart(const CActiveTask& task, const CGpsFix* fix, GlideTexts& t) {
  const CTaskOptions& o = task.options;
  ITaskNavHost* host = GetTaskNavHost();
  const double event = host ? host->GetPilotEventTime() : kFinalGlideUpdateUnset;
  if (!fix || !FinalGlideUpdateKnown(fix->time) || !(event > 0) || o.pevValidStart < 1 || (o.pevAfter < 1 && o.pevBefore < 1)) {
    return false;
  }
  t.prefix += L"E";
  const double w = fix->time - event;
  // The phase ends are added up from the event. With 600 before, 480 valid and 300 after, they
  // fall at 600, 1080 and 1380 seconds; 700 seconds after the event the line counts down the
  // remaining 380 in black.
  const double t1 = o.pevBefore / kFinalGlideUpdateSecondsPerDay, t2 = t1 + o.pevValidStart / kFinalGlideUpdateSecondsPerDay;
  const double t3 = t2 + o.pevAfter / kFinalGlideUpdateSecondsPerDay;
  if (t1 > 0 && w < t1) {
    t.lines[0] = L"-" + mapsymbols::DurationLine(t1 - w);
  } else if (w < t2) {
    t.lines[0] = mapsymbols::DurationLine(t2 - w);
    t.colour = kFinalGlideUpdateBlack;
  } else if (o.pevAfter > 0 && w < t3) {
    t.lines[0] = L"-" + mapsymbols::DurationLine(t3 - w);
    t.colour = kFinalGlideUpdateOrange;
  }
  return true;
}

void GateStart(const CActiveTask& task, const CGpsFix* fix, GlideTexts& t) {
  const CTaskOptions& o = task.options;
  // Without a fix time, a first gate and an interval there is no gate start, and the prefix stays
  // as it was.
  if (!fix || !FinalGlideUpdateKnown(fix->time) || !(o.firstGateTime > 0) || o.gateInterval == 0) return;
  t.prefix += L"I";
  // Before the first gate the window opens with it.
  const double opening = FinalGlideUpdateKnown(task.openGateTime) ? task.openGateTime : task.nextGateTime;
  if (!FinalGlideUpdateKnown(opening)) {
    t.lines[0] = L"---";
    return;
  }
  // Negative until the gate opens. The plus sign is added from the moment of opening on, so 0
  // already carries it.
  const double since = fix->time - opening;
  t.lines[0] = (since >= 0 ? L"+" : L"") + mapsymbols::DurationLine(since);
  t.colour = kFinalGlideUpdateBlack;
}

// GetPoint hands out the point locked and referenced, so the elevation is copied first and then
// both the lock and the reference are given back.
double StartElevation(CActiveTask& task) {
  CTaskRunPoint* start = task.GetPoint(0, ITF_LOCK_SHARED);
  if (!start) return kFinalGlideUpdateUnset;
  const double elevation = start->elevation;
  start->Unlock(ITF_LOCK_SHARED);
  start->Release();
  return elevation;
}

// The glide ratio the start height is judged by.
double StartGlideRatio(const CGpsFix& fix, const CTargetDataBase& target) {
  // While circling, the ratio comes from the polar: a speed of 30 with a headwind of 5 and a sink
  // of 1 gives 25. Otherwise the flight trace supplies the ratio.
  const CGliderPolar& polar = mapitems::ProgramSettings().polar;
  double g = kFinalGlideUpdateUnset;
  if (fix.IsCircling()) {
    const CPolarFigures figures = polar.Figures();
    const double speed = figures.stf.speed;
    const double sink = figures.Sink(speed);
    if (sink != 0) g = (speed - target.headwind) / sink;
  } else {
    g = GetFlightTrace().GetGlideRatio(true);
  }
  // An unknown, zero or negative ratio becomes 1000, which keeps the later division valid and
  // makes the height lost on the way almost nothing: 5 on a distance of 5000.
  return (!FinalGlideUpdateKnown(g) || g <= 0) ? 1000.0 : g;
}

void NearStart(CActiveTask& task, const CGpsFix& fix, const CTargetDataBase& target, GlideTexts& t) {
  const CTaskOptions& o = task.options;
  const double altitude = FinalGlideUpdateKnown(fix.navigationAltitude) ? fix.GetDisplayAltitude() : kFinalGlideUpdateUnset;
  double height = FinalGlideUpdateKnown(altitude) ? altitude - StartElevation(task) : kFinalGlideUpdateUnset;
  // A start altitude limit replaces the start's elevation as the reference, so the height then
  // counts from the limit and is negative below it.
  if (FinalGlideUpdateKnown(o.maxStartAltitude)) {
    height = FinalGlideUpdateKnown(altitude) ? altitude - o.maxStartAltitude : kFinalGlideUpdateUnset;
    t.prefix += L"A";
  }
  if (FinalGlideUpdateKnown(o.maxStartGroundSpeed)) {
    t.prefix += L"G";
    if (FinalGlideUpdateKnown(fix.groundSpeed)) {
      const double factor = mapsymbols::Units().Quantity(EQuantity::Speed).factor;
      // The step table is in display units, so the excess is scaled first: with a factor of 3.6, 2
      // over the limit becomes 7.2 and gives marker 4.
      t.marker = SpeedExcessMarker((fix.groundSpeed - o.maxStartGroundSpeed) * factor);
    }
    t.colour = fix.groundSpeed > o.maxStartGroundSpeed ? kRed : kFinalGlideUpdateBlack;
    // Replaces the countdown that an event or gate start may have put in the first line; the
    // colour above replaces theirs too.
    mapsymbols::Units().FormatSpeedAuto(t.lines[0], fix.groundSpeed, false);
  }
  const double g = StartGlideRatio(fix, target);
  // The height expected on reaching the start: 300 now, less 5000 / 25 = 200 for the way there,
  // leaves 100.
  t.lines[2] = mapsymbols::AltSigned(FinalGlideUpdateKnown(height) && FinalGlideUpdateKnown(target.distance) ? height - target.distance / g : kFinalGlideUpdateUnset);
  if (t.prefix.empty()) t.prefix = L"S ";
  t.lines[1] = t.prefix + Mc(L"%.1f");
}

void TaskGlide(const CActiveTask& task, GlideTexts& t) {
  t.marker = GlideMarker(task.distanceToGo, task.heightToFinish, task.requiredGlideRatio);
  // A prefix from an event or gate start survives here, as do its first line and colour; T marks a
  // task glide without them.
  if (t.prefix.empty()) t.prefix = L"T";
  t.lines[1] = t.prefix + Mc(L" %.1f");
  t.lines[2] = mapsymbols::AltSigned(task.arrivalMargin);
  t.lines[3] = mapsymbols::AltSigned(task.arrivalMarginBestGlide);
}

void TaskTexts(const CGpsFix* fix, const CTargetDataBase& target, GlideTexts& t) {
  CActiveTask& task = GetActiveTask();
  // The Reader writes the navigator's results under this lock.
  auto navigator = task.LockNavigator();
  // Order matters before the start: a below-altitude start settles everything, an event start
  // shuts out the gates, and near the start its height and speed take the place of the task glide.
  if (task.currentPoint == 0) {
    if (BelowAltitudeStart(task, t)) return;
    if (!PilotEventStart(task, fix, t)) GateStart(task, fix, t);
    if (task.options.nearFinish && fix) {
      NearStart(task, *fix, target, t);
      return;
    }
  }
  TaskGlide(task, t);
}

void TargetTexts(const CTargetDataBase& target, GlideTexts& t) {
  t.marker = GlideMarker(target.distance, target.heightNeeded, target.requiredGlideRatio);
  // Without a known clearance the first line stays empty, and the drawing then leaves it out.
  if (FinalGlideUpdateKnown(target.obstructionClearance)) t.lines[0] = mapsymbols::AltSigned(target.obstructionClearance);
  t.lines[1] = Mc(L"%.1f");
  t.lines[2] = mapsymbols::AltSigned(target.arrivalHeight);
  t.lines[3] = mapsymbols::AltSigned(target.arrivalHeightBestGlide);
}

}  // namespace

// Everything is built in a fresh t and then copied over, so no text of an earlier target survives.
// Without a target the lines become empty and the marker unknown, which Draw shows as the hollow
// shape.
void CFinalGlideSym::Update(const CGpsFix* fix, const CFastValue*, const CTargetDataBase* target, double) {
  GlideTexts t;
  if (target && target->kind == kTargetTaskPoint) TaskTexts(fix, *target, t);
  else if (target) TargetTexts(*target, t);
  for (int i = 0; i < 4; ++i) m_lines[i] = t.lines[i];
  m_marker = t.marker;
  m_line1Colour = t.colour;
}
