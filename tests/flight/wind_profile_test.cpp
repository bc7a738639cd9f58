// The wind profile: blending, spreading, the average between altitudes, the
// estimation methods on synthetic flights, and the state file.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/geo/UnitConverter.h"
#include "flight/trace/FlightTrace.h"
#include "flight/wind/WindArrow.h"
#include "flight/wind/WindEstimators.h"
#include "flight/wind/WindProfile.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/support/temp_device_root.h"

namespace {
using mvtest::GoodFix;
constexpr double kWindProfileTestDeg = geo::kDegToRad;
// Multiplying by this turns km/h into m/s, and dividing by it turns the result back into km/h for
// the comparisons.
constexpr double kWindProfileTestKmh = 1 / 3.6;
const double kT0 = mvtest::kStartDay;

// Fix times count in days, so the seconds are turned into a fraction of a day before they are
// added to the start.
double At(double seconds) { return kT0 + seconds / mvtest::kDay; }

// std::remainder brings the difference into -pi to pi, so directions on either side of north
// compare as neighbours: 359 and 1 degree are 2 degrees apart, not 358.
double DirectionError(double a, double b) { return std::fabs(std::remainder(a - b, geo::kTwoPi)); }

// Metres: bands of 300 m.
class WindProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    units.SetMetricUnits();
    // The global only borrows the fixture's own converter, so TearDown has to clear it before
    // units is destroyed, or it would be left dangling.
    g_activeUnits = &units;
    wind.Reset(-1.0);
  }
  void TearDown() override { g_activeUnits = nullptr; }
  CUnitConverter units;
  // No trace is attached, because these tests put their measurements in directly through
  // StoreMeasurement.
  CWindProfile wind{nullptr};
};

TEST_F(WindProfileTest, BlendsBySinceTheBandsLastMeasurement) {
  // 450 m lies in band 1, which covers 300 to 600 m. The last argument is the time in seconds
  // after which a new measurement counts in full; before that its weight is the elapsed share of
  // it.
  wind.StoreMeasurement(wind::kUser, 90 * kWindProfileTestDeg, 10.0, 450, At(0), 180);
  WindBand band = wind.GetBandAt(1);
  EXPECT_NEAR(band.speed, 10.0, 1e-9);
  EXPECT_NEAR(band.direction, 90 * kWindProfileTestDeg, 1e-9);
  // 90 s later, half way: a wind from the north of the same strength.
  wind.StoreMeasurement(wind::kUser, 0.0, 10.0, 450, At(90), 180);
  band = wind.GetBandAt(1);
  // The weight is 90 / 180 = 0.5, and the blend works on vectors, not on angle and speed: (10, 0)
  // from the east and (0, 10) from the north give (5, 5), a wind of only 7.1 m/s.
  EXPECT_NEAR(band.u, 5.0, 1e-6);
  EXPECT_NEAR(band.v, 5.0, 1e-6);
  // 180 s or more replaces it.
  wind.StoreMeasurement(wind::kUser, 180 * kWindProfileTestDeg, 4.0, 450, At(400), 180);
  band = wind.GetBandAt(1);
  EXPECT_NEAR(band.speed, 4.0, 1e-9);
  // A south wind may come back as plus or minus pi, which is the same direction, hence the
  // absolute value.
  EXPECT_NEAR(std::fabs(band.direction), 180 * kWindProfileTestDeg, 1e-9);
}

