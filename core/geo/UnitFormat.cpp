/*
 * Turns internal SI values into display text, with the unit name added on request. Quantities with
 * a unit mostly pass through FormatScaled, which tests the raw value for the no-value marker,
 * multiplies it by the display factor and prints it. The Auto variants first pick the decimals
 * from the scaled value, then hand over the unscaled one, so the factor is applied once to the
 * printed number. Bearings, glide ratios, times and frequencies follow rules of their own. The
 * last functions give chart steps and convert airspeeds for altitude.
 */
#include "core/geo/Geodesy.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "core/geo/UnitConverter.h"
#include "core/geo/UnitTexts.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {
constexpr double kUnitFormatUnknown = geo::kNoValue;
constexpr wchar_t kDash3[] = L"---";

// The whole number however long (1e300 m has 301 digits); a format that fails
// gives the unknown value's text, never an empty number before its unit.
std::wstring& Printf(std::wstring& out, const wchar_t* format, double value) {
  if (!FormatText(out, format, value)) out = kDash3;
  return out;
}

// The size test comes first because the loop indexes both texts by the length of a.
bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// Picks decimals by magnitude: with limits 10 and 100, 9.87 keeps two, 54.3 one and 250 none. The
// choice is made before rounding, so 9.996 prints as "10.00".
const wchar_t* AutoFormat(double v, double twoDecimalsBelow, double oneDecimalBelow) {
  const double a = std::fabs(v);
  if (a < twoDecimalsBelow) return L"%.2f";
  if (a < oneDecimalBelow) return L"%.1f";
  return L"%.0f";
}

const wchar_t* OneDecimalBelow(double v, double limit) {
  return std::fabs(v) < limit ? L"%.1f" : L"%.0f";
}
}  // namespace

// The value must arrive in SI units, because the marker is recognised by exact comparison and
// would be lost after scaling. The format must take exactly one double. The unit is appended after
// "---" too.
std::wstring& CUnitConverter::FormatScaled(std::wstring& out, std::wstring_view unitName,
                                           double factor, const wchar_t* format, double value,
                                           bool withUnit) {
  if (value == kUnitFormatUnknown)
    out = kDash3;
  else
    Printf(out, format, value * factor);
  if (withUnit) out += unitName;
  return out;
}

namespace {
// Name and factor come from one reference into one published table, so they match even if a writer
// publishes new choices during the call.
std::wstring& FormatQuantity(std::wstring& out, const CUnitQuantity& q, const wchar_t* format,
                             double value, bool withUnit) {
  return CUnitConverter::FormatScaled(out, q.unitName, q.factor, format, value, withUnit);
}
}  // namespace

// The format applies to the scaled value: 12345 m shown in km with "%.1f" gives 12.3.
std::wstring& CUnitConverter::FormatDistance(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::Distance), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatAltitude(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::Altitude), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatSpeed(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::Speed), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatVertSpeed(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::VertSpeed), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatXcSpeed(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::XcSpeed), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatWind(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::Wind), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatLoad(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::Load), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatPressure(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::Pressure), format, value, withUnit);
}

std::wstring& CUnitConverter::FormatWeight(std::wstring& out, const wchar_t* format, double value,
                                   bool withUnit) {
  return FormatQuantity(out, Quantity(EQuantity::Weight), format, value, withUnit);
}


// Area has no choice of its own and follows the Load unit, so wing area and wing loading share one
// system: 10 m2 become 107.6 ft2 when loads are in lb/ft2.
void CUnitConverter::GetAreaUnit(double& factor, std::wstring& unitName) const {
  if (Quantity(EQuantity::Load).unitName == L"lb/ft2") {
    unitName = L"ft2";
    factor = 10.76391044943201;
  } else {
    unitName = L"m2";
    factor = 1.0;
  }
}

std::wstring& CUnitConverter::FormatArea(std::wstring& out, const wchar_t* format, double m2,
                                         bool withUnit) {
  double factor = 1.0;
  std::wstring unit;
  GetAreaUnit(factor, unit);
  return FormatScaled(out, unit, factor, format, m2, withUnit);
}

