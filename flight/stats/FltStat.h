#pragma once
// The flight statistics: take-off and landing times, the start of soaring
// (after an aerotow, winch launch or engine run), engine time, the averaged
// position and altitude on the ground before take-off (with the launch
// elevation for "AutoQNH"), and the record values of the flight. Updated by
// fix processing on the Reader thread; kept in "mqv_fltstat.rcv".
//
// Threads: every value lives in one record under the statistics' lock;
// readers (logger, statistics page, navboxes, go-to targets) take a snapshot.
// Notifications, map-view events and the optimiser restart are sent after
// the lock is left.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "flight/RecoveryFile.h"

class CActiveTask;
class CTaskBase;
class CGpsFix;
class CFlightTrace;

struct SFltStatValues {
  static constexpr double kUnset = -16384.0;
  double flightDuration = 0;  // s since take-off; 0 on the ground
  double soaringStart = kUnset;
  double lastEngineTime = kUnset;
  double takeOffTime = kUnset;  // the last fix on the ground before take-off
  double lastFlyingTime = kUnset;  // the landing time after landing
  double engineTime = 0;  // days
  double currentEngineRun = 0;  // days
  double soaringStartAltitude = kUnset;
  double lastAltitude = kUnset;
  double takeOffAltitude = kUnset;
  int32_t groundSamples = 0;
  double groundAltitude = kUnset;
  double groundGpsAltitude = kUnset;
  double groundLatitude = kUnset;
  double groundLongitude = kUnset;
  std::wstring elevationSource;  // a waypoint's name, "GND", "GPS" or "Task"
  double highestAltitude = kUnset, highestAltitudeTime = kUnset;
  double altitudeIntegral = kUnset;  // displayed altitude x seconds
  double fastestGroundSpeed = kUnset, fastestGroundSpeedTime = kUnset;
  double bestClimb = kUnset, bestClimbTime = kUnset;
  double worstClimb = kUnset, worstClimbTime = kUnset;
  uint32_t promptTick = 0;
  bool groundRestart = false;
  bool resetPending = false;
  double pendingTakeOffTime = kUnset;
};

struct SFlightStatistics {
  double averageVario = SFltStatValues::kUnset;  // m/s while circling
  double circlingTime = SFltStatValues::kUnset;  // s
  double distance = SFltStatValues::kUnset;      // m
  double averageSpeed = SFltStatValues::kUnset;  // m/s
  double xcSpeed = SFltStatValues::kUnset;       // m/s
  double duration = SFltStatValues::kUnset;      // days
};

class CFltStat {
 public:
  static constexpr const wchar_t* kFileName = L"mqv_fltstat.rcv";

  // The trace the statistics read altitudes from (the program's when none).
  explicit CFltStat(const CFlightTrace* trace = nullptr);

  void OnFix(const CGpsFix& fix, bool save);
  void SetStartTime(double time);
  double GetStartTime() const;
  // The pilot set the launch's altitude (flight properties).
  void SetGroundAltitude(double altitude);
  // The pilot moved the soaring start: the last engine run no longer counts.
  void ClearLastEngineTime();
  // A new flight: soaring start unset, source empty, ground averaging and
  // record values start anew with the next fixes.
  void Reset();
  // Every value unset or 0.
  void Clear();
  SFltStatValues Snapshot() const;
  // Launch elevation from a landable waypoint, the terrain or the GPS: the
  // altitude offset makes the displayed altitude equal to it.
  void CalibrateAltitude(double altitude);
  // A fourth launch elevation, the task's first point: taken when its
  // elevation is above 1 m, it lies within 250 m of the ground position and
  // its elevation within 100 m of the ground GPS altitude (when known); the
  // source is then "Task". False, and nothing written, otherwise.
  bool GetTaskStartElevation(CTaskBase& task, double& elevation, std::wstring& source) const;
  SFlightStatistics GetFlightStatistics() const;
  // Statistics of the last seconds of the trace; while the task is started,
  // of its last seconds up to the finish, with the task distance covered.
  SFlightStatistics GetRecentStatistics(int32_t seconds) const;
  SFlightStatistics GetRecentStatistics(int32_t seconds, CActiveTask& task) const;

  bool LoadState();
  bool SaveState(bool force);
  void DeleteStateFile();

 private:
  struct SActions;
  void OnFlyingFix(SFltStatValues& v, const CGpsFix& fix, SActions& actions);
  void UpdateRecords(SFltStatValues& v, const CGpsFix& fix, double altitude);
  void UpdateSoaringStart(SFltStatValues& v, const CGpsFix& fix, double altitude, SActions& actions);
  void OnGroundFix(SFltStatValues& v, const CGpsFix& fix, double altitude, SActions& actions);
  void SetStartTimeLocked(SFltStatValues& v, double time);
  SFlightStatistics Between(int32_t first, int32_t last) const;
  const CFlightTrace& Trace() const;

  mutable std::mutex m_lock;
  SFltStatValues m_values;
  const CFlightTrace* m_trace;
  CRecoveryFile m_file{kFileName};
};

CFltStat& GetFltStat();

// The three texts of the statistics page: averages and distance (four
// lines), the circling share and the duration.
void FormatFlightStatistics(std::wstring& text1, std::wstring& text2, std::wstring& text3,
                            const SFlightStatistics& statistics);
void FormatWholeFlightStatistics(std::wstring& text1, std::wstring& text2, std::wstring& text3);
void FormatRecentStatistics(int32_t seconds, std::wstring& text1, std::wstring& text2, std::wstring& text3);