TEST_F(WindProfileTest, SpreadsIntoTheNeighbourBandsWithoutTouchingTheCurrentWind) {
  wind.StoreMeasurement(wind::kUser, 1.0, 8.0, 450, At(0), 180);
  for (int band : {0, 1, 2}) EXPECT_NEAR(wind.GetBandAt(band).speed, 8.0, 1e-9) << band;
  // The spread reaches one band to either side of band 1 and no further.
  EXPECT_EQ(wind.GetBandAt(3).speed, wind::kUnset);
  // A later measurement at 750 m moves bands 1 to 3; only band 2's blend is "current".
  wind.StoreMeasurement(wind::kUser, 2.0, 12.0, 750, At(600), 180);
  double direction = 0, speed = 0, time = 0;
  wind.GetCurrentWind(direction, speed);
  EXPECT_NEAR(speed, 12.0, 1e-9);
  wind.GetLastMeasurement(direction, speed, time);
  EXPECT_NEAR(direction, 2.0, 1e-9);
  EXPECT_NEAR(time, At(600), 1e-12);
  // Band 0 lies two below the measured band 2 and keeps the first wind.
  EXPECT_NEAR(wind.GetBandAt(0).speed, 8.0, 1e-9);
}

TEST_F(WindProfileTest, WindBetweenTwoAltitudesWeighsEachBandByItsShare) {
  // At one moment: bands 0 to 2 get 8 m/s from the north (the measurement in
  // band 1 spreads), then band 3 gets 17 m/s; band 2 keeps its blend.
  wind.StoreMeasurement(wind::kUser, 0.0, 8.0, 450, At(0), 180);
  // No time has passed for band 2, so the spread from band 3 has zero weight there and 8 m/s
  // stays. Band 3 was still empty and takes 17 m/s in full.
  wind.StoreMeasurement(wind::kUser, 0.0, 17.0, 1050, At(0), 180);
  ASSERT_NEAR(wind.GetBandAt(2).speed, 8.0, 1e-9);
  double direction = 0, speed = 0;
  // 200 m of band 0, 300 m each of bands 1 and 2, 100 m of band 3.
  wind.GetWindBetween(1000, 100, direction, speed);
  // The 900 m between 100 and 1000 m hold 800 m at 8 m/s and 100 m at 17 m/s: (6400 + 1700) / 900
  // = 9 m/s.
  EXPECT_NEAR(speed, (800 * 8.0 + 100 * 17.0) / 900, 1e-9);
  EXPECT_NEAR(direction, 0.0, 1e-9);
  // Here the lower altitude comes first, while the call above had the upper one first; both orders
  // must work. The limit at 900 m splits the span evenly, which gives 12.5 m/s.
  wind.GetWindBetween(800, 1000, direction, speed);
  EXPECT_NEAR(speed, (8.0 + 17.0) / 2, 1e-9);
  // Both ends lie in band 3, 900 to 1200 m, so no other band takes part.
  wind.GetWindBetween(950, 1150, direction, speed);
  EXPECT_NEAR(speed, 17.0, 1e-9);
  // A zero-width span gives the current wind, whatever the band holds.
  wind.StoreMeasurement(wind::kUser, 1.0, 3.0, 5000, At(0), 180);
  wind.GetWindBetween(500, 500, direction, speed);
  EXPECT_NEAR(speed, 3.0, 1e-9);
}

TEST_F(WindProfileTest, OldBandsAgeOutAndPoorFixesChangeNothing) {
  wind.StoreMeasurement(wind::kUser, 1.0, 8.0, 450, At(0), 180);
  CGpsFix poor = GoodFix(3 * 3600);
  poor.quality = fix::kBad;
  // Three hours would be enough to age the band out, but a fix of bad quality is dropped before
  // that step.
  wind.OnFix(poor, false);
  EXPECT_NEAR(wind.GetBandAt(1).speed, 8.0, 1e-9);
  CGpsFix ground = GoodFix(3 * 3600);  // not flying: no estimation, but the age-out runs
  ground.navigationAltitude = 450;
  wind.OnFix(ground, false);
  EXPECT_EQ(wind.GetBandAt(1).speed, wind::kUnset);
  // Ageing out clears the wind but keeps the band's lower edge, 1 * 300 m.
  EXPECT_DOUBLE_EQ(wind.GetBandAt(1).altitude, 300.0);
  EXPECT_NEAR(ground.windSpeed, 8.0, 1e-9) << "the current wind stands in for an empty band";
}

