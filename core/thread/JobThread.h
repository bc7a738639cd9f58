#pragma once
// One job run once on its own below-normal thread (driver discovery, loading
// the traffic alias database), and the list of such threads that shutdown asks
// to stop.
#include <atomic>
#include <memory>

#include "core/thread/WorkerThread.h"

class CThreadJob {
 public:
  // Virtual: a job thread that owns its job deletes it through this base.
  virtual ~CThreadJob() = default;
  virtual void Run() = 0;

  bool IsDone() const { return m_done.load(); }
  // A long job checks this and returns early.
  bool IsStopRequested() const { return m_stopRequest.load(); }

 private:
  friend class CJobThread;
  friend void WaitForJobThreads();
  friend void StopAndFreeJobThread(std::unique_ptr<class CJobThread>& thread);
  std::atomic<bool> m_done{false};
  std::atomic<bool> m_stopRequest{false};
};

class CJobThread final : public CWorkerThread {
 public:
  // Starts the thread at once and joins the list.
  CJobThread(const wchar_t* name, CThreadJob* job, bool ownsJob);
  // Leaves the list, asks the job to stop and waits for the thread before the
  // job is deleted (when owned).
  ~CJobThread() override;

  void Step() override;
  CThreadJob* GetJob() const { return m_job; }

 private:
  CThreadJob* const m_job;
  const bool m_ownsJob;
};

// The owner's end of a job thread: the job asked to stop, the thread stopped,
// then freed; when Stop left the thread running, the thread and its job are
// kept for the rest of the process (the job still runs on them).
void StopAndFreeJobThread(std::unique_ptr<CJobThread>& thread);

// Shutdown: asks each listed job not yet done to stop, raising its thread to
// normal priority, and waits up to 5000 ms for each one to finish.
void WaitForJobThreads();
