#pragma once
// What a device accepts as waypoint names and how many points and routes it
// holds; one per waypoint container, filled from the driver's capabilities.
#include <cstdint>
#include <string>

struct CWpNameFormat {
  static constexpr int32_t kNoLimit = INT32_MAX;

  int32_t maxWaypoints = kNoLimit;
  int32_t maxRoutes = kNoLimit;
  int32_t maxRoutePoints = kNoLimit;
  int32_t maxNameLength = kNoLimit;
  bool upperCase = false;
  bool useCode = false;
  std::wstring allowedChars;
};
