/*
 * Answers the flight logger's questions from the program's live objects: settings, device manager,
 * radar container, flight statistics, active task and notification queue. Settings are copied out
 * under the settings lock, so the logger works on its own snapshot while the originals may change.
 * The statistics come from one routine with two entries, of which only one steps the optimiser
 * first. Notices to the pilot carry a kind number, by which a later call can recognise or remove
 * them.
 */
#include "igc/logger/IgcLoggerHost.h"

#include <cmath>
#include <cstdio>

#include "config/settings/FlightsFolder.h"
#include "config/settings/RecoveryFolder.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/io/PathText.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "flight/FlightSettings.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "igc/DateTimeStamp.h"
#include "igc/FlightStats.h"
#include "igc/logger/FlightResults.h"
#include "igc/logger/TrafficRecords.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "flight/traffic/RadarContainer.h"
#include "input/device/DeviceManager.h"
#include "input/instrument/InstrumentValues.h"
#include "platform/os/system/recorder_serial.h"

namespace {
constexpr int kCountdownKind = 28;
constexpr int kEventKind = 27;
// Shared by the write failure, the recovery, the missing file name and the failed creation, so a
// removal by this kind is not limited to the write failure.
constexpr int kFileTroubleKind = 31;
constexpr uint16_t kCountdownSound = 5;
}  // namespace

CIgcLoggerHost::CIgcLoggerHost() : m_traffic(std::make_unique<CTrafficLogRecords>()) {}
// Defined here and not in the header, because deleting m_traffic needs the full CTrafficLogRecords
// type, which the header only forward-declares.
CIgcLoggerHost::~CIgcLoggerHost() = default;

bool CIgcLoggerHost::GetInstrumentNote(std::wstring& note) {
  CDeviceManager* manager = GetDeviceManager();
  std::wstring model, serial;
  if (!manager || !manager->GetCurrentIdentity(model, serial)) return false;
  note = L"EXTDEVICE:" + model + L"," + serial;
  return true;
}

std::vector<std::wstring> CIgcLoggerHost::GetTrafficDeviceNotes() { return TrafficDeviceNotes(GetRadarContainer()); }

bool CIgcLoggerHost::GetRecorderSerial(uint32_t& serial) { return plat::GetRecorderSerial(serial); }

std::wstring CIgcLoggerHost::TakeTrafficRecords() { return m_traffic->Take(GetRadarContainer()); }

bool CIgcLoggerHost::GetAccelerationZ(double& g) { return GetInstrumentValues().GetAccelerationZ(g); }

SIgcLoggerSettings CIgcLoggerHost::GetSettings() {
  SIgcLoggerSettings out;
  // Without a settings object the struct's defaults go back; hasSettings stays false and tells the
  // caller that they are not the user's values.
  if (!g_settings) return out;
  // Held until the return, so all the fields copied from g_settings belong to one state of it.
  auto lock = g_settings->ReadLock();
  const CLoggerSettings& l = g_settings->logger;
  out.hasSettings = true;
  out.loggingInterval = l.loggingInterval;
  out.autoStop = l.autoStop;
  out.logStopMsgTime = l.logStopMsgTime;
  out.logStopTime = l.logStopTime;
  out.logStopSound = l.logStopSound;
  out.permanentOn = l.permanentOn;
  out.tasStartLimit = l.tasStartLimit;
  out.tasFinishLimit = l.tasFinishLimit;
  out.gspStartLimit = l.gspStartLimit;
  out.gspFinishLimit = l.gspFinishLimit;
  out.varioStartLimit = l.varioStartLimit;
  out.varioFinishLimit = l.varioFinishLimit;
  out.logWind = l.logWindContainer;
  out.logRadar = l.logRadar;
  // A folder given through SetFlightsFolder wins over the settings' one; when both are empty the
  // default folder is used.
  out.folderFlights = !m_flightsFolder.empty() ? m_flightsFolder
                      : l.folderFlights.empty() ? kDefaultFlightsFolder
                                                : l.folderFlights;
  out.recoverFolder = RecoveryFolderOf(g_settings->system.recoverFolder);
  out.reader = g_settings->system.reader;
  out.pilot = l.pilot;
  out.copilot = l.copilot;
  out.gliderType = g_settings->polar.name;
  out.gliderId = l.regNum;
  out.competitionId = l.cid;
  out.competitionClass = l.ccl;
  out.utcOffset = GetUtcOffsetSetting();
  return out;
}

