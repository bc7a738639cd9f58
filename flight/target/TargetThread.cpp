/*
 * Runs the in-flight checks on a thread of their own, against the newest fix. Fixes and targets
 * are left in incoming copies under the data lock; a pass moves them to the working copies and
 * then runs the checks without that lock, so the sender is not held up. Step serves a refresh
 * request first, then a due pass, then unfinished idle work, and sleeps only when none is left. A
 * pass follows a fixed order, with the gear warning after the ordinary checks and the last checks
 * at the end.
 */
#include "flight/target/TargetThread.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/thread/TickCount.h"
#include "flight/stats/FltStat.h"
#include "flight/target/AltitudeNotice.h"
#include "flight/target/GearWarning.h"
#include "flight/trace/FlightTrace.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/WeatherContainer.h"
#include "input/device/DeviceWindows.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/select/NearestLandable.h"
#include "waypoints/target/TargetEnvironment.h"
#include "platform/os/thread/sync.h"

CTargetThread::CTargetThread(CRadarContainer* traffic) : CWorkerThread(L"Target", 0, kPriority), m_traffic(traffic) {
  m_incomingTarget.Unlock(ITF_LOCK_EXCLUSIVE);
  m_workingTarget.Unlock(ITF_LOCK_EXCLUSIVE);
}

CTargetThread::~CTargetThread() {
  // The thread must have ended before the waypoint list it uses is released.
  Stop();
  if (m_waypoints) m_waypoints->Release();
}

void CTargetThread::OnFix(const CGpsFix& fix) {
  {
    std::lock_guard<std::mutex> lock(m_dataLock);
    // Overwrites a fix not yet taken, so the checks may skip some but work on the newest.
    m_incoming = fix;
    m_newFix = true;
    ++m_fixesIn;
  }
  // A burst of fixes (a fast replay) wakes the thread once a batch: its
  // checks take the newest fix anyway, and a wake a fix cost a switch of
  // threads a fix. Woken with the lock still held, the thread would wait
  // for it at once.
  if (++m_unwokenFixes >= kFixesPerWake) WakeForFixes();
}

void CTargetThread::OnFixesEnd() {
  // Wakes the thread for the rest of a batch too small to have done so in OnFix.
  if (m_unwokenFixes > 0) WakeForFixes();
}

void CTargetThread::WakeForFixes() {
  m_unwokenFixes = 0;
  ++m_fixWakes;
  // Set before the wake, so that the woken thread finds the pass due.
  m_passDue = true;
  Wake();
}

// Does not wake the thread: the target is taken over together with the next fix.
void CTargetThread::SetTarget(const CTargetDataBase& target) {
  std::lock_guard<std::mutex> lock(m_dataLock);
  m_incomingTarget.CopyFrom(target);
  m_newTarget = true;
}

void CTargetThread::CopyWorkingTarget(CTargetDataBase& out) {
  std::lock_guard<std::mutex> lock(m_dataLock);
  out.CopyFrom(m_workingTarget);
}

bool CTargetThread::RunOnce() {
  // Taken while paused, the fix would go unchecked: no other may come.
  if (IsPaused()) return false;
  {
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (!m_newFix) return false;
    m_working = m_incoming;
    m_newFix = false;
    if (m_newTarget) {
      m_workingTarget.CopyFrom(m_incomingTarget);
      m_newTarget = false;
    }
  }
  RunChecks();
  return true;
}

void CTargetThread::Step() {
  if (m_refreshAsked.load()) {
    for (CTargetCheck* check : m_checks) check->OnTargetRefresh(m_working);
    // Cleared only after the checks have run, because RequestRefresh takes the cleared flag as
    // done.
    m_refreshAsked.store(false);
  }
  // The exchange uses up the due mark even if RunOnce declines while paused; Resume sets it again.
  if (m_passDue.exchange(false) && RunOnce()) return;
  if (ContinueChecks()) return;
  // Slept through: a fix that came without a wake is checked now.
  if (!SleepWhileRunning(this, kIdleMs)) m_passDue = true;
}

