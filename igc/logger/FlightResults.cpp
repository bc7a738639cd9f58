/*
 * Copies the optimiser's and the active task's results into the flight's statistics block. Both
 * functions only read finished results, so the optimiser must have had its fixes beforehand.
 */
#include "igc/logger/FlightResults.h"

#include <algorithm>

#include "config/shared/FaiTriangle.h"
#include "igc/FlightStats.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "input/fix/GpsFix.h"
#include "waypoints/tasks/ActiveTask.h"

void FillOptimizerResults(CFlightStats& stats, CFlightOptimizer& optimizer, int32_t optLegs,
                          const CGpsFix& headerFix) {
  // The clamped count is also what gets stored, so turnPointsN matches distanceN: a setting of -2
  // gives 0, one past the last layer gives kLayers - 1.
  optLegs = std::clamp(optLegs, 0, opt::kLayers - 1);
  stats.distance3 = optimizer.GetDistance(3);
  stats.distance5 = optimizer.GetDistance(5);
  stats.turnPointsN = optLegs;
  stats.distanceN = optimizer.GetDistance(optLegs);
  stats.triangleIsFai = false;
  stats.triangleDistance = stats.triangleClosing = 0;
  // The triangle fields are zeroed above, so this early return leaves no values of an earlier
  // flight in them.
  if (!(optimizer.GetDistance(1) > 0)) return;
  const SOptimizerResults r = optimizer.GetResults();
  FaiPoint corner[3];
  for (int i = 0; i < 3; ++i) corner[i] = {r.triangle[i].longitude, r.triangle[i].latitude};
  double legs = 0;
  // A zero perimeter skips the FAI test, so a missing triangle is not judged by empty corners;
  // legs is needed for the call only.
  stats.triangleIsFai = r.trianglePerimeter > 0 && IsFaiTriangle(corner[0], corner[1], corner[2], legs);
  stats.triangleDistance = r.trianglePerimeter;
  stats.triangleClosing = optimizer.GetTriangleClosingDistance(headerFix);
}

void FillTaskResults(CFlightStats& stats, CActiveTask& task) {
  STaskStats result;
  bool finished = false;
  task.GetTaskStats(result, finished, true);
  stats.taskFinished = finished;
  stats.taskDistance = result.distance;
  stats.taskSpeed = result.taskSpeed;
  stats.taskDuration = result.elapsed;
  stats.taskStartTime = task.startTime;
}
