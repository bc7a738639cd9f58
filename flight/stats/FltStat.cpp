/*
 * Turns fixes into the flight's statistics and into requests to other parts of the program. OnFix
 * holds the lock while it advances the engine time and hands the fix to the flying or the ground
 * branch; these change the record and note their requests in SActions, which OnFix carries out
 * once the lock is left. Ground fixes average the launch position and keep a candidate take-off
 * time, which the first flying fix adopts. Unset values are -16384, an ordinary number to
 * arithmetic, so they are tested before use.
 */
#include "flight/stats/FltStat.h"

#include <algorithm>
#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/thread/TickCount.h"
#include "flight/FlightSettings.h"
#include "flight/computer/FlightServices.h"
#include "flight/fix/FixProcessingHooks.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/stats/EngineQuestion.h"
#include "flight/trace/FlightTrace.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"
#include "waypoints/tasks/TaskBase.h"

namespace {
constexpr double kFltStatUnset = SFltStatValues::kUnset;
// Fix times count in days, so a second is 1/86400 and durations become seconds by multiplying by
// 86400.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kLongEngineRun = 10.0 * kSecond;
constexpr double kSoaringHeight = 100.0;  // m above the ground
constexpr double kSoaringSink = -0.9;     // m/s
constexpr uint32_t kPromptInterval = 10000;  // ms
constexpr double kGroundRadius = 50.0;   // m
constexpr double kGroundGpsSpread = 40.0;  // m
constexpr double kTaxiSpeed = 5.0;       // m/s
// The sample count falls back to 80 after 100, so a new fix keeps a weight between 1/81 and 1/101
// and the mean can still follow a slow drift.
constexpr int32_t kMostSamples = 100, kSamplesAfterMost = 80;

constexpr int32_t kFltStatPointEvent = 5, kTakeOffPoint = 5, kSoaringBeginPoint = 6;

namespace kind {
constexpr int kEngineRunning = kEngineQuestionKind, kEngineRestart = 29, kNotSoaring = 41;
}

bool FltStatIsSet(double v) { return v != kFltStatUnset; }
double FltStatDisplayAltitude(const CGpsFix& fix) { return FltStatIsSet(fix.navigationAltitude) ? fix.GetDisplayAltitude() : kFltStatUnset; }
}  // namespace

// What a fix asks for beyond the statistics' own values, done after the lock.
struct CFltStat::SActions {
  std::vector<int> post;
  bool removeEngineQuestion = false;
  bool removeSoaringQuestion = false;
  double restartOptimizer = kFltStatUnset;
  double calibrate = kFltStatUnset;
  bool groundPointMoved = false;
};

CFltStat::CFltStat(const CFlightTrace* trace) : m_trace(trace) {
  Clear();
  Reset();
}

const CFlightTrace& CFltStat::Trace() const { return m_trace ? *m_trace : GetFlightTrace(); }

void CFltStat::Clear() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_values = SFltStatValues{};
}

// The record values are only marked here; the next OnFix clears them, and until then a snapshot
// still shows the old ones.
void CFltStat::Reset() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_values.soaringStart = kFltStatUnset;
  m_values.elevationSource.clear();
  m_values.groundRestart = true;
  m_values.resetPending = true;
}

SFltStatValues CFltStat::Snapshot() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_values;
}

double CFltStat::GetStartTime() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_values.soaringStart;
}

// The caller holds m_lock. An unset time is negative, so it also leaves the start altitude unset,
// as does a time for which the trace has no point.
void CFltStat::SetStartTimeLocked(SFltStatValues& v, double time) {
  v.soaringStart = time;
  v.soaringStartAltitude = kFltStatUnset;
  if (time < 0) return;
  const CFlightTrace& trace = Trace();
  const int32_t index = trace.FindByTime(time);
  if (index >= 0) v.soaringStartAltitude = trace.GetAltitude(index);
}