void CIgcLoggerHost::SetPermanentOn(bool on) {
  if (!g_settings) return;
  // GetSettings reads this field under the read lock. Copies it has already handed out keep the
  // old value.
  auto lock = g_settings->WriteLock();
  g_settings->logger.permanentOn = on;
}

bool CIgcLoggerHost::IsCountdownShown() {
  CNotifyQueue* queue = GetNotifyQueue();
  // Looks at the top of the queue only: a countdown below another notice gives false, as does a
  // missing queue.
  return queue && queue->GetTopKind() == kCountdownKind;
}

void CIgcLoggerHost::PostCountdown(int remaining, bool withSound) {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return;
  std::wstring title, format;
  Translate(title, 46033, L"Flight will finish");
  Translate(format, 46034, L"in %02d:%02d");
  // The format, translated or not, has to take two integers, minutes first: 95 s gives 95 / 60 = 1
  // and 95 % 60 = 35, "in 01:35" in English.
  const std::wstring body = FormattedText(format.c_str(), remaining / 60, remaining % 60);
  auto* message = new CNotifyMsg(kCountdownKind, notify::kInformation, 2000, title, body);
  if (!message) return;
  // A countdown renewed while the previous one is still on top stays silent. The test has to come
  // before Post, since afterwards the top may be this very message.
  if (withSound && queue->GetTopKind() != kCountdownKind) message->AddSound(kCountdownSound);
  queue->Post(message);
}

void CIgcLoggerHost::PostEventMarked() {
  std::wstring title;
  Translate(title, 46032, L"Event marked!");
  PostNotification(kEventKind, notify::kInformation, 2000, title);
}

// Shown until the waiting lines are in the file (no display time).
void CIgcLoggerHost::PostWriteFailure(const std::wstring& reason) {
  PostNotification(kFileTroubleKind, notify::kWarning, 0, L"Flight log",
                   L"The flight file cannot be written (" + reason + L"); its lines wait until there is room");
}

void CIgcLoggerHost::PostWriteRecovered() {
  // The failure notice has no display time, so it is taken out here. Removing after posting would
  // aim at the new notice too, as both have the same kind.
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(kFileTroubleKind, false);
  PostNotification(kFileTroubleKind, notify::kInformation, 5000, L"Flight log",
                   L"The waiting lines are written to the flight file");
}

void CIgcLoggerHost::PostNoFileName() {
  PostNotification(kFileTroubleKind, notify::kWarning, 5000, L"Flight log",
                   L"No free flight file name is left for today");
}

// Lasts until a flight file is made.
void CIgcLoggerHost::PostCannotCreate(const std::wstring& folder, const std::wstring& reason) {
  PostNotification(kFileTroubleKind, notify::kWarning, 0, L"Flight log",
                   L"No flight file can be created in " + folder + L": " + reason);
}

bool CIgcLoggerHost::GetAverageVario(double& climb) {
  // climb is written even when the answer is false; it then holds the unset value.
  climb = GetFlightTrace().GetAverageVario();
  return climb != SFltStatValues::kUnset;
}

bool CIgcLoggerHost::CollectStatistics(CFlightStats& stats, const CGpsFix& headerFix) {
  return Collect(stats, headerFix, true);
}

bool CIgcLoggerHost::CollectStatisticsSoFar(CFlightStats& stats, const CGpsFix& headerFix) {
  return Collect(stats, headerFix, false);
}

