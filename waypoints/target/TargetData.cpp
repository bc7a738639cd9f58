/*
 * Holds the navigation target and the figures derived from it for the current fix. A target is
 * first filled from a point, with terrain supplying a missing elevation; Update then computes
 * distance, wind, heights, ranges and the obstruction on the glide path. CalcFinalGlide works on
 * those results, so it has to run after Update. Unknown values carry a marker that is tested
 * before use, and each stage stops where its inputs end.
 */
#include "waypoints/target/TargetData.h"

#include <algorithm>
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/geo/TerrainElevation.h"
#include "input/fix/GpsFix.h"
#include "waypoints/point/TargetPoint.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetEnvironment.h"

namespace {

constexpr double kU = CTargetDataBase::kUnset;
constexpr double kTargetDataSecondsPerDay = 86400.0;
// Below this best-glide arrival the glide path is not searched for terrain.
constexpr double kObstructionSearchFloor = -100.0;
constexpr double kNoHeightRatio = 1000.0;

bool Set(double v) { return v != kU; }

// The ground speed of a glide; a headwind at or above the airspeed would
// make heights infinite or negative.
double GroundSpeed(double airspeed, double headwind) {
  return std::max(airspeed - headwind, CTargetDataBase::kMinGroundSpeed);
}

}  // namespace

CTargetDataBase::CTargetDataBase() { Clear(); }

CTargetDataBase::~CTargetDataBase() { SetSource(nullptr); }

void CTargetDataBase::SetSource(CItfBase* object) {
  if (object == source) return;
  // Takes the new reference before dropping the old one, in case the old object holds the last
  // reference to the new one.
  ItfSafeAddRef(object);
  ItfSafeRelease(source);
  source = object;
}

void CTargetDataBase::ClearValues() {
  latitude = longitude = elevation = kU;
  distance = bearing = kU;
  // Zero rather than unset, because the headwind is subtracted from speeds without a test.
  headwind = 0;
  heightNeeded = arrivalHeight = arrivalHeightBestGlide = glideRange = glideRangeBestGlide = kU;
  trackError = requiredGlideRatio = timeEnRoute = kU;
  obstructionLatitude = obstructionLongitude = obstructionClearance = obstructionElevation = kU;
}

void CTargetDataBase::Clear() {
  kind = kTargetNone;
  SetSource(nullptr);
  name.clear();
  code.clear();
  description.clear();
  ClearValues();
}

// Copies field by field, so a new field must be added here and in ClearValues. The source goes
// through SetSource to keep the reference count right.
void CTargetDataBase::CopyFrom(const CTargetDataBase& o) {
  if (&o == this) return;
  kind = o.kind;
  SetSource(o.source);
  name = o.name;
  code = o.code;
  description = o.description;
  latitude = o.latitude;
  longitude = o.longitude;
  elevation = o.elevation;
  distance = o.distance;
  bearing = o.bearing;
  headwind = o.headwind;
  heightNeeded = o.heightNeeded;
  arrivalHeight = o.arrivalHeight;
  arrivalHeightBestGlide = o.arrivalHeightBestGlide;
  glideRange = o.glideRange;
  glideRangeBestGlide = o.glideRangeBestGlide;
  trackError = o.trackError;
  requiredGlideRatio = o.requiredGlideRatio;
  timeEnRoute = o.timeEnRoute;
  obstructionLatitude = o.obstructionLatitude;
  obstructionLongitude = o.obstructionLongitude;
  obstructionClearance = o.obstructionClearance;
  obstructionElevation = o.obstructionElevation;
}

void CTargetDataBase::SetFrom(CTargetPoint* from, bool addToRecent) {
  // Drops the old source, so the caller needs its own reference on the point if that is the same
  // object. A null point leaves the target empty.
  Clear();
  if (from) from->FillTarget(this);
  const ITerrainElevation* terrain = GetTargetTerrain();
  if (!Set(elevation) && terrain && Set(latitude) && Set(longitude))
    elevation = terrain->GetElevation(longitude, latitude);
  // Comes last, so the entry in the list includes the elevation taken from the terrain.
  if (addToRecent) (kind == kTargetTraffic ? GetRecentTraffic() : GetRecentPoints()).Add(*this);
}

void CTargetDataBase::Update(const CGpsFix& fix, bool useWindProfile, bool withRanges, bool useDisplayAltitude) {
  if (g_settings) Update(fix, useWindProfile, withRanges, useDisplayAltitude, g_settings->polar);
}

