// The side view's cut of the zone of the task point flown to: its crossing
// with the course line as a band, or with the finish cone as a funnel.
#include <algorithm>
#include <cmath>

#include "config/mappage/MapPage.h"
#include "core/geo/Geodesy.h"
#include "mapscreen/items/side/SideFrame.h"
#include "mapscreen/items/side/SideSym.h"
#include "render/canvas/Canvas.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

// Longest wait for a task point's shared lock, in milliseconds.
constexpr uint32_t kPointTimeout = 1000;

// A null point and an unset elevation both count as 0; any other elevation is cut to whole metres.
double ElevationOf(CTaskRunPoint* point) {
  return point && point->elevation != side::kUnset ? static_cast<int>(point->elevation) : 0.0;
}

// Gives back what GetPoint handed out. Unlock comes first, since the point may be gone once its
// reference is released. Null is accepted, so a failed GetPoint needs no test of its own.
void Drop(CTaskRunPoint* point) {
  if (!point) return;
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
}

}  // namespace

// Returns the height mark in pixels whether or not a zone gets drawn. If the point can't be had,
// the plain scaled elevation is returned and nothing is painted.
int CSideSym::DrawZone(Frame& f) {
  const CTargetDataBase& t = *m_target;
  const double elevation = t.elevation != side::kUnset ? static_cast<int>(t.elevation) : 0.0;
  CActiveTask& task = GetActiveTask();
  auto navigator = task.LockNavigator();
  const CTaskOptions& options = task.options;
  const int32_t index = task.currentPoint;
  CTaskRunPoint* point = task.GetPoint(index, ITF_LOCK_SHARED, kPointTimeout);
  if (!point) return static_cast<int>(elevation * f.k);
  const bool cone = point->zone.speedStyle == 2 && options.essCone > 1e-8;
  const int mark = cone ? static_cast<int>(elevation * f.k) : MarkHeight(elevation, f);
  // The line starts at pixel column 0, kAircraftX columns behind the aircraft, so a distance along
  // it divided by f.scale is directly a column.
  double length = side::kAircraftX * f.scale + f.range;
  // The funnel widens with height, so its rim can reach into the view while the zone itself lies
  // beyond the right edge. The longer line still finds such a zone.
  if (cone) length += (f.top - f.low) * options.essCone;
  double endLon = 0, endLat = 0;
  Destination(endLon, endLat, f.startLon, f.startLat, length, course);
  double fractions[COzShape::kMaxCrossings];
  int32_t count = 0;
  point->zone.IntersectSegment(f.startLon, f.startLat, endLon, endLat, fractions, count);
  if (count >= 1) {
    plat::POINT shape[4];
    if (cone) {
      double c = 0, bearing = 0;
      // For the cone the crossings only decide whether to draw. The columns come from the distance
      // to the centre: with c 5000, r 1000 and scale 50 the foot runs from 80 to 120 columns past
      // kAircraftX.
      DistanceBearing(c, bearing, longitude, latitude, point->zone.longitude, point->zone.latitude);
      const double r = point->zone.r1;
      const int xn = static_cast<int>((c - r) / f.scale + side::kAircraftX);
      const int xf = static_cast<int>((c + r) / f.scale + side::kAircraftX);
      const int count1 = task.GetCount();
      // The funnel stands on the elevation of the task's last point, which may be another one than
      // the point flown to.
      CTaskRunPoint* last = count1 > 0 ? task.GetPoint(count1 - 1, ITF_LOCK_SHARED, kPointTimeout) : nullptr;
      const double e = ElevationOf(last);
      Drop(last);
      // Columns the rim overhangs the foot on either side: top 3000, e 500, essCone 4 and scale
      // 100 give 2500 * 4 / 100 = 100.
      const int o = static_cast<int>((f.top - e) * options.essCone / f.scale);
      shape[0] = {xn, f.YT(e)};
      shape[1] = {xn - o, 0};
      shape[2] = {xf + o, 0};
      shape[3] = {xf, f.YT(e)};
    } else {
      // Sorted, the first and last crossings bound the band, and gaps between inner crossings are
      // covered. With length 20000 and scale 100, fractions 0.25 and 0.5 give columns 50 and 100.
      std::sort(fractions, fractions + count);
      const int xn = static_cast<int>(fractions[0] * length / f.scale);
      const int xf = static_cast<int>(fractions[count - 1] * length / f.scale);
      // Only the start point can have a ceiling; otherwise the band runs to the top row, 0.
      const bool capped = index == 0 && options.startTop && options.maxStartAltitude != side::kUnset;
      const int yTop = capped ? f.YT(options.maxStartAltitude) : 0;
      shape[0] = {xn, f.h};
      shape[1] = {xn, yTop};
      shape[2] = {xf, yTop};
      shape[3] = {xf, f.h};
    }
    f.page.taskPens[kOzFill].SelectInto(&f.canvas);
    f.canvas.Polygon(shape, 4, false, false);
  }
  Drop(point);
  return mark;
}
