// The active task's state file: the navigator's progress, the task's figures
// and every point's record, in one fixed order.
#include "config/settings/RecoveryFolder.h"
#include "config/settings/Settings.h"
#include "core/io/StateArchive.h"
#include "core/locale/Localization.h"
#include "core/text/DayNumber.h"
#include "platform/os/fs/fs.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/select/WpFilter.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

// The one flag under the shared lock: copying the whole group (its texts)
// on every fix was a large part of a replay's time.
bool RecoveryOn() {
  auto lock = g_settings->ReadLock();
  return g_settings->system.recovery;
}

std::wstring RecoverFolder() {
  std::wstring folder;
  {
    auto lock = g_settings->ReadLock();
    folder = g_settings->system.recoverFolder;
  }
  return RecoveryFolderOf(folder);
}

// The "GateSet" value, stamped with now when the gate time was just set.
double GateSetForWriting() {
  // Needs the write lock because a pending gate time is stamped in the settings themselves, so the
  // file and the settings hold the same value.
  auto lock = g_settings->WriteLock();
  CTaskOptionSettings& t = g_settings->taskOptions;
  if (t.gateSetPending) t.gateSet = NowUtc();
  return t.gateSet;
}

void StoreGateSet(double value) {
  auto lock = g_settings->WriteLock();
  g_settings->taskOptions.gateSet = value;
}

void WriteBool(CStateArchive& a, bool value) { a.WriteByte(value ? 1 : 0); }

void ReadBool(CStateArchive& a, bool& value) {
  uint8_t byte = value ? 1 : 0;
  if (a.ReadByte(byte)) value = byte != 0;
}

}  // namespace

std::wstring CActiveTask::StatePath() const { return RecoverFolder() + GetTaskStateFileName(); }

// The order of these writes is the format: ReadState must read the same fields, of the same types,
// in the same order, so a change here needs its twin there. The number of points goes out twice,
// at the head and again right before the points.
bool CActiveTask::WriteState(CStateArchive& a) {
  const int32_t count = GetCount();
  a.WriteInt(count);
  a.WriteInt(areaPointShown);
  a.WriteDouble(signedArea);
  a.WriteInt(currentPoint);
  a.WriteInt(advancedPoint);
  for (double v : {distanceToGo, achievedDistance, arrivalMargin, reachDistance, timeEnRoute, startCrossingTime,
                   startTime, startAltitude, requiredGlideRatio})
    a.WriteDouble(v);
  a.WriteInt(pendingPoint);
  a.WriteDouble(buttonUntil);
  a.WriteString(buttonTitle);
  a.WriteString(buttonText);
  a.WriteDouble(noticeQuietUntil);
  WriteBool(a, gateNoticesOn);
  WriteBool(a, deadlineNoticeOn);
  a.WriteInt(gateIndex);
  for (double v : {openGateTime, nextGateTime, gateTimeMargin}) a.WriteDouble(v);
  // Without settings kUnset fills the slot, so the fields after it keep their places.
  a.WriteDouble(g_settings ? GateSetForWriting() : kUnset);
  a.WriteString(typeText);
  a.WriteString(name);
  a.WriteDouble(taskDistance);
  a.WriteDouble(triangleDistance);
  a.WriteByte(isTriangle);
  a.WriteByte(isFai);
  a.WriteInt(count);
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* point = GetPoint(i, ITF_LOCK_SHARED);
    if (!point) point = GetPoint(i, ITF_LOCK_SHARED);
    // A point that stays locked fails the write: the state file keeps the
    // last whole task instead of one with an empty point.
    if (!point) {
      a.SetFailed();
      return false;
    }
    point->WriteState(a);
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
  }
  takeoff.WriteState(a);
  landing.WriteState(a);
  options.WriteState(a);
  starts.WriteState(a);
  return a.IsOk();
}