// A glider circling at constant airspeed and bank in a steady wind, as a
// receiver reports it once a second with some noise.
struct CirclingFlight {
  double airspeed = 25.0, turnSeconds = 24.0;
  double windFrom = 0, windSpeed = 0;
  double noiseSpeed = 0.3, noiseTrack = 1.0 * kWindProfileTestDeg;
  int direction = 1;  // 1 right turns, -1 left

  // Each second the air vector, which turns at a constant rate, is added to the wind to give the
  // ground vector. Noise goes only into the reported speed and track, while the position moves by
  // the exact vector. The seed makes a run repeatable.
  void Fly(CWindProfile& wind, CFlightTrace& trace, int seconds, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> speedNoise(0, noiseSpeed), trackNoise(0, noiseTrack);
    // windFrom is where the wind comes from, so the drift has the opposite sign: 10 m/s from the
    // north (0) gives wy = -10, a push to the south.
    const double wx = -std::sin(windFrom) * windSpeed, wy = -std::cos(windFrom) * windSpeed;
    double latitude = 0.8, longitude = 0.15, altitude = 1200;
    for (int s = 0; s < seconds; ++s) {
      const double heading = direction * s * geo::kTwoPi / turnSeconds;
      const double gx = airspeed * std::sin(heading) + wx, gy = airspeed * std::cos(heading) + wy;
      CGpsFix fix = GoodFix(s, latitude, longitude);
      fix.groundSpeed = std::hypot(gx, gy) + speedNoise(random);
      // atan2 gives -pi to pi and the noise can push that a little lower. The two added turns keep
      // the argument of fmod positive, so the track ends up between 0 and 2 pi: -90 degrees
      // becomes 270.
      fix.track = std::fmod(std::atan2(gx, gy) + trackNoise(random) + 2 * geo::kTwoPi, geo::kTwoPi);
      fix.navigationAltitude = altitude;
      fix.vario = 1.5;
      fix.flags = fix::kFlying | fix::kNoAirspeed | (direction > 0 ? fix::kCirclingRight : fix::kCirclingLeft);
      fix.circleCount = static_cast<int32_t>(s / turnSeconds);
      // OnFix takes the fix by reference and can write the wind into it, so the trace is handed
      // the fix as OnFix leaves it.
      wind.OnFix(fix, false);
      trace.AddFix(fix, false, false);
      mvtest::MoveBy(latitude, longitude, gx, gy);
      altitude += 1.5;
    }
  }
};

// Each case flies 240 s, ten full circles of 24 s, in its own wind, turning direction and noise
// seed, with a fresh trace and profile so that no wind carries over.
TEST(WindEstimation, ACirclingFlightRecoversAKnownWind) {
  struct Case {
    double from, kmh;
    int direction;
  } cases[] = {{0, 10, 1}, {90, 20, -1}, {225, 35, 1}, {300, 50, -1}, {135, 5, 1}};
  uint32_t seed = 1;
  for (const Case& c : cases) {
    CFlightTrace trace;
    trace.Reset(2000);
    CWindProfile wind(&trace);
    wind.SetBandHeight(300.0);
    CirclingFlight flight;
    flight.windFrom = c.from * kWindProfileTestDeg;
    flight.windSpeed = c.kmh * kWindProfileTestKmh;
    flight.direction = c.direction;
    flight.Fly(wind, trace, 240, seed++);
    // Starting at kUnset, the check below fails both when no wind was found and when
    // GetCurrentWind writes nothing.
    double direction = wind::kUnset, speed = wind::kUnset;
    wind.GetCurrentWind(direction, speed);
    ASSERT_NE(speed, wind::kUnset) << c.from << " " << c.kmh;
    EXPECT_NEAR(speed / kWindProfileTestKmh, c.kmh, 2.0) << c.from << " " << c.kmh;
    // At 5 km/h the allowed error of 2 km/h alone can swing the direction by about 24 degrees, so
    // the 5 degree limit applies only from 10 km/h.
    if (c.kmh >= 10) EXPECT_LT(DirectionError(direction, c.from * kWindProfileTestDeg), 5 * kWindProfileTestDeg) << c.from << " " << c.kmh;
  }
}