void CFltStat::SetStartTime(double time) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    SetStartTimeLocked(m_values, time);
  }
  if (time >= 0) GetFlightServices().PostFlightEvent(kFltStatPointEvent, kSoaringBeginPoint);
}

void CFltStat::SetGroundAltitude(double altitude) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_values.groundAltitude = altitude;
}

void CFltStat::ClearLastEngineTime() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_values.lastEngineTime = kFltStatUnset;
}

// Runs under the lock for flying fixes with a time and sufficient quality. The gains and rates
// compare the fix with points already in the trace.
void CFltStat::UpdateRecords(SFltStatValues& v, const CGpsFix& fix, double altitude) {
  const double t = fix.time;
  // Copied anew with each fix, so a launch altitude the pilot corrects in flight reaches the
  // take-off altitude too.
  v.takeOffAltitude = v.groundAltitude;
  v.lastAltitude = altitude;
  if (FltStatIsSet(altitude) && (!FltStatIsSet(v.highestAltitude) || altitude > v.highestAltitude)) {
    v.highestAltitude = altitude;
    v.highestAltitudeTime = t;
  }
  const CFlightTrace& trace = Trace();
  TracePoint last;
  if (FltStatIsSet(altitude) && trace.GetLastPoint(last)) {
    const double interval = (t - last.time) * 86400.0;
    // The maximum turns the unset -16384 into 0 before the first sum. At 500 m, 4 s after the last
    // trace point, 2000 is added; gaps of a minute or more add nothing.
    if (interval > 0 && interval < 60) v.altitudeIntegral = std::max(v.altitudeIntegral, 0.0) + altitude * interval;
  }
  if (FltStatIsSet(fix.groundSpeed) && (!FltStatIsSet(v.fastestGroundSpeed) || fix.groundSpeed > v.fastestGroundSpeed)) {
    v.fastestGroundSpeed = fix.groundSpeed;
    v.fastestGroundSpeedTime = t;
  }
  // The climb over the last minute or more (at most five).
  TracePoint from;
  const int32_t index = trace.FindByTime(t - 60 * kSecond);
  if (!FltStatIsSet(altitude) || !trace.GetPoint(index, from)) return;
  const double interval = (t - from.time) * 86400.0;
  const double fromAltitude = trace.GetAltitude(index);
  if (interval < 60 || interval >= 300 || !FltStatIsSet(fromAltitude)) return;
  // Only a climb between altitudes of one kind: a pressure altitude against a
  // GNSS one (as when a restart's first fix has no pressure yet) is no climb.
  if ((from.flags & fix::kNoPressureAltitude) != (fix.flags & fix::kNoPressureAltitude)) return;
  // From 1080 m to 1200 m in 60 s gives 2 m/s. The time stored with a record is the beginning of
  // that climb, not its end.
  const double rate = (altitude - fromAltitude) / interval;
  if (!FltStatIsSet(v.bestClimb) || rate > v.bestClimb) {
    v.bestClimb = rate;
    v.bestClimbTime = from.time;
  }
  if (!FltStatIsSet(v.worstClimb) || rate < v.worstClimb) {
    v.worstClimb = rate;
    v.worstClimbTime = from.time;
  }
}

