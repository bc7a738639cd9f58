// Leg distances of a prepared task and its triangle and FAI tests.
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/NamedTask.h"
#include "waypoints/tasks/TaskSteps.h"

namespace task_steps {

namespace {

// In metres: a start and finish closer than this count as the same place.
constexpr double kClosedStartFinish = 10.0;

struct FaiFactors {
  double distance, fac28, fac25, fac45;
};

FaiFactors ReadFaiFactors() {
  if (!g_settings) return {750000.0, 0.28, 0.25, 0.45};
  const CTaskOptionSettings t = g_settings->Read(&CSettings::taskOptions);
  return {t.faiDist, t.fac28, t.fac25, t.fac45};
}

// Below the distance limit each leg needs at least the fac28 share; from the limit on each must
// lie between the fac25 and fac45 shares. With the fallback factors 300 km needs legs of 84 km or
// more, 800 km legs of 200 to 360 km.
bool IsFai(double a, double b, double c, double total) {
  const FaiFactors f = ReadFaiFactors();
  if (total < f.distance) return a >= f.fac28 * total && b >= f.fac28 * total && c >= f.fac28 * total;
  const double low = f.fac25 * total, high = f.fac45 * total;
  return a >= low && a <= high && b >= low && b <= high && c >= low && c <= high;
}

// The finish moved to the edge of its zone nearest the previous point.
void NearFinish(CTaskRunPoint& previous, CTaskRunPoint& finish) {
  double lon = 0, lat = 0, distance = 0;
  finish.zone.NearestBoundaryPoint(previous.longitude, previous.latitude, lon, lat, distance);
  if (lon == geo::kNoValue || lat == geo::kNoValue) return;
  finish.longitude = lon;
  finish.latitude = lat;
  if (Leg(previous.longitude, previous.latitude, lon, lat, finish.legDistance, finish.legBearing))
    finish.cumulativeDistance = previous.cumulativeDistance + finish.legDistance;
}

}  // namespace

double ComputeLegs(CLockedTaskPoints& p, CNamedTask& task, bool adjustFinish) {
  const int32_t count = p.Count();
  if (count == 0) return 0;
  p[0].cumulativeDistance = 0;
  p[0].legDistance = 0;
  double centres = 0;
  for (int32_t i = 1; i < count; ++i) {
    CTaskRunPoint &previous = p[i - 1], &point = p[i];
    if (Leg(previous.longitude, previous.latitude, point.longitude, point.latitude, point.legDistance,
            point.legBearing))
      point.cumulativeDistance = previous.cumulativeDistance + point.legDistance;
    else
      point.legDistance = geo::kNoValue;
    double d = 0, b = 0;
    if (Leg(previous.zone.longitude, previous.zone.latitude, point.zone.longitude, point.zone.latitude, d, b))
      centres += d;
  }
  task.zoneCentreDistance = centres;
  CTaskRunPoint& finish = p[count - 1];
  // The half turn is added to the axis in place: with a last leg of 90 degrees an axis looking
  // back at 270 becomes 90. A second call without a new axis in between turns it back.
  if (adjustFinish && finish.zone.lineOnly && finish.zone.style != kOzFixed)
    finish.zone.a12 = BelowTwoPi(finish.zone.a12 + geo::kPi);
  if (task.options.nearFinish && count > 1) NearFinish(p[count - 2], finish);
  double bearing = 0;
  // The start's leg distance holds the direct way to the finish, taken after NearFinish may have
  // moved it. TypeText tells a closed task by it, CheckTriangle by its nominal copy.
  Leg(p[0].longitude, p[0].latitude, finish.longitude, finish.latitude, p[0].legDistance, bearing);
  p[0].legBearing = count > 1 ? p[1].legBearing : 0.0;
  return finish.cumulativeDistance;
}

void CheckTriangle(CLockedTaskPoints& p, CNamedTask& task) {
  task.isTriangle = 0;
  task.isFai = 0;
  task.triangleDistance = 0;
  const int32_t count = p.Count();
  if (count != 4 && count != 5) return;
  if (!(p[0].nominalLegDistance < kClosedStartFinish)) return;
  double a, b, c, total;
  if (count == 4) {
    a = p[1].nominalLegDistance;
    b = p[2].nominalLegDistance;
    c = p[3].nominalLegDistance;
    total = a + b + c;
  } else {
    // With five points the triangle is the three turn points, and its side from the third to the
    // first is not flown as one leg, so it is measured here. Legs of 20, 100, 100 and 85 with a
    // third side of 100 give 305 - 20 - 85 + 100 = 300.
    double d = 0, bearing = 0;
    Leg(p[1].longitude, p[1].latitude, p[3].longitude, p[3].latitude, d, bearing);
    a = p[2].nominalLegDistance;
    b = p[3].nominalLegDistance;
    c = d;
    total = task.taskDistance - p[1].nominalLegDistance - p[4].nominalLegDistance + d;
    // The triangle must be at least 6/7 of the task distance: for 305 km about 261.4 km.
    if (!(total * 1.75 >= task.taskDistance * 1.5)) return;
  }
  task.isTriangle = 1;
  task.triangleDistance = total;
  task.isFai = IsFai(a, b, c, total);
}

}  // namespace task_steps
