// The point record of the task state file.
#include "core/io/StateArchive.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

namespace {

// Which achieved values the record keeps, in its order after the leg values:
// values 2, 5, 6, 7 and 8, then (after the flag) value 4.
constexpr int kStoredBeforeFlag[] = {1, 4, 5, 6, 7};
constexpr int kStoredAfterFlag = 3;

}  // namespace

bool CTaskRunPoint::WriteState(CStateArchive& a) const {
  a.WriteInt(type);
  a.WriteString(name);
  a.WriteString(code);
  a.WriteDouble(reserved);
  for (double v : {latitude, longitude, elevation}) a.WriteDouble(v);
  for (double v : {cumulativeDistance, legDistance, legBearing, nominalCumulativeDistance, nominalLegDistance,
                   nominalLegBearing})
    a.WriteDouble(v);
  for (int i : kStoredBeforeFlag) a.WriteDouble(achieved[i]);
  a.WriteByte(achievedFlag);
  a.WriteDouble(achieved[kStoredAfterFlag]);
  return zone.WriteState(a);
}

bool CTaskRunPoint::ReadState(CStateArchive& a) {
  Clear();
  a.ReadInt(type);
  a.ReadString(name);
  a.ReadString(code);
  a.ReadDouble(reserved);
  for (double* v : {&latitude, &longitude, &elevation}) a.ReadDouble(*v);
  for (double* v : {&cumulativeDistance, &legDistance, &legBearing, &nominalCumulativeDistance, &nominalLegDistance,
                    &nominalLegBearing})
    a.ReadDouble(*v);
  for (int i : kStoredBeforeFlag) a.ReadDouble(achieved[i]);
  a.ReadByte(achievedFlag);
  a.ReadDouble(achieved[kStoredAfterFlag]);
  if (!a.IsOk()) return false;
  return zone.ReadState(a);
}
