#pragma once
// Names for the navigator's achieved values of a task point.
#include "waypoints/taskpoint/TaskRunPoint.h"

namespace nav {
inline double& RequiredAltitude(CTaskRunPoint& p) { return p.achieved[0]; }
inline double& LegHeight(CTaskRunPoint& p) { return p.achieved[1]; }
inline double& LegHeightBestGlide(CTaskRunPoint& p) { return p.achieved[2]; }
inline double& Headwind(CTaskRunPoint& p) { return p.achieved[3]; }
inline double& AreaTime(CTaskRunPoint& p) { return p.achieved[4]; }
inline double& AreaLongitude(CTaskRunPoint& p) { return p.achieved[5]; }
inline double& AreaLatitude(CTaskRunPoint& p) { return p.achieved[6]; }
inline double& TargetDistance(CTaskRunPoint& p) { return p.achieved[7]; }

// What records a point's achievement, cleared: zone samples and times, the
// leg height, the chosen area time; the area target back on the point.
inline void ClearAchievement(CTaskRunPoint& p) {
  p.zone.ResetProgress();
  LegHeight(p) = -16384.0;
  AreaTime(p) = -16384.0;
  AreaLongitude(p) = p.longitude;
  AreaLatitude(p) = p.latitude;
}
}  // namespace nav
