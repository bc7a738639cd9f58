#pragma once
// The one job slot between the pages (UI thread) and the device worker: a job
// number and its request text under one lock, with a condition the cancel
// hand-shake waits on. The UI writes a new job only after the running one
// was cancelled; the worker ends a job only if the slot still holds it, so a
// job the UI set meanwhile is never lost.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class CDevJobSlot {
 public:
  struct SJob {
    int number = 0;
    std::wstring request;
  };

  // The longest the UI waits for a running library call to see the cancel.
  static constexpr uint32_t kCancelLimitMs = 15000;
  // What the UI does while it waits: handle its messages.
  using Pump = std::function<void()>;

  int GetJob() const;
  SJob Take() const;

  // A different job or text cancels the running job first; the same job with
  // the same text changes nothing. False when the cancel timed out (the new
  // job is set all the same: the worker starts it after the call returns).
  bool Start(int job, const std::wstring& request, const Pump& pump = {});
  // Sets the cancel job and waits, pumping, until the worker cleared it.
  // True at once when nothing runs.
  bool Cancel(const Pump& pump = {}, uint32_t limitMs = kCancelLimitMs);

  // Worker side: the job it ran is over (or became the next one); false when
  // the UI replaced it meanwhile.
  bool Finish(int ran, int next);
  // The end of a worker step: a cancel is answered.
  void AnswerCancel();
  // Waits up to ms for a job to be set (the worker's pause between steps);
  // true when the slot changed.
  bool WaitForChange(uint32_t ms);

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  SJob m_job;
  uint64_t m_version = 0;
};
