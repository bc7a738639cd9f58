/*
 * Draws the flown path from a private copy of the trace points, working from the newest back to
 * the oldest. The points are split into runs that lie inside the view box; each run is thinned by
 * marking the points to keep, then joined by lines. When a tail is asked for, the copy is divided
 * at the thermal's start, and the newer part is drawn last, wider and in the climb colours. Each
 * line segment gets its pen from TraceColour, with the page's own pens for engine runs and for
 * points without a value.
 */
#include "mapscreen/view/TraceLayer.h"

#include <algorithm>
#include <vector>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "flight/trace/ColourRamp.h"
#include "flight/trace/FlightTrace.h"
#include "flight/trace/TraceSimplify.h"
#include "flight/trace/TracePoint.h"
#include "input/fix/GpsFix.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"

namespace {
constexpr int32_t kClimbFillMode = 1, kVarioMode = 2, kAltitudeMode = 3, kSpeedMode = 4;
constexpr float kVarioRange = 500.0f;  // 0.01 m/s: the scale of mode 2 ends at 5 m/s
constexpr double kTailLeadDays = 60.0 / 86400.0;
constexpr double kSpacingPixels = 7.0;

// The comparisons are strict, so a point exactly on the edge is outside. An unset coordinate also
// counts as outside and therefore ends a run.
bool Inside(const TracePoint& p, const double box[4]) {
  return p.longitude != trace::kUnsetFloat && p.latitude != trace::kUnsetFloat && p.longitude > box[0] &&
         p.longitude < box[2] && p.latitude < box[1] && p.latitude > box[3];
}

// The pen of a point: the engine pen, its colour in the mode, else the page's trace pen.
void SelectPointPen(CCanvas& canvas, const CMapPage& page, int32_t mode, const TracePoint& p,
                    const TracePoint& minimum, const TracePoint& maximum, int width) {
  uint32_t colour = 0;
  if (p.flags & fix::kEngineRunning) {
    canvas.SetPenColor(page.flightPens[kEnlColor].GetPenColor());
    canvas.SetPenWidth(std::max<int>(page.flightPens[kEnlColor].GetPenWidth(), 1));
    return;
  }
  canvas.SetPenColor(TraceColour(mode, p, minimum, maximum, colour) ? colour
                                                                     : page.flightPens[kFltColor].GetPenColor());
  canvas.SetPenWidth(width);
}

// Joins the marked points of first..last (and always the ends) newest first.
void DrawRun(CCanvas& canvas, const CProjection& projection, const CMapPage& page, int32_t mode,
             const std::vector<TracePoint>& points, int32_t first, int32_t last, const TracePoint& minimum,
             const TracePoint& maximum, int width, bool all) {
  bool moved = false;
  // Going backwards, the pen is chosen at the point a line arrives at, so each segment has the
  // colour of its older end. The newest point only sets the starting position.
  for (int32_t i = last + 1; i-- > first;) {
    const TracePoint& p = points[static_cast<size_t>(i)];
    // The ends are drawn even without a mark, so thinning cannot shorten the run.
    if (!all && i != first && i != last && !(p.flags & trace::kKeptMark)) continue;
    int32_t x = 0, y = 0;
    projection.WorldToScreen(p.longitude, p.latitude, &x, &y);
    if (!moved) {
      canvas.MoveTo(x, y);
      moved = true;
      continue;
    }
    SelectPointPen(canvas, page, mode, p, minimum, maximum, width);
    canvas.LineTo(x, y, false, true);
  }
}
}  // namespace

