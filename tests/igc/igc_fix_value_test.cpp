// The compact fields of a loaded fix: what goes in comes back, at the edges too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "tests/igc/support/igc_text.h"

using mvtest::IgcText;
using mvtest::Lines;

namespace {

// What a field reads as while it has no value. It is a power of two, so float holds it exactly and
// it can be compared with EXPECT_EQ.
constexpr float kUnsetField = -16384.0f;
// 655.34 km/h, the fastest speed a fix keeps.
constexpr float kTopSpeed = 65534 / 360.0f;

// The time takes characters 0 to 6, the latitude 7 to 14 and the longitude 15 to 23.
std::string BLine(const std::string& latitude, const std::string& longitude) {
  return "B101530" + latitude + longitude + "A0152001587";
}

// The double the file's own number gives, as the reader computes it.
double FromIgc(int degrees, int thousandths, bool negative) {
  // The tests compare with EXPECT_EQ, so the order of operations matters: whole thousandths of a
  // minute first, then one division, then radians, with the sign last. Another order could differ
  // in the last bit.
  const double radians = (degrees * 60000 + thousandths) / 60000.0 * geo::kDegToRad;
  return negative ? -radians : radians;
}

}  // namespace

TEST(IgcFixValue, ExtremePositionsReadExactlyAndWriteBackTheSameText) {
  struct Case {
    const char* latitude;
    const char* longitude;
    double wantLatitude;
    double wantLongitude;
  } cases[] = {
      {"9000000N", "18000000E", FromIgc(90, 0, false), FromIgc(180, 0, false)},
      {"9000000S", "18000000W", FromIgc(90, 0, true), FromIgc(180, 0, true)},
      {"8959999N", "17959999W", FromIgc(89, 59999, false), FromIgc(179, 59999, true)},
      {"0000001S", "00000001E", FromIgc(0, 1, true), FromIgc(0, 1, false)},
      {"4630500S", "01403250E", FromIgc(46, 30500, true), FromIgc(14, 3250, false)},
  };
  for (const Case& c : cases) {
    IgcText t;
    // The temporary string from BLine lives until the end of this statement, so its c_str() stays
    // valid through the read.
    t.Read(Lines({"HFDTE150623", BLine(c.latitude, c.longitude).c_str()}));
    ASSERT_EQ(t.Count(), 1) << c.latitude;
    const CIgcFix& fix = t.Fix(0);
    EXPECT_EQ(double(fix.latitude), c.wantLatitude) << c.latitude;
    EXPECT_EQ(double(fix.longitude), c.wantLongitude) << c.longitude;
    std::wstring latitude, longitude;
    FormatLatitudeDdmm(latitude, fix.latitude, false, false, L'N');
    FormatLongitudeDdmm(longitude, fix.longitude, false, false, L'E');
    const std::string line = BLine(c.latitude, c.longitude);
    // Characters 7 to 23 are the 8 of the latitude and the 9 of the longitude, so the written text
    // must match the record digit for digit.
    EXPECT_EQ(latitude + longitude, std::wstring(line.begin() + 7, line.begin() + 24));
  }
}