bool CTargetThread::ContinueChecks() {
  if (IsPaused()) return false;
  bool more = false;
  for (const std::vector<CTargetCheck*>* stage : {&m_checks, &m_lastChecks})
    for (CTargetCheck* check : *stage) more = check->OnTargetIdle() || more;
  return more;
}

bool CTargetThread::RequestRefresh() {
  constexpr int kPolls = 100;
  m_refreshAsked.store(true);
  Wake();
  // Waits up to 100 times 100 ms, about 10 s, then withdraws the request and reports failure.
  for (int i = 0; i < kPolls; ++i) {
    if (!m_refreshAsked.load()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  m_refreshAsked.store(false);
  return false;
}

void CTargetThread::AddWindow(plat::HWND window) {
  std::lock_guard<std::mutex> lock(m_windowLock);
  // Removed first, so a window added twice is listed once and gets each message once.
  std::erase(m_windows, window);
  m_windows.push_back(window);
}

void CTargetThread::RemoveWindow(plat::HWND window) {
  std::lock_guard<std::mutex> lock(m_windowLock);
  std::erase(m_windows, window);
}

void CTargetThread::RemoveAllWindows() {
  std::lock_guard<std::mutex> lock(m_windowLock);
  m_windows.clear();
}

void CTargetThread::PostToWindows(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  IDeviceWindows* layer = GetDeviceWindows();
  if (!layer) return;
  std::lock_guard<std::mutex> lock(m_windowLock);
  // Runs backwards so that erasing a dead window does not shift those still to be visited.
  for (size_t i = m_windows.size(); i-- > 0;) {
    if (layer->IsAlive(m_windows[i])) layer->PostUnique(m_windows[i], message, wParam, lParam);
    else m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CTargetThread::FindNearestLandable() {
  CWpContainerBase* waypoints = GetWpContainer();
  if (!waypoints) return;
  if (!m_waypoints || !m_waypoints->IsUpToDate(waypoints)) {
    if (!m_waypoints) m_waypoints = new CWpEnumMid();
    m_waypoints->Refresh(waypoints);
    // The earlier result was found in the old list, so it is reset whenever the list is refreshed.
    ResetNearestLandable(false);
  }
  UpdateNearestLandable(*m_waypoints, m_working);
}

void CTargetThread::RunChecks() {
  if (IsPaused()) return;
  BoostPriority();
  if (m_traffic) m_traffic->UpdateTargets(m_working);
  GetWeatherContainer().Update(m_working);
  FindNearestLandable();
  const double averageClimb = GetFlightTrace().GetAverageVario();
  CheckAltitudeApproach(m_working, averageClimb);
  for (CTargetCheck* check : m_checks) check->OnTargetFix(m_working);
  const SFlightStatistics flight = GetFltStat().GetFlightStatistics();
  // An unset duration is passed on unscaled, so that it remains recognizable as unset.
  const double seconds = flight.duration == SFltStatValues::kUnset ? flight.duration : flight.duration * 86400.0;
  GetGearWarning().Check(m_working, SGearInputs{seconds, GetFltStat().GetStartTime(), averageClimb}, GetTargetTerrain());
  for (CTargetCheck* check : m_lastChecks) check->OnTargetFix(m_working);
  // Passes in quick succession (a fast replay) keep the boost: two system
  // calls a pass would cost more than its checks. A slower stream gives it
  // back after each pass.
  const uint32_t now = plat::GetTickCount();
  // Compares the ends of two successive passes; AfterStep reads the result to decide about the
  // boost.
  m_keepBoost = TickDiff(m_lastPassTick, now) < kBoostHoldMs;
  m_lastPassTick = now;
  ++m_passes;
}

bool CTargetThread::AfterStep(int) { return !m_keepBoost; }

void CTargetThread::Resume() {
  CWorkerThread::Resume();
  // A fix that came during the pause is still marked new, so making a pass due gets it checked
  // without waiting for another.
  m_passDue = true;
  Wake();
}
