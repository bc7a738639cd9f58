#pragma once
// Values shared by every airspace file, item and screen: types, classes,
// limit references and the few constants of the geometry.
#include <cstdint>

namespace airspace {

inline constexpr double kNoValue = -16384.0;
inline constexpr int kNoValueInt = -16384;

// Radius of the sphere every metre result is measured on (as the sphere of the geodesy).
inline constexpr double kEarthRadius = 6370775.019839136;
inline constexpr double kEarthRadiusSquared = 40586774353406.34;

// The international nautical mile. Files give circle and arc radii and airway
// widths in nautical miles of 1852 m; every conversion here uses this one value.
inline constexpr double kNauticalMile = 1852.0;

// Airspace types (item field "type").
enum AirspaceType : int {
  kTypeUnknown = 0,
  kTypeCustom = 1,
  kTypeControlZone = 2,
  kTypeRestricted = 3,
  kTypeProhibited = 4,
  kTypeDanger = 5,
  kTypeTraining = 6,
  kTypeTerminal = 7,
  kTypeTrafficInfo = 8,
  kTypeAirway = 9,
  kTypeControlArea = 10,
  kTypeGliderSector = 11,
  kTypeTmz = 12,
  kTypeMatz = 13,
  kTypeRmz = 14,
  kTypeNotam = 16,
  kTypeAdvisory = 17,
  kTypeFisArea = 25,
  kTypeSportArea = 27,
  kTypeWarning = 32,
  kTypeCount = 33,
};

// Classes 1..7 are A..G.
inline constexpr int kClassNone = 0;
inline constexpr int kClassA = 1;
inline constexpr int kClassC = 3;
inline constexpr int kClassD = 4;
inline constexpr int kClassE = 5;
inline constexpr int kClassG = 7;

// Limit references.
enum LimitRef : int {
  kRefNone = 0,
  kRefAgl = 1,
  kRefMsl = 2,
  kRefStd = 3,
  kRefUnlimited = 4,
  kRefNotam = 5,
};

// Warning pause requests, and the values files keep.
inline constexpr int32_t kPauseToday = 2147483646;
inline constexpr int32_t kPauseAlways = 2147483647;

// Radio frequencies an item may carry, kHz.
inline constexpr int32_t kFrequencyMin = 118000;
inline constexpr int32_t kFrequencyMax = 136990;

inline bool IsDefined(double v) { return v != kNoValue; }

}  // namespace airspace