// Empties the task before the first read, so a false result can leave it cleared or half filled.
// The caller has to hold a copy to go back to, as LoadState does.
bool CActiveTask::ReadState(CStateArchive& a) {
  ClearPoints();
  Clear();
  ResetNavigation();
  int32_t count = 0;
  if (!a.ReadInt(count)) return false;
  // The count comes from the file and drives the loop below, so it is bounded first. Zero passes:
  // no point is added and the rest is still read.
  if (count < 0 || count > kMaxStoredPoints) {
    a.SetFailed();
    return false;
  }
  a.ReadInt(areaPointShown);
  a.ReadDouble(signedArea);
  a.ReadInt(currentPoint);
  a.ReadInt(advancedPoint);
  for (double* v : {&distanceToGo, &achievedDistance, &arrivalMargin, &reachDistance, &timeEnRoute,
                    &startCrossingTime, &startTime, &startAltitude, &requiredGlideRatio})
    a.ReadDouble(*v);
  a.ReadInt(pendingPoint);
  a.ReadDouble(buttonUntil);
  a.ReadString(buttonTitle);
  a.ReadString(buttonText);
  a.ReadDouble(noticeQuietUntil);
  // The stored time is read only to get past it; a loaded task starts with it unset.
  noticeQuietUntil = kUnset;
  ReadBool(a, gateNoticesOn);
  ReadBool(a, deadlineNoticeOn);
  a.ReadInt(gateIndex);
  for (double* v : {&openGateTime, &nextGateTime, &gateTimeMargin}) a.ReadDouble(*v);
  double gateSet = kUnset;
  // A failed read leaves the gate time in the settings alone.
  if (a.ReadDouble(gateSet) && g_settings) StoreGateSet(gateSet);
  Translate(typeText, 45109, L"Unknown task");
  name.clear();
  taskDistance = triangleDistance = 0;
  isTriangle = isFai = 0;
  a.ReadString(typeText);
  a.ReadString(name);
  a.ReadDouble(taskDistance);
  a.ReadDouble(triangleDistance);
  a.ReadByte(isTriangle);
  a.ReadByte(isFai);
  int32_t repeated = 0;
  // Steps over the second copy of the number. The loop goes by count, the one checked against
  // kMaxStoredPoints.
  a.ReadInt(repeated);
  for (int32_t i = 0; i < count && a.IsOk(); ++i) {
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    const bool ok = point->ReadState(a);
    if (ok) AddPoint(point);
    point->Release();
    if (!ok) a.SetFailed();
  }
  if (!a.IsOk()) return false;
  takeoff.ReadState(a);
  landing.ReadState(a);
  options.ReadState(a);
  starts.ReadState(a);
  CWpEnumMid* waypoints = CWpEnumMid::InitFiltered(GetWpContainer(), &g_wpFilter);
  BindWaypoints(waypoints);
  ItfSafeRelease(waypoints);
  UpdateStatistics();
  return a.IsOk();
}

// True means the record was built or none was called for, with recovery off or an unforced save
// not yet due. False means there are no settings or WriteState failed, and then Save is not
// reached.
bool CActiveTask::SaveState(bool force) {
  if (!g_settings) return false;
  if (!RecoveryOn()) return true;
  // The path is worked out once, when the archive is created; a folder changed in the settings
  // later does not move an existing archive.
  if (!stateArchive) stateArchive = std::make_unique<CStateArchive>(StatePath());
  // Every fix asks; the record is built only when it is written.
  if (!force && !stateArchive->IsDueForSave()) return true;
  stateArchive->Open(CStateArchive::kWrite);
  const bool written = WriteState(*stateArchive);
  if (written) stateArchive->Save(force, false);
  return written;
}

// ReadState works on this task itself, so the task and its navigation are first copied to a spare
// one and put back when the read fails. With recovery off nothing is read and the result is true.
bool CActiveTask::LoadState() {
  if (!g_settings) return false;
  if (!RecoveryOn()) return true;
  if (!stateArchive) stateArchive = std::make_unique<CStateArchive>(StatePath());
  CActiveTask* kept = new CActiveTask();
  kept->Unlock(ITF_LOCK_EXCLUSIVE);
  kept->AssignFrom(*this);
  kept->CopyNavigation(*this);
  stateArchive->Open(CStateArchive::kRead);
  const bool read = ReadState(*stateArchive);
  if (!read) {
    AssignFrom(*kept);
    CopyNavigation(*kept);
  }
  kept->Release();
  return read;
}

bool CActiveTask::DeleteState() {
  if (!g_settings) return false;
  // With the archive dropped, the next SaveState or LoadState creates a new one and asks the
  // settings for the folder again.
  stateArchive.reset();
  plat::DeleteFile(StatePath());
  return true;
}