void CTargetDataBase::Update(const CGpsFix& fix, bool useWindProfile, bool withRanges, bool useDisplayAltitude,
                             const CGliderPolar& polar) {
  distance = bearing = kU;
  if (Set(fix.longitude) && Set(fix.latitude) && Set(longitude) && Set(latitude) &&
      !DistanceBearing(distance, bearing, fix.longitude, fix.latitude, longitude, latitude))
    distance = bearing = kU;
  // Reset before the early returns below, so that no figure of an earlier fix survives when an
  // input is missing.
  arrivalHeight = arrivalHeightBestGlide = heightNeeded = glideRange = glideRangeBestGlide = kU;
  requiredGlideRatio = trackError = kU;
  headwind = 0;
  if (Set(bearing) && Set(fix.track)) trackError = AngleDifference(fix.track, bearing);
  if (!Set(distance)) return;

  double windSpeed = fix.windSpeed, windDirection = fix.windDirection;
  ITargetWind* wind = useWindProfile ? GetTargetWind() : nullptr;
  double profileSpeed = 0, profileDirection = 0;
  // The profile's wind between the present altitude and the target's elevation replaces the fix's
  // wind only when the call succeeds.
  if (wind && wind->GetWindBetween(fix.GetDisplayAltitude(), elevation, profileSpeed, profileDirection)) {
    windSpeed = profileSpeed;
    windDirection = profileDirection;
  }
  if (Set(windSpeed) && windSpeed > 0 && Set(windDirection) && Set(bearing))
    headwind = std::cos(AngleDifference(bearing, windDirection)) * windSpeed;

  const CPolarFigures figures = polar.Figures();
  const double v = figures.stf.speed, s = figures.stf.sink;
  const double vb = figures.bestGlide.speed, sb = figures.bestGlide.sink;
  const double ground = GroundSpeed(v, headwind), groundBest = GroundSpeed(vb, headwind);
  // Needs no altitude, so it is set even if the next test returns. A distance of 20000 with sink 1
  // and ground speed 25 needs a height of 800.
  heightNeeded = distance * s / ground;

  if (!Set(fix.reserveEnergyAltitude) || !Set(elevation)) return;
  const double altitude = useDisplayAltitude ? fix.GetDisplayAltitude() : fix.reserveEnergyAltitude;
  if (!Set(altitude)) return;
  // Height above the target, negative when below it. With 1000 and the 800 above, the arrival
  // height is 200 and the required glide ratio 20.
  const double h = altitude - elevation;
  arrivalHeight = h - heightNeeded;
  arrivalHeightBestGlide = h - distance * sb / groundBest;
  // A height of exactly 0 would divide by zero and takes a fixed large ratio instead.
  requiredGlideRatio = h == 0 ? kNoHeightRatio : distance / h;

  if (withRanges) {
    // The distance at which h is used up, here 25 * 1000 / 1 = 25000. The test keeps a zero sink
    // out of the division.
    if (s > 0) glideRange = ground * h / s;
    if (sb > 0) glideRangeBestGlide = groundBest * h / sb;
  }
  if (withRanges && arrivalHeightBestGlide > kObstructionSearchFloor) {
    FindObstruction(fix);
  } else {
    obstructionLatitude = obstructionLongitude = kU;
  }
}

void CTargetDataBase::FindObstruction(const CGpsFix& fix) {
  obstructionLatitude = obstructionLongitude = kU;
  const ITerrainElevation* terrain = GetTargetTerrain();
  if (!terrain) return;
  double clearance = kU, ground = kU;
  // The path runs from the aircraft's position down to the target, ending at the altitude expected
  // on arrival there.
  const GeoPoint worst = terrain->FindLowestClearance(fix.longitude, fix.latitude, fix.reserveEnergyAltitude,
                                                      longitude, latitude, arrivalHeight + elevation, &clearance,
                                                      &ground);
  obstructionLatitude = worst.latitude;
  obstructionLongitude = worst.longitude;
  // An unset latitude means no obstruction was found. Clearance and elevation are not written
  // then, so test the latitude before using them.
  if (Set(worst.latitude)) {
    obstructionClearance = clearance;
    obstructionElevation = ground;
  }
}

SEteChoice ReadEteChoice() {
  const CSettings* settings = g_settings;
  if (!settings) return {};
  // One lock for both values, so that they belong to the same state of the settings.
  auto lock = settings->ReadLock();
  return {settings->polar.eteCalc, settings->polar.eteUseAlt};
}

double CTargetDataBase::CalcFinalGlide(const CGpsFix& fix) {
  // Without settings the assignment both marks the time as unknown and returns that marker.
  return g_settings ? CalcFinalGlide(fix, g_settings->polar, ReadEteChoice()) : (timeEnRoute = kU);
}

double CTargetDataBase::CalcFinalGlide(const CGpsFix& fix, const CGliderPolar& polar) {
  return CalcFinalGlide(fix, polar, {polar.eteCalc, polar.eteUseAlt});
}

double CTargetDataBase::CalcFinalGlide(const CGpsFix& fix, const CGliderPolar& polar, const SEteChoice& choice) {
  double climb = kU, speed = kU;
  polar.GetEteValues(choice.method, climb, speed);
  const double h = fix.reserveEnergyAltitude - elevation;
  // When the target is reached with height to spare and altitude counts, the speed comes from the
  // glide ratio still available, and no climb is needed.
  if (Set(arrivalHeight) && arrivalHeight > 0 && choice.useAltitude && Set(fix.reserveEnergyAltitude) &&
      Set(elevation) && h > 0 && Set(distance)) {
    speed = polar.SpeedForGlide(distance / h, headwind);
    climb = kU;
  }
  timeEnRoute = kU;
  // Not held at a minimum as in Update: if the headwind reaches the airspeed, the time stays
  // unset.
  const double g = speed - headwind;
  if (Set(distance) && Set(speed) && g > 0) {
    // The result is in days: 20000 at 25 takes 800 seconds, about 0.0093.
    timeEnRoute = distance / g / kTargetDataSecondsPerDay;
    // The arrival height is negative here, so subtracting adds the time to climb the missing
    // height: -200 at a climb of 2 adds 100 seconds.
    if (Set(climb) && climb > 0 && Set(arrivalHeight) && arrivalHeight < 0 && choice.useAltitude)
      timeEnRoute -= (arrivalHeight / climb) / kTargetDataSecondsPerDay;
  }
  return timeEnRoute;
}