// Called only while the soaring start is unset. Start type 0 accepts the first flying fix without
// engine; other types also need circling or a sink beyond 0.9 m/s, more than 100 m above the
// ground altitude. With the ground at 400 m, 501 m qualifies and 500 m does not.
void CFltStat::UpdateSoaringStart(SFltStatValues& v, const CGpsFix& fix, double altitude, SActions& actions) {
  const SFlightSettings settings = ReadFlightSettings();
  const bool engine = fix.flags & fix::kEngineRunning;
  const bool climbingOrSinking = fix.IsCircling() || (FltStatIsSet(fix.vario) && fix.vario < kSoaringSink);
  const bool criterion = settings.startType == 0 || (climbingOrSinking && FltStatIsSet(v.groundAltitude) &&
                                                     FltStatIsSet(altitude) && altitude > v.groundAltitude + kSoaringHeight);
  if (criterion && !engine) SetStartTimeLocked(v, fix.time);
  if (!FltStatIsSet(v.soaringStart)) {
    // Down again: no question about soaring, and none left waiting.
    if (IsLoggerTouchedDown()) {
      actions.removeSoaringQuestion = true;
      return;
    }
    // With the criterion met and a valid fix time, the start can only still be unset because the
    // engine flag is on, so the pilot is asked whether that is right.
    if (criterion && settings.engineSwitch) {
      actions.post.push_back(kind::kEngineRunning);
    } else if (!engine && v.flightDuration > 600 && TicksSince(v.promptTick) >= kPromptInterval) {
      actions.post.push_back(kind::kNotSoaring);
      v.promptTick = plat::GetTickCount();
    }
    return;
  }
  actions.removeEngineQuestion = true;
}

void CFltStat::OnFlyingFix(SFltStatValues& v, const CGpsFix& fix, SActions& actions) {
  // Adopted once and then cleared, so later flying fixes leave the take-off time alone.
  if (FltStatIsSet(v.pendingTakeOffTime)) {
    v.takeOffTime = v.pendingTakeOffTime;
    v.pendingTakeOffTime = kFltStatUnset;
  }
  const double altitude = FltStatDisplayAltitude(fix);
  if (FltStatIsSet(fix.time)) {
    if (FltStatIsSet(v.takeOffTime)) v.flightDuration = (fix.time - v.takeOffTime) * 86400.0;
    v.lastFlyingTime = fix.time;
    if (fix.quality > fix::kReceiverBad) UpdateRecords(v, fix, altitude);
  }
  if (!FltStatIsSet(v.soaringStart)) UpdateSoaringStart(v, fix, altitude, actions);
  // An engine run of more than 10 s after the soaring start voids that start; a later flying fix
  // without engine can set a new one through UpdateSoaringStart. A start set just above cannot be
  // voided by the same fix, as it needs the engine flag off.
  if (FltStatIsSet(v.soaringStart) && (fix.flags & fix::kEngineRunning) && v.currentEngineRun > kLongEngineRun) {
    actions.post.push_back(kind::kEngineRestart);
    v.soaringStart = kFltStatUnset;
    actions.restartOptimizer = fix.time;
  }
}