TEST(IgcFixValue, SpeedsAndVarioStopAtTheirRangeInsteadOfWrapping) {
  struct Case {
    // One input goes to both kinds of field. Vario is signed and stops at 327.67 either way; speed
    // stops at 0 and at about 182.04, so 182 fits and 183 does not. NaN and the unset value must
    // read as unset and not as a limit.
    double set;
    float vario;
    float speed;
  } cases[] = {
      {0.0, 0.0f, 0.0f},
      {-1.2, -1.2f, 0.0f},
      {150.0, 150.0f, 150.0f},
      {182.0, 182.0f, 182.0f},
      {183.0, 183.0f, kTopSpeed},
      {327.67, 327.67f, kTopSpeed},
      {400.0, 327.67f, kTopSpeed},
      {-400.0, -327.67f, 0.0f},
      {1e9, 327.67f, kTopSpeed},
      {-1e9, -327.67f, 0.0f},
      {std::numeric_limits<double>::infinity(), 327.67f, kTopSpeed},
      {std::numeric_limits<double>::quiet_NaN(), kUnsetField, kUnsetField},
      {kUnsetField, kUnsetField, kUnsetField},
  };
  for (const Case& c : cases) {
    CIgcFix fix;
    fix.vario = c.set;
    fix.groundSpeed = c.set;
    fix.airspeed = c.set;
    EXPECT_NEAR(fix.vario, c.vario, 0.005) << c.set;
    // Half a step of 0.01 km/h, which is 1/360 m/s; the 0.005 for vario is half of 0.01 m/s.
    EXPECT_NEAR(fix.groundSpeed, c.speed, 1.0 / 720) << c.set;
    EXPECT_EQ(float(fix.airspeed), float(fix.groundSpeed)) << c.set;
  }
}

TEST(IgcFixValue, DirectionsStayWithinOneTurn) {
  // A step is 1/180 degree, 64800 to a turn. A quarter step below a full turn rounds up to the
  // whole turn, which has to read as 0. 7 pi is three turns and a half, so it reads as pi, and so
  // does -7 pi.
  constexpr double kStep = geo::kDegToRad / 180;
  struct Case {
    double set;
    double read;
  } cases[] = {
      {0.0, 0.0},
      {-0.1, geo::kTwoPi - 0.1},
      {-kStep / 4, 0.0},
      {geo::kTwoPi - kStep / 4, 0.0},
      {geo::kTwoPi, 0.0},
      {geo::kTwoPi + 0.1, 0.1},
      {7 * M_PI, M_PI},
      {-7 * M_PI, M_PI},
      {234 * geo::kDegToRad, 234 * geo::kDegToRad},
  };
  for (const Case& c : cases) {
    CIgcFix fix;
    fix.track = c.set;
    fix.heading = c.set;
    // Rounding may be off by half a step; the extra 1e-6 covers the float result.
    EXPECT_NEAR(fix.track, c.read, kStep / 2 + 1e-6) << c.set;
    EXPECT_GE(fix.track, 0.0f) << c.set;
    EXPECT_LT(fix.track, float(geo::kTwoPi)) << c.set;
    EXPECT_EQ(float(fix.heading), float(fix.track)) << c.set;
  }
  CIgcFix unset;
  EXPECT_EQ(unset.track, kUnsetField);
  // The unset value must be stored as such and not be reduced into one turn like other negative
  // angles.
  unset.heading = kUnsetField;
  EXPECT_EQ(unset.heading, kUnsetField);
}

TEST(IgcFixValue, PositionsSetFromAnySourceKeepCentimetres) {
  // 1e-9 is below half a step of about 2.9e-9 rad, so reading back 0 is within the tolerance. The
  // two long values are a quarter turn and a half turn, the ends of the latitude and longitude
  // ranges.
  const double samples[] = {0.0, 1e-9, -0.8123456789, 1.5707963267948966, -3.141592653589793, 2.9999};
  for (double radians : samples) {
    CIgcFix fix;
    fix.latitude = radians;
    fix.longitude = -radians;
    // One step is 1/6 000 000 degree, under 2 cm on the ground.
    EXPECT_NEAR(fix.latitude, radians, geo::kDegToRad / 6e6 / 2) << radians;
    // Rounding has to be symmetric about zero, so that opposite values land on opposite steps
    // exactly.
    EXPECT_EQ(double(fix.longitude), -double(fix.latitude)) << radians;
  }
  CIgcFix unset;
  EXPECT_EQ(unset.latitude, kUnsetField);
  // Without special handling the marker would be taken for an angle of -16384 radians.
  unset.longitude = kUnsetField;
  EXPECT_EQ(unset.longitude, kUnsetField);
}
