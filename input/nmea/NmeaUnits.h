#pragma once
// The unit factors every sentence handler converts with.
namespace nmea {
inline constexpr double kKnots = 0.5147724242;  // knots to m/s
inline constexpr double kKmh = 0.2777777777;    // km/h to m/s
inline constexpr double kFeet = 0.3048;         // feet to metres
inline constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}  // namespace nmea