TEST(WindEstimation, TheCircleFitNeedsASteadyTurn) {
  CFlightTrace trace;
  trace.Reset(2000);
  CWindProfile wind(&trace);
  CirclingFlight flight;
  flight.windSpeed = 8;
  flight.turnSeconds = 60.0;  // exactly 6 deg/s counts as not turning
  flight.noiseSpeed = flight.noiseTrack = 0;
  flight.Fly(wind, trace, 240, 7);
  double direction = 0, speed = 0;
  wind.GetCurrentWind(direction, speed);
  EXPECT_EQ(speed, wind::kUnset);
}

// Straight legs at a known airspeed: the iteration moves the wind until the
// air vector has that length on every heading.
TEST(WindEstimation, StraightLegsWithKnownAirspeedRecoverTheWind) {
  struct Case {
    double from, kmh;
  } cases[] = {{0, 20}, {200, 30}, {70, 15}};
  for (const Case& c : cases) {
    CFlightTrace trace;
    trace.Reset(5000);
    CWindProfile wind(&trace);
    wind.SetBandHeight(300.0);
    const double wx = -std::sin(c.from * kWindProfileTestDeg) * c.kmh * kWindProfileTestKmh, wy = -std::cos(c.from * kWindProfileTestDeg) * c.kmh * kWindProfileTestKmh;
    for (int s = 0; s < 3600; ++s) {
      // The integer division holds the heading for a whole leg, which gives 30 legs in the hour. A
      // step of 2.4 rad, about 137.5 degrees, spreads them around the compass; legs in one
      // direction could not separate wind from airspeed error.
      const double heading = (s / 120) * 2.4;  // a new heading every two minutes
      const double gx = 27 * std::sin(heading) + wx, gy = 27 * std::cos(heading) + wy;
      CGpsFix fix = GoodFix(s);
      fix.groundSpeed = std::hypot(gx, gy);
      fix.track = std::fmod(std::atan2(gx, gy) + geo::kTwoPi, geo::kTwoPi);
      fix.airspeed = 27.0;
      fix.heading = heading;
      fix.navigationAltitude = 1500;
      // No circling flag is set, so the wind has to come from comparing the ground vector with
      // airspeed and heading.
      fix.flags = fix::kFlying;
      wind.OnFix(fix, false);
    }
    double direction = 0, speed = 0;
    wind.GetCurrentWind(direction, speed);
    EXPECT_NEAR(speed / kWindProfileTestKmh, c.kmh, 2.0) << c.from;
    EXPECT_LT(DirectionError(direction, c.from * kWindProfileTestDeg), 5 * kWindProfileTestDeg) << c.from;
  }
}

TEST(WindEstimation, DriftOfTheCircleCentreGivesTheWindWithoutGroundVectors) {
  // Only positions: the receiver gives neither ground speed nor track.
  CFlightTrace trace;
  trace.Reset(2000);
  CWindProfile wind(&trace);
  const double windFrom = 240 * kWindProfileTestDeg, windSpeed = 6.0;
  const double wx = -std::sin(windFrom) * windSpeed, wy = -std::cos(windFrom) * windSpeed;
  double latitude = 0.8, longitude = 0.15;
  for (int s = 0; s < 200; ++s) {
    const double heading = s * geo::kTwoPi / 25.0;
    const double gx = 24 * std::sin(heading) + wx, gy = 24 * std::cos(heading) + wy;
    CGpsFix fix = GoodFix(s, latitude, longitude);
    fix.navigationAltitude = 1000;
    // With ground speed and track marked as not available, the wind shows only in the positions:
    // each 25 s circle ends 6 * 25 = 150 m downwind of where it began.
    fix.flags = fix::kFlying | fix::kNoGroundSpeed | fix::kNoTrack | fix::kCirclingRight;
    fix.circleCount = s / 25;
    wind.OnFix(fix, false);
    mvtest::MoveBy(latitude, longitude, gx, gy);
  }
  double direction = 0, speed = 0;
  wind.GetCurrentWind(direction, speed);
  EXPECT_NEAR(speed, windSpeed, 0.5);
  EXPECT_LT(DirectionError(direction, windFrom), 5 * kWindProfileTestDeg);
}