// The colour is written only when the result is true, so the caller must check the result before
// using it.
bool TraceColour(int32_t mode, const TracePoint& p, const TracePoint& minimum, const TracePoint& maximum,
                 uint32_t& colour) {
  float scale = 0, offset = 0;
  switch (mode) {
    case kClimbFillMode:
      if (p.vario == trace::kUnset16 || !g_settings) return false;
      colour = g_settings->polar.GetClimbColour(p.vario / 100.0);
      return true;
    case kVarioMode: {
      if (p.vario == trace::kUnset16) return false;
      // Climb from yellow to red, sink from cyan to blue, over 5 m/s each way.
      ramp::RampParameters(kVarioMode, -kVarioRange, kVarioRange, scale, offset);
      const float v = std::clamp<float>(p.vario, -kVarioRange, kVarioRange);
      // The shift keeps climb and sink apart: 200 becomes 700, -200 becomes -700, and 0 goes with
      // sink as -500.
      colour = ramp::RampColour(v + (v <= 0 ? -kVarioRange : kVarioRange), scale, offset);
      return true;
    }
    case kAltitudeMode:
      // Without a minimum there is no range to scale the value into, so the point has no colour in
      // this mode.
      if (p.navigationAltitude == trace::kUnsetFloat || minimum.navigationAltitude == trace::kUnsetFloat) return false;
      ramp::RampParameters(kAltitudeMode, minimum.navigationAltitude, maximum.navigationAltitude, scale, offset);
      colour = ramp::RampColour(p.navigationAltitude, scale, offset);
      return true;
    case kSpeedMode:
      if (p.groundSpeed == trace::kUnset16 || minimum.groundSpeed == trace::kUnset16) return false;
      ramp::RampParameters(kSpeedMode, minimum.groundSpeed, maximum.groundSpeed, scale, offset);
      colour = ramp::RampColour(p.groundSpeed, scale, offset);
      return true;
    default:
      return false;
  }
}

void DrawFlightTrace(CCanvas& canvas, const CProjection& projection, const CMapPage& page, CFlightTrace& trace,
                     const STraceDraw& draw) {
  // One copy of the points drawn: the Reader may thin the trace meanwhile, and
  // the drawing's marks stay out of the trace (and of its recovery file).
  TracePoint newest;
  if (!trace.GetLastPoint(newest)) return;
  const int32_t first = draw.fromTime == -16384.0 ? 0 : std::max(trace.FindByTime(draw.fromTime), 0);
  std::vector<TracePoint> points = trace.CopyPoints(first, trace.GetCount() - 1);
  // Taken from the copy and not from the trace, whose count may have changed since.
  const int32_t count = static_cast<int32_t>(points.size());
  if (count < 2) return;
  int32_t last = count - 1;
  int32_t tailFirst = -1;
  if (draw.tail && draw.tailStart != -16384.0 && draw.tailStart < points.back().time) {
    // The current climb from a minute before the thermal began.
    const double from = draw.tailStart - kTailLeadDays;
    // Ends at the last point not later than the lead time, but at least at 1, so that an older
    // point exists to join on to. With points every 30 s from 0 and a thermal start at 130 s, the
    // lead time is 70 s and the index stops at 2 (60 s). The normal trace then ends at point 1,
    // where the tail begins, so the two meet without a gap.
    tailFirst = 1;
    while (tailFirst < last && points[static_cast<size_t>(tailFirst + 1)].time <= from) ++tailFirst;
    last = std::max(0, tailFirst - 1);
  }
  TracePoint minimum, maximum;
  trace.GetExtremes(minimum, maximum);
  const int width = std::max<int>(page.flightPens[kFltColor].GetPenWidth(), 1);
  // Seven screen pixels in metres: at 10 metres per pixel, 70 m.
  const double spacing = kSpacingPixels * projection.GetMetresPerPixel();
  // Runs of points inside the view, newest first; each simplified to the screen.
  int32_t runEnd = -1;
  // The loop runs on to -1, which counts as outside and so closes a run that reaches point 0.
  for (int32_t i = last + 1; i-- > -1;) {
    const bool inside = i >= 0 && Inside(points[static_cast<size_t>(i)], draw.viewBox);
    if (inside && runEnd < 0) runEnd = i;
    if (inside || runEnd < 0) continue;
    // Point i is the first one outside, so the run starts just after it. A run of one point has no
    // line to draw and is skipped.
    const int32_t a = i + 1, b = runEnd;
    if (b > a) {
      // Must come before DrawRun, which skips the inner points that do not carry this mark.
      trace::SimplifyPoints(points.data(), a, b, 0.0, spacing, trace::kKeptMark);
      DrawRun(canvas, projection, page, page.fltColorKind, points, a, b, minimum, maximum, width, false);
    }
    runEnd = -1;
  }
  // The tail ignores the page's colour mode and is neither clipped to the view box nor thinned.
  // Its width doubles up to a gain of 4: a pen of 3 becomes 6, a pen of 6 becomes 10.
  if (tailFirst > 0)
    DrawRun(canvas, projection, page, kVarioMode, points, tailFirst - 1, count - 1, minimum, maximum,
            std::min(2 * width, width + 4), true);
}
