#include "flight/target/TargetThread.h"

#include <chrono>
#include <thread>

#include "flight/stats/FltStat.h"
#include "flight/target/AltitudeNotice.h"
#include "flight/target/GearWarning.h"
#include "flight/trace/FlightTrace.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/WeatherContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/select/NearestLandable.h"
#include "waypoints/target/TargetEnvironment.h"

CTargetThread::CTargetThread(CRadarContainer* traffic) : CWorkerThread(L"Target", 0, kPriority), m_traffic(traffic) {}

CTargetThread::~CTargetThread() {
  Stop();
  if (m_waypoints) m_waypoints->Release();
}

void CTargetThread::OnFix(const CGpsFix& fix) {
  std::lock_guard<std::mutex> lock(m_dataLock);
  m_incoming = fix;
  m_newFix = true;
  ++m_fixesIn;
  Wake();
}

bool CTargetThread::RunOnce() {
  {
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (!m_newFix) return false;
    m_working = m_incoming;
    m_newFix = false;
  }
  RunChecks();
  return true;
}

void CTargetThread::Step() {
  if (m_refreshAsked.load()) {
    for (CTargetCheck* check : m_checks) check->OnTargetRefresh(m_working);
    m_refreshAsked.store(false);
  }
  if (!RunOnce()) SleepWhileRunning(this, kIdleMs);
}

bool CTargetThread::RequestRefresh() {
  constexpr int kPolls = 100;
  m_refreshAsked.store(true);
  Wake();
  for (int i = 0; i < kPolls; ++i) {
    if (!m_refreshAsked.load()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  m_refreshAsked.store(false);
  return false;
}

void CTargetThread::FindNearestLandable() {
  CWpContainerBase* waypoints = GetWpContainer();
  if (!waypoints) return;
  if (!m_waypoints || !m_waypoints->IsUpToDate(waypoints)) {
    if (!m_waypoints) m_waypoints = new CWpEnumMid();
    m_waypoints->Refresh(waypoints);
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
  const double seconds = flight.duration == SFltStatValues::kUnset ? flight.duration : flight.duration * 86400.0;
  GetGearWarning().Check(m_working, SGearInputs{seconds, GetFltStat().GetStartTime(), averageClimb}, GetTargetTerrain());
  for (CTargetCheck* check : m_lastChecks) check->OnTargetFix(m_working);
  RestorePriority();
  ++m_passes;
}
