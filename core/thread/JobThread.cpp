#include "core/thread/JobThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/os/thread/thread.h"

namespace {

constexpr uint32_t kJobWaitLimitMs = 5000;

// The list is changed by the job threads' owners and walked by shutdown on
// another thread: every access holds the lock, and a change wakes the walker.
std::mutex g_listMutex;
std::condition_variable g_listChanged;
std::vector<CJobThread*> g_jobThreads;

bool IsListed(CJobThread* thread) {
  return std::find(g_jobThreads.begin(), g_jobThreads.end(), thread) != g_jobThreads.end();
}

}  // namespace

CJobThread::CJobThread(const wchar_t* name, CThreadJob* job, bool ownsJob)
    : CWorkerThread(name, 0, plat::kThreadPriorityBelowNormal), m_job(job), m_ownsJob(ownsJob) {
  // Started before it is listed, so shutdown never meets a half-made thread.
  Start();
  std::lock_guard lock(g_listMutex);
  g_jobThreads.push_back(this);
}

CJobThread::~CJobThread() {
  {
    std::lock_guard lock(g_listMutex);
    auto it = std::find(g_jobThreads.begin(), g_jobThreads.end(), this);
    if (it != g_jobThreads.end()) g_jobThreads.erase(it);
  }
  g_listChanged.notify_all();
  // The job may still be running: ask it to stop and let the thread end before
  // the job goes.
  if (m_job) m_job->m_stopRequest.store(true);
  Stop();
  // A thread left running still runs its job: the job stays for the process.
  if (m_ownsJob && !IsAbandoned()) delete m_job;
}

void CJobThread::Step() {
  SetRun(false);
  CThreadJob* const job = m_job;
  if (!job) return;
  job->Run();
  {
    std::lock_guard lock(g_listMutex);
    job->m_done.store(true);
  }
  g_listChanged.notify_all();
}

void StopAndFreeJobThread(std::unique_ptr<CJobThread>& thread) {
  if (!thread) return;
  if (CThreadJob* job = thread->GetJob()) job->m_stopRequest.store(true);
  StopAndFreeWorker(thread);
}

void WaitForJobThreads() {
  std::unique_lock lock(g_listMutex);
  size_t i = 0;
  while (i < g_jobThreads.size()) {
    CJobThread* thread = g_jobThreads[i];
    if (!thread || !thread->GetJob() || thread->GetJob()->IsDone()) {
      ++i;
      continue;
    }
    thread->BoostPriority();
    thread->GetJob()->m_stopRequest.store(true);
    // Holding the lock keeps the thread listed and alive while it is looked at;
    // the wait lets go of it, so a finished thread may remove itself meanwhile.
    g_listChanged.wait_for(lock, std::chrono::milliseconds(kJobWaitLimitMs),
                           [&] { return !IsListed(thread) || thread->GetJob()->IsDone(); });
    // Entries may have gone meanwhile: carry on after this one, or at its place
    // when it went too.
    auto it = std::find(g_jobThreads.begin(), g_jobThreads.end(), thread);
    if (it != g_jobThreads.end()) i = static_cast<size_t>(it - g_jobThreads.begin()) + 1;
  }
}
