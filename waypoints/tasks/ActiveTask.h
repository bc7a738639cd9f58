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
#include <mutex>
#include <string>
#include <vector>

#include "core/geo/PointArray.h"
#include "input/fix/GpsFix.h"
#include "platform/os/types.h"
#include "waypoints/tasks/NamedTask.h"

class CNavPoints;
class IOzPainter;
struct STaskDrawStyle;
class CStateArchive;
class CTaskRunEnum;
class CTaskRunPoint;
class CUnitConverter;
struct STaskTracePoint;
struct SEteChoice;

// The task statistics record; every value unset when not available.
struct STaskStats {
  double circlingClimb = -16384.0;   // m/s
  double circlingTime = -16384.0;    // s
  double taskSpeed = -16384.0;       // m/s
  double correctedSpeed = -16384.0;  // m/s, for the altitude lost
  double distance = -16384.0;        // m achieved
  double elapsed = -16384.0;         // days
};

// What the map screen reads of the navigator: copied at the end of each step
// (on the Reader thread) under the outputs lock, read by the UI as a copy.
// Doubles are -16384 when not computed; times are days, speeds m/s.
struct STaskOutputs {
  bool started = false;
  int32_t pointCount = 0;
  int32_t currentPoint = 0;
  double distanceToGo = -16384.0;
  double reachDistance = -16384.0;  // of the task still to go, what the height covers at MacCready
  double arrivalMargin = -16384.0;
  double heightToFinish = -16384.0;
  double requiredGlideRatio = -16384.0;
  double timeEnRoute = -16384.0;
  double firstGateTime = 0;
  double nextGateTime = -16384.0;
  double openGateTime = -16384.0;
  double startLatitude = -16384.0;
  double startLongitude = -16384.0;
  // As of the step's fix.
  double timeLeft = -16384.0;  // -16384 without task points
  double timeMargin = -16384.0;
  double requiredSpeed = -16384.0;
  double taskSpeed = -16384.0;    // since the start
  double recentSpeed = -16384.0;  // over the last "StatTime"
  // The task button: offered while the fix time is before buttonUntil.
  int32_t pendingPoint = 0;
  double buttonUntil = -16384.0;
  std::wstring buttonTitle;
  std::wstring buttonText;
};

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

  // The navigator, stepped for every accepted fix (save false for replays).
  void OnFix(const CGpsFix& fix, bool save);
  bool CanRun();
  void ClearRunOutputs();
  void TakeRunResults(const CTaskRunEnum& work);
  // A gate time holds for the local day on which it was set.
  void CheckGateDate(const CGpsFix& fix);
  // True when the step ran through (the fix becomes the previous fix).
  bool RunStep(CTaskRunEnum& work, const CGpsFix& previous, const CGpsFix& fix);
  // After a target moved: the legs, the distances and the glide again with
  // the last fix the navigator took, published at once. Only the values: the
  // start and point checks ran on that fix already and must not run again.
  void RecomputeLegs();

  // Starts: 1 started, -1 inside the start zone without a start, 0 otherwise.
  int32_t CheckStart(CTaskRunPoint* point, const CGpsFix& previous, const CGpsFix& fix);
  bool IsStartWindowOpen(const CGpsFix& fix);
  static bool IsZoneAchieved(int32_t progress, int32_t index);
  // Alternative start k becomes the start; the former start goes to the end.
  void UseAlternativeStart(int32_t k);

  // Achievement: moving on, the on-demand check over the flight trace (which
  // asks the pilot only after the point's lock is released), the resync after
  // a task swap, and the area chain with the achieved distance.
  void AdvancePoint();
  int32_t CheckPointReached(CTaskRunEnum& work, int32_t index, bool ask);
  void Resync();
  void UpdateAreaChain(CNavPoints& points, int32_t index);
  void UpdateAchievedDistance(CNavPoints& points, double& out, int32_t current, const CGpsFix& fix);

  // Final glide over the rest of the task.
  double ComputeTimeEnRoute(CNavPoints& points, int32_t current, double margin, double distance, double height,
                            const SEteChoice& ete);
  void UpdateLegValues(CTaskRunEnum& work, CNavPoints& points, const CGpsFix& fix);

  // The pilot's task commands (UI thread), each under the navigator lock and
  // published at once. The task button: true when it was offered at the fix
  // time and the task moved on.
  bool PressTaskButton(double fixTime);
  // "Next / previous task point" (step +1 / -1 from the current point), or
  // "go to point index" when index is above 0.
  bool StepTaskPoint(int32_t step, int32_t index);
  // "I will start again": the task starts over before its start.
  void RestartTask();
  // "Next task start": before the start, the first alternative start becomes
  // the start (the former one goes to the end of the list) and the task
  // starts over; the new start's name, or empty when nothing changed.
  std::wstring NextStart();
  // The progress taken again from the flight trace (a task swapped in flight).
  void ResyncLocked();
  // Held by every navigator step and command: the Reader's step and the
  // pilot's commands never interleave.
  std::unique_lock<std::recursive_mutex> LockNavigator() { return std::unique_lock(m_navLock); }

  // The outputs of the last step, copied under the outputs lock (any thread).
  STaskOutputs GetOutputs() const;
  // Copies the outputs after a step; recentWindow (days) is the window of
  // the recent task speed.
  void PublishOutputs(const CGpsFix& fix, double recentWindow);

  // Task statistics (speeds m/s, times days).
  bool IsStarted();
  double GetTaskTimeLeft(const CGpsFix& fix);
  double GetRequiredSpeed(const CGpsFix& fix);
  double GetTaskTimeMargin(const CGpsFix& fix);
  double GetTaskSpeed(const CGpsFix& fix, double window);
  double GetAchievedDistanceAt(const STaskTracePoint& point);
  // Started: the times (days) the first and the last point were reached, the
  // last unset until the finish. Under the navigator lock.
  bool GetReachedTimes(double& first, double& last);
  void GetTaskStats(STaskStats& out, bool& finished, bool fromStartTime);
  // The IGC declaration (C records and the program's L records), lines ending "\r\n".
  std::wstring FormatDeclaration(CUnitConverter& units, const std::wstring& zoneKey, const std::wstring& optionsKey,
                                 const std::wstring& nameKey, const std::wstring& startKey, bool useZoneCentres,
                                 bool allZones);

  // Zones, labels and the course line; the first drawnAtTargets points at
  // their area targets; highlight -1 is the current point. The count of
  // course points drawn (the first ones of points).
  int32_t DrawTask(IOzPainter& painter, const STaskDrawStyle& style, int32_t drawnAtTargets,
                CPointArray& points, int32_t highlight);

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
  // pendingPoint from here on names alternative start (pendingPoint - this).
  static constexpr int32_t kAlternativeBase = 1000;
  // A state file with more points than this is refused.
  static constexpr int32_t kMaxStoredPoints = 100;

 private:
  // Parts of one step.
  void StepGates(const CGpsFix& fix);
  void StepGateMargin(CNavPoints& points, const CGpsFix& fix);
  void StepTaskGlide(CNavPoints& points, CTaskRunEnum& work, const CGpsFix& fix, int32_t current, double distance,
                     double bearing, bool flying);
  void StepStartWindowNotices(const CGpsFix& fix);
  void StepGateNotices();
  void StepBelowAltitude(const CGpsFix& fix);
  // From the fix to the current point (0 before the start); unset without a good position.
  void DistanceToCurrent(CNavPoints& points, const CGpsFix& fix, double& distance, double& bearing);
  bool DetectStart(CTaskRunEnum& work, CNavPoints& points, const CGpsFix& previous, const CGpsFix& fix);
  void StepGlideNotices(const CTaskRunEnum& work);
  void StepPointProgress(CNavPoints& points, int32_t current, const CGpsFix& previous, const CGpsFix& fix);
  void StartFound(const CGpsFix& fix, double exitTime, int32_t pending);
  // The first turnpoint reached after an alternative start confirms it; the
  // swap takes the start point for writing, so it waits until the step has
  // let go of its points.
  void ConfirmAlternativeStart();
  int32_t m_startToConfirm = -1;
  // The map view flies to the point the pilot is heading for: the start
  // before the start, the first turnpoint once a start was found (while it
  // waits for the pilot's confirmation), else the current point. Told again
  // only when that point changes; -1: not told yet (a new flight or task).
  int32_t HeadingPoint() const;
  void AnnounceHeadingPoint();
  int32_t m_announcedPoint = -1;
  // The fix of the last step, ran through or not (under the navigator lock).
  CGpsFix m_lastFix;
  // The task speed from the start and finish area times; over a window that
  // starts after the start it reads the points, so the step (which holds
  // them) asks only over the whole task.
  double TaskSpeedSince(double start, double finish, const CGpsFix& fix, double window);
  void CopyProgress(const CActiveTask& other);
  // Every navigator member but the state archive.
  void CopyNavigation(const CActiveTask& other);
  std::wstring StatePath() const;

  void Republish();

  std::recursive_mutex m_navLock;
  mutable std::mutex m_outputsLock;
  STaskOutputs m_outputs;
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
// Sends the message to the registered sink (nothing without one).
void PostTaskEvent(int32_t wParam, int32_t lParam);
// Marks a point event (wParam 3) that only says where the navigator heads
// (not an advance): the view takes it unless the pilot chose another target.
constexpr int32_t kTaskHeadingNotice = 0x10000;
