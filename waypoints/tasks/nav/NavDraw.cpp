// The task on the map: zones with labels, the alternative starts before the
// start, the course line through the area targets flown and its arrowheads.
#include <algorithm>
#include <cmath>

#include "core/geo/ClipSegment.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"
#include "waypoints/tasks/nav/NavPointValues.h"
#include "waypoints/tasks/nav/TaskDraw.h"
#include "waypoints/zone/OzPainter.h"

namespace {

constexpr double kBarbAngle = 0.3141592653589793;  // 18 degrees

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, which keeps rounding symmetric
// around the origin.
long RoundAway(double v) { return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// The part inside the clip; false when none, or when it rounds to one pixel.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const plat::RECT& r) {
  // The right and bottom edges of the rectangle lie just outside it, hence the minus one.
  if (!ClipSegmentToBox(x0, y0, x1, y1, r.left, r.top, r.right - 1, r.bottom - 1)) return false;
  return RoundAway(x0) != RoundAway(x1) || RoundAway(y0) != RoundAway(y1);
}

}  // namespace

// Puts the head at the end of the visible part of the leg, so a leg that runs off the map still
// shows its direction at the edge. Legs outside the clip, or within one pixel, get none.
void DrawArrowHead(IOzPainter& painter, plat::POINT from, plat::POINT to, const plat::RECT& clip, int32_t screenScale) {
  double x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  if (!ClipSegment(x0, y0, x1, y1, clip)) return;
  const plat::POINT end{static_cast<int32_t>(RoundAway(x1)), static_cast<int32_t>(RoundAway(y1))};
  // Screen y grows downwards, so the difference is reversed: 0 points up and angles grow
  // clockwise. A leg to the right gives 90 degrees, and its barbs run back to the left at 72 and
  // 108.
  const double a = std::atan2(x1 - x0, y0 - y1);
  // Grows with the screen scale: 4 pixels at scale 1 and 7 at scale 2.
  const double length = 3.0 * screenScale + 1;
  plat::POINT barbs[3];
  barbs[1] = end;
  int k = 0;
  for (double b : {a + kBarbAngle, a - kBarbAngle}) {
    barbs[k] = plat::POINT{static_cast<int32_t>(RoundAway(end.x - length * std::sin(b))),
                           static_cast<int32_t>(RoundAway(end.y + length * std::cos(b)))};
    // Slot 1 holds the tip, so the second barb goes to slot 2 and the line runs barb, tip, barb.
    k = 2;
  }
  painter.Polyline(barbs, 3, false, true);
}

void DrawCourseArrows(IOzPainter& painter, const plat::POINT* points, int32_t count, const plat::RECT& clip,
                      int32_t screenScale) {
  for (int32_t i = 1; i < count; ++i) DrawArrowHead(painter, points[i - 1], points[i], clip, screenScale);
}

// Draws the zones first and the course over them, and returns how many entries of points are
// valid. The first drawnAtTargets points are placed at their area target if one is set, the rest
// at their own position.
int32_t CActiveTask::DrawTask(IOzPainter& painter, const STaskDrawStyle& style, int32_t drawnAtTargets,
                           CPointArray& points, int32_t highlight) {
  // The Reader moves the current point and the area targets on: the drawing
  // reads them between two of its steps.
  auto navigator = LockNavigator();
  const int32_t count = GetCount();
  if (count == 0) return 0;
  if (highlight == -1) highlight = currentPoint;
  const OzTaskRules rules = options.GetZoneRules();
  CPointArray scratch;
  // The array only grows between calls, so entries beyond the returned count may be left from an
  // earlier drawing.
  if (points.size() < size_t(count + 1)) points.resize(size_t(count + 1));
  int32_t drawn = 0;
  for (int32_t j = 0; j < count; ++j) {
    CTaskRunPoint* p = GetPoint(j, ITF_LOCK_SHARED);
    if (!p) continue;
    // The label is left empty when the waypoint layer already writes the name, so it does not
    // appear twice.
    const bool toWaypointLayer = style.labelsByWaypointLayer && p->GetSourceWaypoint();
    p->zone.Draw(painter, &rules, style.zones, scratch, j, highlight, true, toWaypointLayer ? L"" : p->GetDisplayName());
    const bool atTarget = j < drawnAtTargets && nav::IsSet(nav::AreaLongitude(*p)) && nav::IsSet(nav::AreaLatitude(*p));
    // Points that cannot be had leave no hole, so an entry's place here can be lower than its task
    // index.
    points[size_t(drawn++)] = atTarget ? painter.Project(nav::AreaLongitude(*p), nav::AreaLatitude(*p))
                                       : painter.Project(p->longitude, p->latitude);
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
  }
  // Alternative starts matter only until the start is behind. A highlight of -1 can remain here
  // when currentPoint is itself -1.
  if (highlight == 0 || highlight == -1) {
    for (int32_t k = 0; k < starts.GetCount(); ++k) {
      CTaskRunPoint* s = starts.GetStart(k, ITF_LOCK_SHARED);
      if (!s) continue;
      s->zone.Draw(painter, &rules, style.zones, scratch, 0, highlight, true, s->GetDisplayName());
      s->Unlock(ITF_LOCK_SHARED);
      s->Release();
    }
  }
  painter.Select(style.course);
  painter.Polyline(points.data(), drawn, false, true);
  DrawCourseArrows(painter, points.data(), drawn, style.clip, style.zones.screenScale);
  return drawn;
}
