#pragma once
// The steps of task statistics over exclusively locked points (used by
// CTaskEnumMid only).
#include "waypoints/tasks/TaskEnumMid.h"

class CNamedTask;

namespace task_steps {

// Distance and bearing between two positions; false (and both 0) when a
// coordinate is unset or the geodesy gives nothing.
bool Leg(double lon1, double lat1, double lon2, double lat2, double& distance, double& bearing);
// An angle brought into [0, 2 pi).
double BelowTwoPi(double angle);

void PrepareZones(CLockedTaskPoints& points, CTaskStartsEnumMid& starts);
double ComputeLegs(CLockedTaskPoints& points, CNamedTask& task, bool adjustFinish);
void CheckTriangle(CLockedTaskPoints& points, CNamedTask& task);

}  // namespace task_steps
