/*
 * Sets the default rules, copies and compares them, and picks out those the zone code works with.
 * The default constructor and Clear share ClearFields, while copy construction and assignment
 * share CopyFrom. Fields are listed by hand, so a new one needs a line in ClearFields, CopyFrom
 * and IsEqual, or it starts undefined, gets lost in copies or escapes comparison.
 */
#include "waypoints/task/TaskOptions.h"

#include <cmath>

namespace {

// Two unset fields match because both hold exactly -16384. For a day fraction the tolerance is
// 86400 s * 1e-8, about 0.9 ms.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-8; }

}  // namespace

void CTaskOptions::ClearFields() {
  taskTime = 0;
  assignedArea = false;
  // Being negative, the unset value also makes HasGates false, as that asks for more than 0.
  firstGateTime = kUnset;
  deadline = kUnset;
  gateInterval = 0;
  gateCount = 0;
  gracePeriod = 30;
  pevBefore = 0;
  pevValidStart = 0;
  pevAfter = 0;
  essCone = kUnset;
  maxStartGroundSpeed = kUnset;
  maxStartAltitude = kUnset;
  belowAltitude = kUnset;
  belowTime = kUnsetInt;
  finish1000m = false;
  nearFinish = true;
  startTop = false;
  startOnEntry = false;
  shortTask = false;
}

void CTaskOptions::CopyFrom(const CTaskOptions& other) {
  taskTime = other.taskTime;
  assignedArea = other.assignedArea;
  firstGateTime = other.firstGateTime;
  deadline = other.deadline;
  gateInterval = other.gateInterval;
  gateCount = other.gateCount;
  gracePeriod = other.gracePeriod;
  pevBefore = other.pevBefore;
  pevValidStart = other.pevValidStart;
  pevAfter = other.pevAfter;
  essCone = other.essCone;
  maxStartGroundSpeed = other.maxStartGroundSpeed;
  maxStartAltitude = other.maxStartAltitude;
  belowAltitude = other.belowAltitude;
  belowTime = other.belowTime;
  finish1000m = other.finish1000m;
  nearFinish = other.nearFinish;
  startTop = other.startTop;
  startOnEntry = other.startOnEntry;
  shortTask = other.shortTask;
}

bool CTaskOptions::IsEqual(const CTaskOptions& other) const {
  return taskTime == other.taskTime && assignedArea == other.assignedArea && gateInterval == other.gateInterval &&
         gateCount == other.gateCount && gracePeriod == other.gracePeriod && pevBefore == other.pevBefore &&
         pevValidStart == other.pevValidStart && pevAfter == other.pevAfter && belowTime == other.belowTime &&
         finish1000m == other.finish1000m && nearFinish == other.nearFinish && startTop == other.startTop &&
         startOnEntry == other.startOnEntry && shortTask == other.shortTask &&
         Near(firstGateTime, other.firstGateTime) && Near(deadline, other.deadline) && Near(essCone, other.essCone) &&
         Near(maxStartGroundSpeed, other.maxStartGroundSpeed) && Near(maxStartAltitude, other.maxStartAltitude) &&
         Near(belowAltitude, other.belowAltitude);
}

// An unset first gate, altitude or cone goes over as -16384, so the receiver has to test for it;
// deadline and nearFinish are not handed on.
OzTaskRules CTaskOptions::GetZoneRules() const {
  OzTaskRules rules;
  rules.firstGate = firstGateTime;
  rules.gateInterval = gateInterval;
  rules.gateCount = gateCount;
  rules.gracePeriod = gracePeriod;
  rules.startTop = startTop;
  rules.maxStartAltitude = maxStartAltitude;
  rules.essCone = essCone;
  return rules;
}
