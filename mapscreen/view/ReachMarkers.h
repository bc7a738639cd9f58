#pragma once
// Where the glide ends on the way to the target: small squares on the lines
// the pilot flies (the task's remaining legs, or the line to the target).
#include <vector>

#include "platform/os/types.h"

class CCanvas;

// A point of the remaining task on the screen and the leg's length (m) that
// ends there (unused for the first, the current point).
struct SReachLegEnd {
  plat::POINT at;
  double leg;
};

// The end of the glide on the remaining task: shortOfFinish metres before the
// finish along the legs (the last of rest is the finish, the first the current
// point, which the aircraft reaches with what distanceToGo leaves). False when
// the glide makes the finish, or does not leave the aircraft.
bool TaskReachPoint(double shortOfFinish, double distanceToGo, const std::vector<SReachLegEnd>& rest,
                    plat::POINT aircraft, plat::POINT* at);

// The end of a glide of range metres towards a target distance metres away;
// false when the glide reaches it (or there is no glide).
bool RangeReachPoint(double range, double distance, plat::POINT aircraft, plat::POINT target, plat::POINT* at);

// The glide at MacCready: a green square; at best glide: grey with yellow inside.
void DrawReachMarker(CCanvas& canvas, plat::POINT at, bool bestGlide);