class WindState : public mvtest::TempDeviceRoot {};

// The first profile lives in its own block and is gone before the second one loads, so the
// restored values can only come from the file.
TEST_F(WindState, SavesAndRestoresTheProfileAndRefusesAForeignLayout) {
  {
    CWindProfile wind(nullptr);
    wind.SetBandHeight(300.0);
    wind.StoreMeasurement(wind::kCircleFit, 1.2, 7.5, 1650, At(0), 60);
    ASSERT_TRUE(wind.SaveState(true));
  }
  CWindProfile restored(nullptr);
  ASSERT_TRUE(restored.LoadState());
  EXPECT_NEAR(restored.GetBandAt(5).speed, 7.5, 1e-12);
  EXPECT_EQ(restored.GetHighestBand(), 10);
  double direction = 0, speed = 0;
  restored.GetCurrentWind(direction, speed);
  EXPECT_NEAR(direction, 1.2, 1e-12);

  // The layout checks follow the five doubles and the header.
  std::string content = ReadHostFile("Recovery/mqv_wind.rcv");
  const size_t checks = content.size() - 4 - 7200 - 4 - 8;
  // The offset is counted back from the end of the file. This proves that it still hits the
  // expected byte before that byte is changed; the cast is needed because 150 does not fit a
  // signed char.
  ASSERT_EQ(static_cast<uint8_t>(content[checks]), 150);
  content[checks] = 120;
  MakeHostFile("Recovery/mqv_wind.rcv", content);
  EXPECT_FALSE(restored.LoadState());
  // The profile still held 7.5 m/s from the successful load, so a refused file must clear both the
  // bands and the current wind rather than leave the old ones.
  EXPECT_EQ(restored.GetBandAt(5).speed, wind::kUnset);
  restored.GetCurrentWind(direction, speed);
  EXPECT_EQ(speed, wind::kUnset);
  MakeHostFile("Recovery/mqv_wind.rcv", content.substr(0, content.size() - 100));
  EXPECT_FALSE(restored.LoadState());
  restored.DeleteState();
  EXPECT_FALSE(std::filesystem::exists(Host("Recovery/mqv_wind.rcv")));
}

}  // namespace

namespace {
TEST(WindArrow, AnArrowAsLongAsTheWidthIsThirtyMetresASecond) {
  EXPECT_DOUBLE_EQ(wind::WindArrowLength(30.0, 100.0), 100.0);
  // The sign is ignored, and the values fit a square root scale: 100 * sqrt(7.5 / 30) = 50. Light
  // winds thus still get a visible arrow, and above 30 m/s the length stays at the width.
  EXPECT_DOUBLE_EQ(wind::WindArrowLength(-7.5, 100.0), 50.0);
  EXPECT_DOUBLE_EQ(wind::WindArrowLength(60.0, 100.0), 100.0);
  EXPECT_DOUBLE_EQ(wind::WindSpeedFromArrow(60.0, 80.0, 100.0), 30.0);
  // The arrow is 10 long, far more than the width of 0.5, yet the result is 0 and not the full 30
  // m/s.
  EXPECT_DOUBLE_EQ(wind::WindSpeedFromArrow(6.0, 8.0, 0.5), 0.0);
}
}  // namespace
