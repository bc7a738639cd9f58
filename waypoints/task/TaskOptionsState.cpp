// The options record of the task state file. The first records kept no
// deadline and no ESS cone, so a restart lost them; the current record starts
// with a mark no task time can take and carries both at its end. Records
// without the mark are read as before.
#include "core/io/StateArchive.h"
#include "waypoints/task/TaskOptions.h"

namespace {

// Negative and far beyond any task time.
constexpr int32_t kRecordMarkV2 = -0x4F505402;

bool ReadFlag(CStateArchive& a, bool& flag) {
  uint8_t b = 0;
  const bool ok = a.ReadByte(b);
  flag = b != 0;
  return ok;
}

}  // namespace

bool CTaskOptions::WriteState(CStateArchive& a) const {
  a.WriteInt(kRecordMarkV2);
  a.WriteInt(taskTime);
  a.WriteByte(assignedArea);
  a.WriteDouble(firstGateTime);
  for (int32_t v : {gateInterval, gateCount, gracePeriod, pevBefore, pevValidStart, pevAfter}) a.WriteInt(v);
  for (double v : {maxStartGroundSpeed, maxStartAltitude, belowAltitude}) a.WriteDouble(v);
  a.WriteInt(belowTime);
  for (bool v : {finish1000m, nearFinish, startTop, startOnEntry, shortTask}) a.WriteByte(v);
  a.WriteDouble(deadline);
  return a.WriteDouble(essCone);
}

bool CTaskOptions::ReadState(CStateArchive& a) {
  Clear();
  int32_t first = 0;
  a.ReadInt(first);
  const bool current = first == kRecordMarkV2;
  if (current)
    a.ReadInt(taskTime);
  else
    taskTime = first;
  ReadFlag(a, assignedArea);
  a.ReadDouble(firstGateTime);
  for (int32_t* v : {&gateInterval, &gateCount, &gracePeriod, &pevBefore, &pevValidStart, &pevAfter}) a.ReadInt(*v);
  for (double* v : {&maxStartGroundSpeed, &maxStartAltitude, &belowAltitude}) a.ReadDouble(*v);
  a.ReadInt(belowTime);
  for (bool* v : {&finish1000m, &nearFinish, &startTop, &startOnEntry, &shortTask}) ReadFlag(a, *v);
  if (current) {
    a.ReadDouble(deadline);
    a.ReadDouble(essCone);
  }
  return a.IsOk();
}