std::wstring& CUnitConverter::FormatAreaDefault(std::wstring& out, double m2, bool withUnit) {
  return FormatArea(out, L"%.1f", m2, withUnit);
}

// In km, 5432 m print as 5.43 and 12345 m as 12.3. For an unknown distance the chosen format does
// not matter, since FormatScaled prints dashes instead.
std::wstring& CUnitConverter::FormatDistanceAuto(std::wstring& out, double metres, bool withUnit) {
  const CUnitQuantity& q = Quantity(EQuantity::Distance);
  return FormatScaled(out, q.unitName, q.factor, AutoFormat(metres * q.factor, 10, 100), metres,
                      withUnit);
}

// Only the km unit switches to metres, and only below 1 km: 850 m print as "850m", 1000 m as
// "1.00km". An unknown distance skips the switch and keeps the km name after its dashes.
std::wstring& CUnitConverter::FormatDistanceWithUnit(std::wstring& out, double metres) {
  const CUnitQuantity& q = Quantity(EQuantity::Distance);
  if (metres != kUnitFormatUnknown && EqualsIgnoreCase(q.unitName, L"km") && std::fabs(metres * q.factor) < 1.0)
    return FormatScaled(out, L"m", 1.0, L"%.0f", metres, true);
  return FormatDistanceAuto(out, metres, true);
}

// The unit is filled in even for an unknown distance. The two output strings must be different
// objects, or the number would overwrite the unit.
std::wstring& CUnitConverter::FormatDistanceSplit(std::wstring& out, double metres,
                                                  std::wstring& unit) {
  unit = Quantity(EQuantity::Distance).unitName;
  return FormatDistanceAuto(out, metres, false);
}

// The limit of 10 is in display units: 2.5 m/s shown in km/h print as 9.0, and 30 m/s as 108.
std::wstring& CUnitConverter::FormatSpeedAuto(std::wstring& out, double ms, bool withUnit) {
  const CUnitQuantity& q = Quantity(EQuantity::Speed);
  return FormatScaled(out, q.unitName, q.factor, OneDecimalBelow(ms * q.factor, 10), ms, withUnit);
}

std::wstring& CUnitConverter::FormatXcSpeedAuto(std::wstring& out, double ms, bool withUnit) {
  const CUnitQuantity& q = Quantity(EQuantity::XcSpeed);
  return FormatScaled(out, q.unitName, q.factor, OneDecimalBelow(ms * q.factor, 10), ms, withUnit);
}

std::wstring& CUnitConverter::FormatWindAuto(std::wstring& out, double ms, bool withUnit) {
  const CUnitQuantity& q = Quantity(EQuantity::Wind);
  return FormatScaled(out, q.unitName, q.factor, OneDecimalBelow(ms * q.factor, 10), ms, withUnit);
}

// The limit of 15 is in display units, so 35 kg/m2 print as 35, while the same load in lb/ft2,
// about 7.17, keeps a decimal and prints as 7.2.
std::wstring& CUnitConverter::FormatLoadAuto(std::wstring& out, double kgm2, bool withUnit) {
  const CUnitQuantity& q = Quantity(EQuantity::Load);
  return FormatScaled(out, q.unitName, q.factor, OneDecimalBelow(kgm2 * q.factor, 15), kgm2,
                      withUnit);
}

// The sign is printed for climb as well as sink. The step size of the edit field, not the unit
// name, decides whether the unit counts as a fine-grained one.
std::wstring& CUnitConverter::FormatVario(std::wstring& out, double ms, bool withUnit) {
  const CUnitQuantity& q = Quantity(EQuantity::VertSpeed);
  if (ms == kUnitFormatUnknown) {
    out = kDash3;
  } else {
    const double v = ms * q.factor;
    // At 2.5 m/s the value is about 492 ft/min; 49.2 rounds to 49 and prints as +490. Near zero,
    // 0.04 m/s is about 7.9 and prints as +8.
    if (q.smallIncrement >= 10.0) {
      // Feet per minute: whole units near zero, tens above.
      Printf(out, L"%+.0f", std::fabs(v) < 10.0 ? RoundHalfAway(v) : RoundHalfAway(v / 10.0) * 10.0);
    } else {
      Printf(out, std::fabs(v) < 100.0 ? L"%+.1f" : L"%+.0f", v);
    }
  }
  if (withUnit) out += q.unitName;
  return out;
}