// Each ground fix replaces the ground altitude, while position and GPS altitude are averaged. A
// fix of poor quality or without a position leaves the average as it is and sends no map event.
void CFltStat::OnGroundFix(SFltStatValues& v, const CGpsFix& fix, double altitude, SActions& actions) {
  if (fix.quality > fix::kBad && FltStatIsSet(fix.time)) v.pendingTakeOffTime = fix.time;
  v.flightDuration = 0;
  v.soaringStart = kFltStatUnset;
  v.groundAltitude = altitude;
  if (fix.quality <= fix::kReceiverBad || !FltStatIsSet(fix.latitude) || !FltStatIsSet(fix.longitude)) return;
  const bool gps = fix.Is3D() && FltStatIsSet(fix.gpsAltitude);
  if (!v.groundRestart) {
    // FlatDistance gives an angle, which the earth's radius turns into metres. More than 50 m from
    // the mean position, or 40 m from the mean GPS altitude, means another place, so averaging
    // starts again instead of blending the two.
    const double moved = v.groundSamples > 0 ? FlatDistance(fix.longitude, fix.latitude, v.groundLongitude,
                                                            v.groundLatitude, false, 0) * geo::kEarthRadius
                                             : 0.0;
    const bool gpsMoved = FltStatIsSet(v.groundGpsAltitude) && gps &&
                          std::fabs(fix.gpsAltitude - v.groundGpsAltitude) > kGroundGpsSpread;
    v.groundRestart = moved > kGroundRadius || gpsMoved;
  }
  if (v.groundRestart) {
    v.groundSamples = 1;
    v.groundLatitude = fix.latitude;
    v.groundLongitude = fix.longitude;
    v.groundGpsAltitude = gps ? fix.gpsAltitude : kFltStatUnset;
  } else if (FltStatIsSet(fix.groundSpeed) && fix.groundSpeed < kTaxiSpeed) {
    // Running mean of n earlier samples: a mean of 47.0 from 4 samples and a new 47.5 give (188 +
    // 47.5) / 5 = 47.1. Fixes at 5 m/s or faster, or without a ground speed, are not mixed in.
    const double n = v.groundSamples;
    v.groundLatitude = (v.groundLatitude * n + fix.latitude) / (n + 1);
    v.groundLongitude = (v.groundLongitude * n + fix.longitude) / (n + 1);
    if (gps)
      v.groundGpsAltitude =
          FltStatIsSet(v.groundGpsAltitude) ? (v.groundGpsAltitude * n + fix.gpsAltitude) / (n + 1) : fix.gpsAltitude;
    v.groundSamples = v.groundSamples < kMostSamples ? v.groundSamples + 1 : kSamplesAfterMost;
  }
  v.groundRestart = false;
  actions.groundPointMoved = true;
  const bool pressure = !(fix.flags & fix::kNoPressureAltitude);
  // Calibration waits for a settled mean: it is due at 70, 80, 90 and 100 samples, then again at
  // 80, 90 and 100 as the count falls back.
  if (ReadFlightSettings().autoQnh && pressure && v.groundSamples > 60 && v.groundSamples % 10 == 0)
    actions.calibrate = altitude;
}

void CFltStat::OnFix(const CGpsFix& fix, bool save) {
  SActions actions;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    SFltStatValues& v = m_values;
    if (v.resetPending) {
      v.highestAltitude = v.highestAltitudeTime = v.altitudeIntegral = kFltStatUnset;
      v.fastestGroundSpeed = v.fastestGroundSpeedTime = kFltStatUnset;
      v.bestClimb = v.bestClimbTime = v.worstClimb = v.worstClimbTime = kFltStatUnset;
      v.resetPending = false;
    }
    if (fix.flags & fix::kEngineRunning) {
      // The first engine fix only stores its time; each later one adds the time since the one
      // before. Three fixes 4 s apart count 8 s. Clearing the time when the engine stops keeps the
      // pause out of the sum.
      if (FltStatIsSet(v.lastEngineTime)) {
        v.engineTime += fix.time - v.lastEngineTime;
        v.currentEngineRun += fix.time - v.lastEngineTime;
      }
      v.lastEngineTime = fix.time;
    } else {
      v.lastEngineTime = kFltStatUnset;
      v.currentEngineRun = 0;
    }
    if (fix.flags & fix::kFlying) OnFlyingFix(v, fix, actions);
    else OnGroundFix(v, fix, FltStatDisplayAltitude(fix), actions);
  }
  // From here on the lock is free. CalibrateAltitude and SetStartTime take it themselves, and
  // std::mutex cannot be locked twice by one thread; nor does the record stay locked while the
  // notification queue is waited for.
  for (int k : actions.post) {
    if (k == kind::kEngineRunning)
      PostEngineQuestion();
    else if (k == kind::kNotSoaring)
      PostNotification(k, notify::kInformation, 5000, L"Not soaring yet?", L"Press here to start soaring");
    else
      PostNotification(k, notify::kInformation, 5000, L"Engine running", L"Optimization will restart.");
  }
  if (actions.removeEngineQuestion)
    if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(kind::kEngineRunning, true);
  if (actions.removeSoaringQuestion)
    if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(kind::kNotSoaring, true);
  if (FltStatIsSet(actions.restartOptimizer)) GetFlightServices().RestartOptimizer(actions.restartOptimizer);
  if (FltStatIsSet(actions.calibrate)) CalibrateAltitude(actions.calibrate);
  // The take-off point (the averaged ground position) follows on the map.
  if (actions.groundPointMoved) GetFlightServices().PostFlightEvent(kFltStatPointEvent, kTakeOffPoint);
  if (save) SaveState(false);
}

