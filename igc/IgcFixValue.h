#pragma once
// A value of a loaded fix kept as a whole number of small steps, read back as
// a float or double. A long flight holds one fix a second, so the steps are the
// smallest type whose range covers what a flight carries; a value beyond the
// range stops at its end instead of wrapping. The type's one spare number marks
// "no value" (-16384, as for every other field of a fix).
#include <cmath>
#include <cstdint>
#include <limits>

namespace fixvalue {

inline constexpr float kNone = -16384.0f;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
// What one step's number is counted in: a plain unit, or degrees kept as radians.
enum Unit : int { kPlain, kDegreesAsRadians };

// The value is steps / kStepsPerUnit * scale, computed in that order so that a
// step count read from a file gives the same double as the file's own number
// did. kTurn > 0: an angle, kept within one turn of kTurn steps. (Whole
// numbers as template arguments: older compilers take no double there.)
template <typename Rep, typename Out, int64_t kStepsPerUnit, Unit kUnit = kPlain, int64_t kTurn = 0>
class CStepped {
 public:
  CStepped() = default;
  CStepped(double value) : m_steps(Encode(value)) {}  // NOLINT: stands in for a plain number
  CStepped& operator=(double value) {
    m_steps = Encode(value);
    return *this;
  }
  CStepped& operator+=(double step) { return *this = Out(*this) + step; }
  operator Out() const { return m_steps == kMark ? Out(kNone) : Out(m_steps / kSteps * kScale); }

 private:
  using Limits = std::numeric_limits<Rep>;
  static constexpr double kSteps = double(kStepsPerUnit);
  static constexpr double kScale = kUnit == kDegreesAsRadians ? kRadiansPerDegree : 1.0;
  // Signed: the lowest number is the mark, so the range stays symmetric.
  static constexpr Rep kMark = Limits::is_signed ? Limits::min() : Limits::max();
  static constexpr double kLowest = Limits::is_signed ? -double(Limits::max()) : 0.0;
  static constexpr double kHighest = Limits::is_signed ? double(Limits::max()) : double(Limits::max()) - 1.0;

  static Rep Encode(double value) {
    if (value == double(kNone) || std::isnan(value)) return kMark;
    double steps = std::round(value / kScale * kSteps);
    if constexpr (kTurn > 0) {
      steps = std::fmod(steps, double(kTurn));
      if (steps < 0) steps += double(kTurn);
    }
    return Rep(steps < kLowest ? kLowest : steps > kHighest ? kHighest : steps);
  }

  Rep m_steps = kMark;
};

}  // namespace fixvalue

// Latitude or longitude in radians, kept in steps of 1/6 000 000 degree (under
// 2 cm): an IGC position (1/60 000 degree) is a whole number of steps, so it
// reads back to the very double the file gave and writes back unchanged.
using FixCoordinate = fixvalue::CStepped<int32_t, double, 6000000, fixvalue::kDegreesAsRadians>;
// Vertical speed in m/s, kept in cm/s (±327 m/s).
using FixVario = fixvalue::CStepped<int16_t, float, 100>;
// Ground or air speed in m/s, kept in 1/100 km/h (0..655 km/h): an IGC
// extension's whole or hundredths of km/h read back as they were.
using FixSpeed = fixvalue::CStepped<uint16_t, float, 360>;
// Heading or track in radians, kept within one turn in steps of 1/180 degree.
using FixDirection = fixvalue::CStepped<uint16_t, float, 180, fixvalue::kDegreesAsRadians, 64800>;