// The meaning of value depends on kind: a plain ratio printed without a unit, a load in kg/m2, or
// a weight in kg. An unknown value returns bare dashes even when withUnit is set, and an unlisted
// kind gives an empty text.
std::wstring& CUnitConverter::FormatBallast(std::wstring& out, double value, uint32_t kind,
                                            bool withUnit) {
  if (value == kUnitFormatUnknown) return out = kDash3;
  switch (kind) {
    case kBallastRatio:
      return Printf(out, L"%.1f", value);
    case kBallastLoad:
      return FormatLoadAuto(out, value, withUnit);
    case kBallastWater:
      return FormatWeight(out, L"%.0f", value, withUnit);
    default:
      out.clear();
      return out;
  }
}

// Both angles are in radians and a positive variation is subtracted: 90 degrees with a variation
// of 5 gives 85. While the variation is unknown the bearing comes back uncorrected. The result can
// leave the 0 to 360 range, so callers wrap it.
double CUnitConverter::MagneticCorrection(double bearing, bool magnetic) const {
  if (magnetic && m_magneticVariation != kUnitFormatUnknown) return bearing - m_magneticVariation;
  return bearing;
}

std::wstring& CUnitConverter::FormatBearing(std::wstring& out, double radians, bool degreeSign,
                                            bool northAs360, bool magnetic) {
  if (radians == kUnitFormatUnknown) {
    out = kDash3;
  } else {
    // Truncated, not rounded: 359.9 degrees shows 359.
    double d = std::fmod(std::trunc(MagneticCorrection(radians, magnetic) * geo::kRadToDeg + 1080.0), 360.0);
    if (d < 0.0) d += 360.0;
    // Casting NaN or infinity to int is undefined, so such a bearing shows as north.
    int deg = std::isfinite(d) ? static_cast<int>(d) : 0;
    if (deg == 0 && northAs360) deg = 360;
    out = std::to_wstring(deg);
  }
  if (degreeSign) out += L'\u00b0';
  return out;
}

std::wstring& CUnitConverter::FormatCompassPoint(std::wstring& out, double radians, bool magnetic) {
  if (radians == kUnitFormatUnknown) {
    out = L"--";
    return out;
  }
  struct CPoint {
    double limitDeg;
    int textId;
    const wchar_t* text;
  };
  // Upper limits of 45-degree sectors centred on each point. They must stay ascending, because the
  // first limit above the angle wins: 100 degrees passes 67.5 and stops at 112.5, E. Angles from
  // 337.5 up match no row and fall through to N.
  static constexpr CPoint kPoints[] = {{22.5, 45515, L"N"},   {67.5, 45516, L"NE"},
                                       {112.5, 45517, L"E"},  {157.5, 45518, L"SE"},
                                       {202.5, 45519, L"S"},  {247.5, 45520, L"SW"},
                                       {292.5, 45521, L"W"},  {337.5, 45522, L"NW"}};
  const double a = WrapModulo(MagneticCorrection(radians, magnetic) + 2.0 * geo::kTwoPi, geo::kTwoPi);
  for (const CPoint& p : kPoints)
    if (a < p.limitDeg * geo::kDegToRad) return out = UnitText(p.textId, p.text);
  return out = UnitText(45515, L"N");
}

// 12.34 prints as 12.3 and 34.6 as 35. From 999 up, and for NaN, the text is INF, without a sign
// even for a negative ratio.
std::wstring& CUnitConverter::FormatGlideRatioValue(std::wstring& out, double ratio) {
  if (ratio == kUnitFormatUnknown) return out = g_strNotAvailable;
  const double a = std::fabs(ratio);
  if (a < 20.0) return Printf(out, L"%.1f", ratio);
  if (a < 999.0) return Printf(out, L"%.0f", ratio);
  return out = L"INF";
}