// Does the work for both public entries. On false the stats are left cleared, so nothing of an
// earlier flight remains in them.
bool CIgcLoggerHost::Collect(CFlightStats& stats, const CGpsFix& headerFix, bool stepOptimizer) {
  constexpr double kUnset = SFltStatValues::kUnset;
  stats.Clear();
  // One copy serves all the v fields below, so the times, altitudes and extremes belong together.
  const SFltStatValues v = GetFltStat().Snapshot();
  if (v.takeOffTime == kUnset || v.lastFlyingTime == kUnset) return false;
  stats.version = 1;
  // The order counts: WriteStatistics reads the take-off at index 0 and the last flying time at
  // index 1.
  stats.timeStamps.Add(FormatDateTimeStamp(v.takeOffTime));
  stats.timeStamps.Add(FormatDateTimeStamp(v.lastFlyingTime));
  stats.takeoffAltitude = v.takeOffAltitude;
  stats.landingAltitude = v.lastAltitude;
  stats.soaringBeginTime = v.soaringStart;
  stats.soaringBeginAltitude = v.soaringStartAltitude;
  // The optimiser steps on another thread: one more step takes the last fixes.
  CFlightOptimizer& optimizer = GetFlightOptimizer();
  // Has to run before FillOptimizerResults reads the results. CollectStatisticsSoFar passes false,
  // and a negative start time also skips the step.
  if (stepOptimizer && GetFltStat().GetStartTime() >= 0) optimizer.Step();
  FillOptimizerResults(stats, optimizer, ReadFlightSettings().optLegs, headerFix);
  FillTaskResults(stats, GetActiveTask());
  const SFlightStatistics f = GetFltStat().GetFlightStatistics();
  // Times are in days: a difference of 0.125 gives 10800 s.
  const double seconds = (v.lastFlyingTime - v.takeOffTime) * 86400.0;
  stats.averageSpeed = f.averageSpeed;
  stats.averageClimb = f.averageVario;
  // Percent of the flight spent circling: 2700 s of 10800 s gives 25. With no duration or no
  // circling time it stays unset, which also avoids dividing by zero.
  stats.circlingShare = seconds > 0 && f.circlingTime != kUnset ? f.circlingTime * 100.0 / seconds : kUnset;
  stats.maxAltitude = v.highestAltitude;
  // The mean weighted by time: the integral of altitude over the flight divided by the flight's
  // seconds.
  stats.averageAltitude = seconds > 0 && v.altitudeIntegral != kUnset ? v.altitudeIntegral / seconds : kUnset;
  stats.maxSpeed = v.fastestGroundSpeed;
  stats.maxAltitudeTime = v.highestAltitudeTime;
  stats.maxSpeedTime = v.fastestGroundSpeedTime;
  stats.varioWindow = 60;
  stats.bestClimb = v.bestClimb;
  stats.bestClimbTime = v.bestClimbTime;
  stats.worstClimb = v.worstClimb;
  stats.worstClimbTime = v.worstClimbTime;
  return true;
}

std::wstring CIgcLoggerHost::FormatDeclaration(double headerTime) {
  CActiveTask& task = GetActiveTask();
  // With fewer than two points there is nothing to declare; the empty text adds no lines to
  // WriteHeader's list.
  if (task.GetCount() < 2) return {};
  // Stored in the active task itself, not in a copy: the first call sets the time, and later calls
  // keep it while the task still carries it.
  if (task.declarationTime == CTaskBase::kUnset) task.declarationTime = headerTime;
  // floor drops the time of day, so 45000.75 gives 45000. A header time of 0 or less leaves the
  // date unset.
  if (task.flightDate == CTaskBase::kUnset && headerTime > 0) task.flightDate = std::floor(headerTime);
  return task.FormatDeclaration(TaskUnits(), L"LXQWOZ", L"LXQWTSK", L"LXQWNAME", L"LXQWSTART", true, true);
}