// Tries a landable waypoint, then the terrain, then the GPS altitude. It works on a snapshot, so
// the lookups run without the lock.
void CFltStat::CalibrateAltitude(double altitude) {
  const SFltStatValues v = Snapshot();
  if (!FltStatIsSet(altitude) || !FltStatIsSet(v.groundLatitude) || !FltStatIsSet(v.groundLongitude)) return;
  CFlightServices& services = GetFlightServices();
  const auto near = [&](double elevation) {
    // Without a ground GPS altitude there is nothing to compare with, and every elevation passes.
    return !FltStatIsSet(v.groundGpsAltitude) || std::fabs(v.groundGpsAltitude - elevation) <= 100.0;
  };
  std::wstring name;
  double elevation = kFltStatUnset;
  const double terrain = services.GetTerrainElevation(v.groundLongitude, v.groundLatitude);
  const bool landable = services.FindLandableNear(v.groundLatitude, v.groundLongitude, 2000.0, name, elevation) &&
                        elevation > 1.0 && near(elevation);
  // A rejected waypoint may have left its name and elevation behind; each branch that goes on
  // overwrites both.
  if (!landable) {
    if (FltStatIsSet(terrain) && near(terrain)) {
      elevation = terrain;
      name = L"GND";
    } else if (FltStatIsSet(v.groundGpsAltitude)) {
      elevation = v.groundGpsAltitude;
      name = L"GPS";
    } else {
      return;
    }
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_values.elevationSource = name;
  }
  // The source is recorded even when the altitude already fits within 1 m; only the settings are
  // then left untouched.
  if (std::fabs(elevation - altitude) <= 1.0) return;
  SInputSettings input = GetInputSettings();
  // The QNH correction is taken out and its effect moves into the offset. With 520 m displayed, a
  // correction of 15 and an elevation of 500 m, measured is 505, the offset changes by -5 and the
  // correction becomes 0.
  const double measured = altitude - input.qnhCorrection;
  input.qnhCorrection = 0.0;
  input.altitudeOffset += elevation - measured;
  SetInputSettings(input);
  services.OnAltitudeCalibrated();
}

bool CFltStat::GetTaskStartElevation(CTaskBase& task, double& elevation, std::wstring& source) const {
  constexpr double kTaskStartNear = 250.0, kGpsNear = 100.0;
  const SFltStatValues v = Snapshot();
  if (!FltStatIsSet(v.groundLatitude) || !FltStatIsSet(v.groundLongitude)) return false;
  CTaskRunPoint* start = task.GetPoint(0, ITF_LOCK_SHARED);
  if (!start) return false;
  // The values are copied while the point is locked. It is unlocked before its reference is
  // released, since it may not outlive the release, and is not touched afterwards.
  const double lon = start->longitude, lat = start->latitude, height = start->elevation;
  start->Unlock(ITF_LOCK_SHARED);
  start->Release();
  double distance = kFltStatUnset, bearing = kFltStatUnset;
  if (!FltStatIsSet(height) || height <= 1.0 || !FltStatIsSet(lon) || !FltStatIsSet(lat) ||
      !DistanceBearing(distance, bearing, v.groundLongitude, v.groundLatitude, lon, lat) || distance > kTaskStartNear)
    return false;
  if (FltStatIsSet(v.groundGpsAltitude) && std::fabs(v.groundGpsAltitude - height) > kGpsNear) return false;
  elevation = height;
  source = L"Task";
  return true;
}

CFltStat& GetFltStat() {
  static CFltStat statistics;
  return statistics;
}
