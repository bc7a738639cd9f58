/*
 * Checks the calculations a fix does on its own values and the texts made from it. Most tests
 * start from Flying or an empty fix, set the few fields that matter and compare the result, with
 * the unset marker expected wherever an input is missing. Stall speed and average vario come from
 * a global service, faked here with switches for whether they are known; the fixture removes it
 * and restores default settings after each test.
 */
#include "input/fix/GpsFix.h"

#include <gtest/gtest.h>

#include "core/geo/Geodesy.h"
#include "input/InputSettings.h"
#include "input/fix/FixServices.h"
#include "input/fix/FixStatusText.h"

namespace {
struct GpsFixTestFakeFlight : CFixServices {
  bool hasPolar = false, hasTraceVario = false;
  // The speed is written even when false is returned, so code that ignores the result would pick
  // up 20 and fail the no-polar check.
  bool GetStallSpeed(double& speed) override {
    speed = 20.0;
    return hasPolar;
  }
  bool GetTraceAverageVario(double& vario) override {
    vario = 2.0;
    return hasTraceVario;
  }
};

class GpsFix : public ::testing::Test {
 protected:
  void SetUp() override { SetFixServices(&flight); }
  void TearDown() override {
    SetFixServices(nullptr);
    SetInputSettings(SInputSettings{});
  }
  // Heading due north at 25 m/s and 1000 m. Wind, vario and energy altitude stay unset, so a test
  // that needs them has to say so.
  static CGpsFix Flying() {
    CGpsFix fix;
    fix.quality = fix::k3D;
    fix.time = 40479.5;
    fix.latitude = 47 * geo::kDegToRad;
    fix.longitude = 11 * geo::kDegToRad;
    fix.groundSpeed = 25.0;
    fix.track = 0.0;
    fix.gpsAltitude = fix.navigationAltitude = fix.pressureAltitude = 1000.0;
    return fix;
  }
  GpsFixTestFakeFlight flight;
};
}  // namespace

TEST_F(GpsFix, AClearedFixHoldsNoValues) {
  CGpsFix fix = Flying();
  fix.flags = fix::kFlying;
  fix.circleCount = 3;
  fix.Clear();
  // Clearing has two outcomes: quality, flags, counts, turn values and geoid separation go to 0,
  // the measurements to the unset marker. Zero would be a valid reading for those.
  EXPECT_EQ(fix.quality, 0);
  EXPECT_EQ(fix.geoidSeparation, 0.0);
  EXPECT_EQ(fix.flags, 0);
  EXPECT_EQ(fix.circleCount, 0);
  EXPECT_EQ(fix.turnAngle, 0.0);
  EXPECT_EQ(fix.turnRate, 0.0);
  EXPECT_EQ(fix.enl, -16384);
  EXPECT_EQ(fix.satellites, -16384);
  // The members are listed by hand, so a new measured field is only covered once it is added here.
  for (double CGpsFix::*field :
       {&CGpsFix::time, &CGpsFix::latitude, &CGpsFix::longitude, &CGpsFix::gpsAltitude, &CGpsFix::groundSpeed,
        &CGpsFix::track, &CGpsFix::navigationAltitude, &CGpsFix::pressureAltitude, &CGpsFix::airspeed,
        &CGpsFix::heading, &CGpsFix::windDirection, &CGpsFix::windSpeed, &CGpsFix::vario, &CGpsFix::hdop,
        &CGpsFix::terrainElevation, &CGpsFix::energyAltitude, &CGpsFix::reserveEnergyAltitude})
    EXPECT_EQ(fix.*field, -16384.0);

  // The processing part alone.
  fix = Flying();
  fix.flags = fix::kFlying;
  fix.ClearProcessingPart();
  EXPECT_EQ(fix.flags, 0);
  EXPECT_EQ(fix.quality, fix::k3D);
}

TEST_F(GpsFix, ThreeDimensionalQualities) {
  // The index is the quality: 6, 8 and 9 are three-dimensional. 7 is the differential 2D fix, so a
  // simple "6 or higher" would be wrong.
  const bool expected[] = {false, false, false, false, false, false, true, false, true, true};
  for (int q = 0; q <= 9; ++q) {
    CGpsFix fix;
    fix.quality = q;
    EXPECT_EQ(fix.Is3D(), expected[q]) << q;
  }
}

TEST_F(GpsFix, HeightAboveGroundNeedsBothAltitudes) {
  SInputSettings settings;
  settings.altitudeOffset = 10.0;
  SetInputSettings(settings);
  CGpsFix fix;
  fix.terrainElevation = 400.0;
  EXPECT_EQ(fix.GetHeightAboveGround(), -16384.0);
  fix.navigationAltitude = 1000.0;
  // The altitude offset counts as well: 1000 + 10 - 400 = 610. With either altitude unset the
  // result is the marker, not a sum made with it.
  EXPECT_DOUBLE_EQ(fix.GetHeightAboveGround(), 610.0);
  EXPECT_DOUBLE_EQ(fix.GetDisplayAltitude(), 1010.0);
  fix.terrainElevation = fix::kUnset;
  EXPECT_EQ(fix.GetHeightAboveGround(), -16384.0);
}