std::wstring& CUnitConverter::FormatGlideRatio(std::wstring& out, double distance, double height) {
  // A ratio of an unknown distance or height is unknown, not a number.
  if (distance == kUnitFormatUnknown || height == kUnitFormatUnknown) return FormatGlideRatioValue(out, kUnitFormatUnknown);
  // A height of zero would divide by zero; 1000 lies above the 999 limit, so it prints as INF.
  return FormatGlideRatioValue(out, height != 0.0 ? distance / height : 1000.0);
}

// The divisor is the number of value units in a day: 90000 with divisor 86400 is 1.0417 days,
// whose fraction gives 01:00. Whole days are dropped.
std::wstring& CUnitConverter::FormatHoursMinutes(std::wstring& out, double value, double divisor) {
  // Also catches a zero divisor, whose quotient is infinite or NaN and must not reach llround.
  if (value == kUnitFormatUnknown || !std::isfinite(value / divisor)) return out = kDash3;
  // Whole seconds of the time of day first, so that 29 seconds added to 31
  // make a full minute exactly and not 59.99999 seconds.
  const double v = value / divisor;
  const long long seconds = std::llround((v - std::trunc(v)) * 86400.0);
  // Adding 29 makes 30 seconds round down and 31 round up.
  const int minutes = static_cast<int>((seconds + 29) / 60);
  if (!FormatText(out, L"%02d:%02d", minutes / 60, minutes % 60)) out = kDash3;
  return out;
}

// The remainder is padded to three digits, so 118005 prints as 118.005 and not 118.5.
std::wstring& FormatFrequency(std::wstring& out, int32_t kHz) {
  if (kHz == kUnitFormatUnknown || !FormatText(out, L"%d.%03.3d", kHz / 1000, kHz % 1000)) out = kDash3;
  return out;
}

std::wstring GetXcDistanceUnit(std::wstring_view unitName, double& factor) {
  if (EqualsIgnoreCase(unitName, L"km")) {
    // This is 1 / 1853.181, the same nautical mile that the unit name table uses for parsing.
    factor = 0.0005396127;
    return L"nm";
  }
  factor = 0.001;
  return L"km";
}

// The step starts at one display unit in SI and grows by 2, 2.5 and 2 in turn. With a minimum of
// 50, a scale of 70 and km as the unit, the target is 3500 m and the steps 1000, 2000, 5000 end at
// 5000.
double NiceScaleStep(double minimum, double scale, double displayFactor) {
  const double target = minimum * scale;
  double step = 1.0 / displayFactor;
  // Bounded: a zero or negative factor must not loop for ever.
  for (int round = 1; step < target && round < 4000; ++round) step *= (round % 3 == 2) ? 2.5 : 2.0;
  return step;
}

// The result is in the unit of the speed passed in. At 3000 m, h is 0.03 and the polynomial gives
// about 0.862, so 50 becomes 43.1. Below 100 m the speed is returned as it is, since the
// polynomial gives 0.9991 and not 1 at zero altitude.
double TasToIas(double speed, double altitude) {
  if (speed == kUnitFormatUnknown) return kUnitFormatUnknown;
  if (altitude == kUnitFormatUnknown || altitude < 100.0) return speed;
  const double h = altitude / 100000.0;
  return speed * ((h * 5.2568 - 4.7231) * h + 0.9991);
}

// Divides by the polynomial that TasToIas multiplies by. Coefficients and the 100 m limit must
// stay equal in both, or converting there and back would no longer return the same speed.
double IasToTas(double speed, double altitude) {
  if (speed == kUnitFormatUnknown) return kUnitFormatUnknown;
  if (altitude == kUnitFormatUnknown || altitude < 100.0) return speed;
  const double h = altitude / 100000.0;
  return speed / ((h * 5.2568 - 4.7231) * h + 0.9991);
}
