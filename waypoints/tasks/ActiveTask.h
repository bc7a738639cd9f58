#pragma once
// The task the pilot flies: a named task with the navigator's state and the
// record stream of its state file "mqv_task.rcv", which lets a restart after
// a crash continue the task where the flight was. The program keeps two: the
// active task and the edit task of the task dialogs and the map.
//
// Threads: the navigator writes the state on the "Reader" thread (and saves
// the file there); loading and deleting happen on the UI thread before the
// "Reader" thread runs or while the task is not flown.
#include <cstdint>
#include <memory>
#include <string>

#include "input/fix/GpsFix.h"
#include "waypoints/tasks/NamedTask.h"

class CStateArchive;

class CActiveTask : public CNamedTask {
 public:
  CActiveTask();
  ~CActiveTask() override;

  void Clear() override;
  // The navigator's reset: notices armed, results unset, every point's
  // achievement cleared.
  void ResetNavigation();
  // Makes this task a copy of another, progress included.
  void AssignFrom(CActiveTask& other);

  // The state file in "RecoverFolder" (nothing when "Recovery" is off).
  bool SaveState(bool force);
  // A file that cannot be read leaves the task as it was.
  bool LoadState();
  bool DeleteState();
  bool WriteState(CStateArchive& archive);
  bool ReadState(CStateArchive& archive);

  // Navigator state, in its declaration order.
  bool twoMinutesArmed = true;
  bool finalGlideArmed = true;
  bool gateNoticesOn = true;
  bool deadlineNoticeOn = true;
  bool belowNoticeArmed = true;
  int32_t lastAnnouncedGate = 0;
  int32_t timeToGoGate = 0;
  bool thirtySecondsArmed = true;
  bool oneMinuteArmed = true;
  double distanceToGo = kUnset;
  double arrivalMargin = kUnset;
  double arrivalMarginBestGlide = kUnset;
  double heightToFinish = kUnset;
  double reachDistance = kUnset;
  double reachDistanceBestGlide = kUnset;
  double achievedDistance = 0;
  double crossTrackDistance = kUnset;
  double centreDistance = kUnset;
  double centreBearing = kUnset;
  double zoneDistance = kUnset;
  double startCrossingTime = kUnset;
  double startTime = kUnset;
  double startAltitude = kUnset;
  double lastAboveBelowAltTime = kUnset;
  double requiredGlideRatio = kUnset;
  double timeEnRoute = kUnset;
  double noticeQuietUntil = kUnset;
  CGpsFix previousFix;
  std::unique_ptr<CStateArchive> stateArchive;
  int32_t areaPointShown = -1;
  int32_t currentPoint = 0;
  int32_t advancedPoint = 0;
  int32_t pendingPoint = 0;
  double circlingVarioMean = kUnset;
  int32_t circlingVarioCount = 0;
  int32_t belowTimeLeft = 0;
  double belowAltitudeMargin = kUnset;
  double buttonUntil = kUnset;
  std::wstring buttonTitle;
  std::wstring buttonText;
  int32_t gateIndex = kUnsetGate;
  double openGateTime = kUnset;
  double nextGateTime = kUnset;
  double gateTimeMargin = kUnset;

  static constexpr int32_t kUnsetGate = -16384;
  // A state file with more points than this is refused.
  static constexpr int32_t kMaxStoredPoints = 100;

 private:
  void CopyProgress(const CActiveTask& other);
  // Every navigator member but the state archive.
  void CopyNavigation(const CActiveTask& other);
  std::wstring StatePath() const;
};

// "mqv_task.rcv".
const wchar_t* GetTaskStateFileName();

// The program's two tasks.
CActiveTask& GetActiveTask();
CActiveTask& GetEditTask();

// Adjusts the edit task after an edit; with notify the map view hears of a
// finish without elevation.
void FixupEditTask(bool notify);
// What the map view is sent (message 0x470 with wParam, lParam); registered
// by the map view.
using TaskEventSink = void (*)(int32_t wParam, int32_t lParam);
void SetTaskEventSink(TaskEventSink sink);
