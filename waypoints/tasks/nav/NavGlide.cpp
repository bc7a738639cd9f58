// The final glide over the rest of the task, leg by leg with the wind of the
// leg's altitude band, the time en route, its notices and the current point's values.
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/target/TargetEnvironment.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/NavCommon.h"
#include "waypoints/tasks/nav/NavPointValues.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

using nav::IsSet;
using nav::kSecondsPerDay;
using nav::kUnset;

namespace {

constexpr double kMinGroundSpeed = 1e-8;
// Stands in for the glide ratio when the height above the finish is exactly zero, where the
// division has no result.
constexpr double kFlatGlideRatio = 1000;
constexpr double kFinish1000m = 1000;
// The final glide notice rearms once the margin falls below this, so a margin wavering around zero
// does not repeat it.
constexpr double kRearmMargin = -200;
constexpr double kTwoMinutes = 120;
constexpr int kKindFinalGlide = 44;
constexpr int kKindTwoMinutes = 45;

// One glide at a fixed polar speed, carried from leg to leg from the finish back to the aircraft.
// The altitude grows by each leg's height while the budget shrinks by the same amount.
struct SGlide {
  double speed;
  double sink;
  double altitude;  // the accumulator, from the finish back
  double budget;    // height left for the reach
  double reach = 0;
  // Picks the point's leg height slot. The MacCready glide alone also stores the headwind and the
  // required altitude.
  bool macCready;
};

struct SLeg {
  double distance;
  double bearing;
  CTaskRunPoint* point;
};

// Adds one leg to the glide. The height lost depends on the wind, and the wind on the altitude
// band flown, so the stored height of the last pass serves as the guess for the band and is then
// replaced. Legs must come from the finish backwards, because g.altitude is the lower edge of the
// band.
void GlideLeg(SGlide& g, const SLeg& leg) {
  double& stored = g.macCready ? nav::LegHeight(*leg.point) : nav::LegHeightBestGlide(*leg.point);
  // With no earlier height, as after ClearAchievement for the MacCready slot, the still-air height
  // is the first guess.
  if (!IsSet(stored)) stored = leg.distance * g.sink / g.speed;
  double headwind = 0, crosswind = 0;
  double w = 0, direction = kUnset;
  ITargetWind* wind = GetTargetWind();
  if (wind && wind->GetWindBetween(g.altitude, g.altitude + stored, w, direction) && IsSet(w) && w > 0 &&
      IsSet(leg.bearing) && IsSet(direction)) {
    const double a = AngleDifference(leg.bearing, direction);
    headwind = std::cos(a) * w;
    crosswind = std::fabs(std::sin(a) * w);
  }
  // Kept on the point for ComputeTimeEnRoute, which reads it back for the same leg. Without usable
  // wind it is zero.
  if (g.macCready) nav::Headwind(*leg.point) = headwind;
  const double v = g.speed;
  // The crosswind is taken out by the wind triangle, then the headwind is subtracted. With speed
  // 30 and a wind of 10 at 60 degrees, the headwind is 5 and the crosswind 8.66, so the ground
  // speed is 28.72 - 5 = 23.72. A crosswind as strong as the airspeed leaves the tiny minimum,
  // which gives a huge but finite height instead of a division by zero.
  double ground = v > crosswind ? std::sqrt((v - crosswind) * (v + crosswind)) - headwind : kMinGroundSpeed;
  if (ground <= 0) ground = kMinGroundSpeed;
  stored = leg.distance * g.sink / ground;
  // Stored before this leg's height is added, so it is the altitude needed at the point itself and
  // not at the beginning of its leg.
  if (g.macCready) nav::RequiredAltitude(*leg.point) = g.altitude;
  g.altitude += stored;
  // A leg the budget covers counts in full, the first one it does not cover counts in part. With a
  // budget of 300, ground speed 25 and sink 1, the part is 7500. After that the budget is negative
  // and further legs add nothing.
  if (g.budget >= stored)
    g.reach += leg.distance;
  else if (g.budget > 0)
    g.reach += g.budget * ground / g.sink;
  g.budget -= stored;
}

// Null when there are no settings, so callers must test the result.
const CGliderPolar* Polar() {
  const CSettings* settings = g_settings;
  return settings ? &settings->polar : nullptr;
}

}  // namespace

