#pragma once
// A task point with its role in the task and the leg values the task
// statistics give it.
#include <cstdint>

#include "waypoints/taskpoint/OzPoint.h"

enum TaskPointType : int32_t {
  kTaskPointStart = 0,
  kTaskPointTurn = 1,
  kTaskPointFinish = 2,
  kTaskPointNotSet = 5,
};

class CTaskPointBase : public COzPoint {
 public:
  CTaskPointBase() { ResetType(); }
  void Clear() override;
  // Type 5 and the seven distance and bearing values 0.
  void ResetType();

  // Equal types; without withPosition the zone centres within 1e-8 (and the
  // elevations of a finish outside the speed section); then COzPoint::IsEqual.
  bool IsEqualTyped(const CTaskPointBase& other, bool withPosition) const;
  void CopyFrom(const CTaskPointBase& other, bool withZone);

  int32_t type = kTaskPointNotSet;
  double cumulativeDistance = 0;  // m, task distance up to this point
  double legDistance = 0;         // m from the previous point (the start: start to finish)
  double legBearing = 0;          // rad from the previous point (the start: of the first leg)
  double nominalCumulativeDistance = 0;
  double nominalLegDistance = 0;
  double nominalLegBearing = 0;
  double reserved = 0;  // carried in the state record only
};
