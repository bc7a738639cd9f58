/*
 * Passes the question on to the profile, which returns direction before speed while this interface
 * has speed first; both are doubles, so a mix-up would compile.
 */
#include "flight/wind/TargetWind.h"

#include "flight/wind/WindProfile.h"

bool CProfileTargetWind::GetWindBetween(double altitude1, double altitude2, double& speed, double& direction) {
  m_profile.GetWindBetween(altitude1, altitude2, direction, speed);
  return speed != wind::kUnset && direction != wind::kUnset;
}
