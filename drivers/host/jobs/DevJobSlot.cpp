#include "drivers/host/jobs/DevJobSlot.h"

#include <chrono>

#include "drivers/host/jobs/DevJobs.h"
#include "platform/os/thread/sync.h"

int CDevJobSlot::GetJob() const {
  std::lock_guard lock(m_lock);
  return m_job.number;
}

CDevJobSlot::SJob CDevJobSlot::Take() const {
  std::lock_guard lock(m_lock);
  return m_job;
}

bool CDevJobSlot::Start(int job, const std::wstring& request, const Pump& pump) {
  {
    std::lock_guard lock(m_lock);
    if (m_job.number == job && m_job.request == request) return true;
  }
  for (;;) {
    const bool cancelled = Cancel(pump);
    std::lock_guard lock(m_lock);
    // A message the pump handled may have started a job meanwhile: it is
    // cancelled in its turn, never overwritten while the worker runs it.
    if (cancelled && m_job.number != kJobIdle) continue;
    m_job = {job, request};
    ++m_version;
    m_changed.notify_all();
    return cancelled;
  }
}

bool CDevJobSlot::Cancel(const Pump& pump, uint32_t limitMs) {
  std::unique_lock lock(m_lock);
  if (m_job.number == kJobIdle) return true;
  m_job.number = kJobCancel;
  ++m_version;
  m_changed.notify_all();
  // The program's tick: the limit holds however long the pump takes.
  const uint32_t start = plat::GetTickCount();
  while (m_job.number == kJobCancel) {
    if (plat::GetTickCount() - start >= limitMs) return false;
    m_changed.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_job.number != kJobCancel; });
    if (m_job.number != kJobCancel || !pump) continue;
    lock.unlock();
    pump();
    lock.lock();
  }
  return true;
}

bool CDevJobSlot::Finish(int ran, int next) {
  std::lock_guard lock(m_lock);
  if (m_job.number != ran && m_job.number != kJobCancel) return false;
  // A cancel that came during the job ends it idle.
  m_job.number = m_job.number == kJobCancel ? kJobIdle : next;
  ++m_version;
  m_changed.notify_all();
  return true;
}

void CDevJobSlot::AnswerCancel() {
  std::lock_guard lock(m_lock);
  if (m_job.number != kJobCancel) return;
  m_job.number = kJobIdle;
  ++m_version;
  m_changed.notify_all();
}

bool CDevJobSlot::WaitForChange(uint32_t ms) {
  std::unique_lock lock(m_lock);
  const uint64_t seen = m_version;
  return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_version != seen; });
}