// Computes distance to go, glide margins and time en route into work, where d and b are the
// distance and bearing from the aircraft to point c. An early return leaves the results not yet
// reached as they were.
void CActiveTask::StepTaskGlide(CNavPoints& p, CTaskRunEnum& work, const CGpsFix& fix, int32_t c, double d,
                                double b, bool flying) {
  const int32_t count = p.Count();
  CTaskRunPoint* last = p[count - 1];
  CTaskRunPoint* current = p[c];
  if (!IsSet(d) || !last || !current) return;
  // Set before the altitude checks, so the distance is available even when no glide can be
  // computed. Cumulative distances of 300 and 120 with 15 still to the current point give 195.
  work.distanceToGo = last->cumulativeDistance - current->cumulativeDistance + d;
  const double a = fix.reserveEnergyAltitude;
  const CGliderPolar* polar = Polar();
  if (!IsSet(a) || !IsSet(last->elevation) || !polar || !p.All()) return;
  double finish = last->elevation;
  // With this option the finish height is at least the start altitude less 1000. A start at 2200
  // raises a finish elevation of 400 to 1200.
  if (options.finish1000m && IsSet(startAltitude) && startAltitude - kFinish1000m > finish)
    finish = startAltitude - kFinish1000m;
  const double h = a - finish;
  work.requiredGlideRatio = h == 0 ? kFlatGlideRatio : work.distanceToGo / h;
  const CPolarFigures figures = polar->Figures();
  // The initialisers are positional and must follow the field order of SGlide.
  SGlide glides[2] = {{figures.stf.speed, figures.stf.sink, finish, h, 0, true},
                      {figures.bestGlide.speed, figures.bestGlide.sink, finish, h, 0, false}};
  // GlideLeg divides by the speed, so both must be positive.
  if (!(glides[0].speed > 0) || !(glides[1].speed > 0)) return;
  for (SGlide& g : glides) {
    // Legs after the current point use their stored distance and bearing. The current leg comes
    // last and is measured from the aircraft, so the final altitude is the one needed here and
    // now.
    for (int32_t i = count - 1; i > c; --i) GlideLeg(g, {p[i]->legDistance, p[i]->legBearing, p[i]});
    GlideLeg(g, {d, b, current});
  }
  work.reachDistance = glides[0].reach;
  work.reachDistanceBestGlide = glides[1].reach;
  work.arrivalMargin = a - glides[0].altitude;
  // This equals the sum of the leg heights. At altitude 1500 with the finish at 400 and 1300
  // required, the margin is 200 and the height is 1100 - 200 = 900.
  work.heightToFinish = h - work.arrivalMargin;
  work.arrivalMarginBestGlide = a - glides[1].altitude;
  const SEteChoice ete = ReadEteChoice();
  // Must follow the glide loop, which refreshes the headwinds this call reads. When not flying,
  // method 0 replaces the chosen one.
  work.timeEnRoute = ComputeTimeEnRoute(p, c, work.arrivalMargin, d, h, {flying ? ete.method : 0, ete.useAltitude});
}

