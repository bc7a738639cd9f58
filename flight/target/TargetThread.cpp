#include "flight/target/TargetThread.h"

#include "flight/traffic/RadarContainer.h"

CTargetThread::CTargetThread(CRadarContainer* traffic) : CWorkerThread(L"Target", 0, kPriority), m_traffic(traffic) {}

CTargetThread::~CTargetThread() { Stop(); }

void CTargetThread::OnFix(const CGpsFix& fix) {
  std::lock_guard<std::mutex> lock(m_dataLock);
  m_incoming = fix;
  m_newFix = true;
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
  if (!RunOnce()) SleepWhileRunning(this, kIdleMs);
}

void CTargetThread::RunChecks() {
  if (IsPaused()) return;
  BoostPriority();
  if (m_traffic) m_traffic->UpdateTargets(m_working);
  for (CTargetCheck* check : m_checks) check->OnTargetFix(m_working);
  RestorePriority();
  ++m_passes;
}
