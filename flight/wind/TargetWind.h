#pragma once
// The wind profile as navigation targets ask it: the mean wind between the
// glider's altitude and the target's elevation.
#include "waypoints/target/TargetEnvironment.h"

class CWindProfile;

class CProfileTargetWind : public ITargetWind {
 public:
  explicit CProfileTargetWind(const CWindProfile& profile) : m_profile(profile) {}
  // False while the profile knows no wind at all.
  bool GetWindBetween(double altitude1, double altitude2, double& speed, double& direction) override;

 private:
  const CWindProfile& m_profile;
};
