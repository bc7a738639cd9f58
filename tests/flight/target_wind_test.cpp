// Navigation targets take the profile's wind between the glider and the target.
#include <gtest/gtest.h>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "flight/wind/TargetWind.h"
#include "flight/wind/WindProfile.h"
#include "input/fix/GpsFix.h"
#include "waypoints/target/TargetData.h"

namespace {

// Puts one measured wind into a profile, registers the profile as the wind source for targets, and
// reads the headwind a target works out from a fix. The same fix is then used with the profile
// switched off.
constexpr double kTargetWindTestDeg = geo::kDegToRad;

TEST(TargetWind, HeadwindComesFromTheProfileBand) {
  CUnitConverter units;
  units.SetMetricUnits();
  CUnitConverter* savedUnits = g_activeUnits;
  g_activeUnits = &units;
  CSettings settings(false);
  settings.polar.mc = 1.0;
  settings.polar.Recalc(false);
  CWindProfile profile{nullptr};
  profile.Reset(-1.0);
  profile.SetBandHeight(300.0);
  CProfileTargetWind wind(profile);
  double speed = 0, direction = 0;
  EXPECT_FALSE(wind.GetWindBetween(500, 400, speed, direction)) << "an empty profile knows no wind";
  profile.StoreMeasurement(wind::kUser, 0.0, 10.0, 450, 46000.5, 180);  // from the north in 300-600 m

  SetTargetWind(&wind);
  CTargetDataBase target;
  // The target lies due north of the glider on the same meridian, so a 10 m/s north wind is all
  // headwind. Glider at 500 m and target at 400 m both fall in the 300-600 m band.
  target.latitude = 46.2 * kTargetWindTestDeg;
  target.longitude = 10.0 * kTargetWindTestDeg;
  target.elevation = 400;
  CGpsFix fix;
  fix.quality = fix::k3D;
  fix.latitude = 46.0 * kTargetWindTestDeg;
  fix.longitude = 10.0 * kTargetWindTestDeg;
  fix.navigationAltitude = fix.reserveEnergyAltitude = 500;
  fix.windSpeed = 0;
  target.Update(fix, true, false, false, settings.polar);
  EXPECT_NEAR(target.headwind, 10.0, 1e-6);
  target.Update(fix, false, false, false, settings.polar);
  EXPECT_EQ(target.headwind, 0.0) << "without the profile the fix's own wind counts";
  // The registered pointer refers to a local, so it is cleared before wind goes out of scope.
  SetTargetWind(nullptr);
  g_activeUnits = savedUnits;
}

}  // namespace