TEST_F(GpsFix, EnergyAltitudeAboveTheStallSpeed) {
  EXPECT_EQ(ComputeEnergyAltitude(fix::kUnset, 30.0, 20.0), fix::kUnset);
  EXPECT_EQ(ComputeEnergyAltitude(1000.0, fix::kUnset, 20.0), 1000.0);
  EXPECT_EQ(ComputeEnergyAltitude(1000.0, 20.0, 20.0), 1000.0);
  // The gain comes from the square of the speed above stall, (30 - 20)² = 100, times 1 / (2 *
  // 9.81), about 5.1 m. At or below stall speed nothing is added.
  EXPECT_DOUBLE_EQ(ComputeEnergyAltitude(1000.0, 30.0, 20.0), 1000.0 + 100 * 0.0509683995922528);
  EXPECT_EQ(ComputeEnergyAltitude(1000.0, 30.0), 1000.0) << "no polar";
  flight.hasPolar = true;
  EXPECT_DOUBLE_EQ(ComputeEnergyAltitude(1000.0, 30.0), 1000.0 + 100 * 0.0509683995922528);
}

TEST_F(GpsFix, PredictionFollowsTheWindWhileCirclingAndTheTrackOtherwise) {
  CGpsFix fix = Flying();
  // Wind direction is where it blows from, so a circling glider drifts east: 5 m/s for 10 s is 50
  // m at 90 degrees.
  fix.windDirection = 270 * geo::kDegToRad;  // from the west
  fix.windSpeed = 5.0;
  fix.flags = fix::kCirclingLeft;
  CGpsFix ahead;
  fix.Predict(10000, ahead);
  double distance = 0, bearing = 0;
  DistanceBearing(distance, bearing, fix.longitude, fix.latitude, ahead.longitude, ahead.latitude);
  EXPECT_NEAR(distance, 50.0, 0.01);
  EXPECT_NEAR(bearing, 90 * geo::kDegToRad, 1e-3);
  EXPECT_NEAR((ahead.time - fix.time) * 86400, 10.0, 1e-6);

  // The wind is still set but no longer matters: 25 m/s along the track for 10 s gives 250 m
  // north.
  fix.flags = 0;
  fix.Predict(10000, ahead);
  DistanceBearing(distance, bearing, fix.longitude, fix.latitude, ahead.longitude, ahead.latitude);
  EXPECT_NEAR(distance, 250.0, 0.01);
  EXPECT_NEAR(bearing, 0.0, 1e-3);
}

TEST_F(GpsFix, PredictionClimbsOnlyAFixWithAVario) {
  flight.hasTraceVario = true;
  CGpsFix fix = Flying();
  CGpsFix ahead;
  // The trace has an average, but the fix's vario is unset, so the altitudes stay as they are.
  fix.Predict(5000, ahead);
  EXPECT_EQ(ahead.navigationAltitude, 1000.0);
  EXPECT_EQ(ahead.gpsAltitude, 1000.0);
  fix.vario = 0.5;
  fix.energyAltitude = 1100.0;
  fix.Predict(5000, ahead);
  // 2 m/s for 5 s adds 10 m; the fix's own 0.5 would add 2.5. The unset reserve altitude must stay
  // the marker and not climb with the others.
  EXPECT_DOUBLE_EQ(ahead.navigationAltitude, 1010.0) << "the trace's average, not the fix's vario";
  EXPECT_DOUBLE_EQ(ahead.pressureAltitude, 1010.0);
  EXPECT_DOUBLE_EQ(ahead.energyAltitude, 1110.0);
  EXPECT_EQ(ahead.reserveEnergyAltitude, fix::kUnset);
}

TEST_F(GpsFix, StatusTexts) {
  // The short text has room for one digit, so 12 satellites show as a plus, and an unset count
  // drops the suffix. Quality 12 has no name: the long text falls back to Unknown.
  const struct {
    int quality;
    int satellites;
    int mode;
    const wchar_t* shortText;
    const wchar_t* longText;
  } cases[] = {
      {fix::k3D, 12, 1, L"3D/+", L"GPS: 3D"},
      {fix::k3D, 9, 1, L"3D/9", L"GPS: 3D"},
      {fix::kDiff2D, fix::kUnsetInt, 1, L"D2D", L"GPS: Diff2D"},
      {fix::kOk, 5, 4, L"OK/5", L"FILE: Ok"},
      {fix::kReceiverBad, 3, 1, L"BAD", L"GPS: Bad"},
      {fix::kLastFix, 3, 1, L"<ND>", L"GPS: Last fix"},
      {fix::kNoFix, 3, 1, L"<ND>", L"GPS: Unknown"},
      {12, 3, 1, L"SIM", L"GPS: Unknown"},
      {fix::k3D, 3, 3, L"FILE", L"FILE: 3D"},
      {fix::kBad, 3, 3, L"<NF>", L"FILE: Bad"},
      {fix::k3D, 3, 2, L"SIM", L"SIM: 3D"},
  };
  for (const auto& c : cases) {
    CGpsFix fix;
    fix.quality = c.quality;
    fix.satellites = c.satellites;
    EXPECT_EQ(FormatShortFixStatus(fix, c.mode), c.shortText) << c.quality << " mode " << c.mode;
    EXPECT_EQ(FormatSourceAndQuality(fix, c.mode), c.longText) << c.quality << " mode " << c.mode;
  }
  CGpsFix fix;
  // An unset count gives an empty text, so the marker -16384 never appears on the screen.
  EXPECT_EQ(FormatSatelliteCount(fix), L"");
  fix.satellites = 7;
  EXPECT_EQ(FormatSatelliteCount(fix), L"Sat=7");
  fix.flags = fix::kNoTrack | fix::kNoHeading | fix::kNoVario;
  EXPECT_EQ(FormatFixStatusLetters(fix), L"GVA");
}
