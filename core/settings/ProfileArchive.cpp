/*
 * Converts angles between radians in the program and degrees in the archive.
 */
#include "core/settings/ProfileArchive.h"

#include <cmath>

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kNoValueTolerance = 0.001;

double ToDegrees(double radians) {
  // Scaled, the marker would become about -938734 and GetAngle could not recognise it.
  if (std::fabs(radians - CProfileArchive::kNoValue) < kNoValueTolerance) return CProfileArchive::kNoValue;
  return radians * kDegreesPerRadian;
}
}  // namespace

double CProfileArchive::GetAngle(const wchar_t* section, const wchar_t* key, double def) {
  double degrees = GetDouble(section, key, ToDegrees(def));
  // An absent value with the marker as default also comes back unscaled.
  return degrees == kNoValue ? degrees : degrees * kRadiansPerDegree;
}

bool CProfileArchive::SetAngle(const wchar_t* section, const wchar_t* key, double radians) {
  return SetDouble(section, key, ToDegrees(radians));
}