// Returns the time for the rest of the task in days, or unset when a leg cannot be flown or a
// needed speed or climb is not available.
double CActiveTask::ComputeTimeEnRoute(CNavPoints& p, int32_t c, double margin, double d, double h,
                                       const SEteChoice& ete) {
  const CGliderPolar* polar = Polar();
  if (!IsSet(d) || !IsSet(h) || !polar || !p.All() || c < 0 || c >= p.Count()) return kUnset;
  double climb = kUnset, speed = kUnset;
  polar->GetEteValues(ete.method, climb, speed);
  if (!IsSet(speed) || !(speed > 0)) return kUnset;  // no speed gives no finite time
  double air = 0;
  // Turns a ground distance into the distance flown through the air. 10000 at speed 30 against a
  // headwind of 5 gives 12000. It fails when the headwind is as strong as the speed.
  const auto add = [&](double distance, CTaskRunPoint& point) {
    const double ground = speed - nav::Headwind(point);
    if (!(ground > 0)) return false;
    air += distance * speed / ground;
    return true;
  };
  for (int32_t i = p.Count() - 1; i > c; --i)
    if (!add(p[i]->legDistance, *p[i])) return kUnset;
  if (!add(d, *p[c])) return kUnset;
  // Spare height is traded for speed: the new speed is the one whose glide uses up the height h
  // over the air distance.
  if (margin > 0 && ete.useAltitude && h > 0) {
    speed = polar->SpeedForGlide(air / h, 0);
    climb = kUnset;
    if (!(speed > 0)) return kUnset;
  }
  double time = air / speed / kSecondsPerDay;
  // Missing height has to be climbed first. The margin is negative, so subtracting adds time: -300
  // at a climb of 2 adds 150 seconds. Without a positive climb there is no arrival time.
  if (ete.useAltitude && IsSet(margin) && margin < 0) {
    if (!(IsSet(climb) && climb > 0)) return kUnset;
    time -= margin / climb / kSecondsPerDay;
  }
  return time;
}

// Gives each notice once per arming. RunStep arms both flags again while the previous fix is not
// flying.
void CActiveTask::StepGlideNotices(const CTaskRunEnum& work) {
  const double margin = work.arrivalMargin;
  if (IsSet(margin) && margin > 0 && finalGlideArmed) {
    finalGlideArmed = false;
    nav::Notify(kKindFinalGlide, 5000, nav::Text(46155, L"Task on final glide!"), L"", {50});
  } else if (IsSet(margin) && margin < kRearmMargin) {
    finalGlideArmed = true;
  }
  if (IsSet(work.timeEnRoute) && work.timeEnRoute * kSecondsPerDay < kTwoMinutes && twoMinutesArmed) {
    twoMinutesArmed = false;
    nav::Notify(kKindTwoMinutes, 5000, nav::Text(46156, L"Two minutes!"), L"", {50});
  }
}

// Fills the values that relate the aircraft to the current point and its zone. For a finish with
// the nearest-point option it also moves the point, which the next distance and glide calculation
// then uses.
void CActiveTask::UpdateLegValues(CTaskRunEnum& work, CNavPoints& p, const CGpsFix& fix) {
  CTaskRunPoint* point = p[currentPoint];
  if (!point) return;
  double distance = 0, bearing = 0;
  if (currentPoint != 0) {
    if (point->type == kTaskPointFinish && options.nearFinish && IsSet(point->zone.nearestLatitude) &&
        IsSet(point->zone.nearestLongitude)) {
      point->latitude = point->zone.nearestLatitude;
      point->longitude = point->zone.nearestLongitude;
    }
    // The offset from the leg is the sine of the angle between the bearing to the point and the
    // leg bearing, times the distance. 10 km at 30 degrees off gives 5 km.
    if (DistanceBearing(distance, bearing, fix.longitude, fix.latitude, point->longitude, point->latitude))
      work.crossTrackDistance = std::fabs(std::sin(AngleDifference(bearing, point->legBearing))) * distance;
  }
  // Measured to the zone's own coordinates, because the point's may just have been moved.
  if (DistanceBearing(distance, bearing, fix.longitude, fix.latitude, point->zone.longitude, point->zone.latitude)) {
    work.centreDistance = distance;
    work.centreBearing = bearing;
  }
  work.zoneDistance = point->zone.boundaryDistance;
  const CSettings* settings = g_settings;
  double fast = 500.0;
  if (settings) {
    auto lock = settings->ReadLock();
    fast = settings->logger.fastOzDist;
  }
  // The absolute value makes this work on both sides of the boundary. A setting of zero or less
  // turns the marking off.
  if (fast > 0 && IsSet(point->zone.boundaryDistance) && std::fabs(point->zone.boundaryDistance) < fast)
    nav::MarkEvent();
}
