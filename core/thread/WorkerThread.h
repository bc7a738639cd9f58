#pragma once
// The one thread class of the system: a named thread on the handheld's priority
// scale (3 normal) that runs Init once, then Step while its run flag is set, then
// Exit. A C++ exception escaping them writes the crash report with the thread's
// name and asks the program to quit.
//
// A derived class stops the thread in its own destructor: by the time the base
// destructor runs, the derived part a running step uses is already gone.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/os/thread/sync.h"

namespace plat {
class Thread;
}

class CWorkerThread {
 public:
  // The longest Stop waits for the thread to end.
  static constexpr uint32_t kStopLimitMs = 5000;

  CWorkerThread(const wchar_t* name, uint32_t parameter, int priority);
  // Stops the thread. A thread that stays hung cannot be ended on Linux: the
  // hang is logged and the thread left detached; should its step ever return,
  // it ends without touching this object again.
  virtual ~CWorkerThread();
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  virtual void SetRun(bool run);
  virtual bool Init(uint32_t parameter);
  // The base runs one step: it clears the run flag.
  virtual void Step();
  // Asked by the watchdog before it raises the priority.
  virtual bool CanBoost();
  // Asked after each step whether the configured priority is to be restored.
  virtual bool AfterStep(int reserved);
  virtual int Exit();
  virtual void Pause();
  virtual void Resume();

  // 1 when it creates the thread; a thread already created is let out of a
  // Suspend and 0 is returned. Negative when creation failed.
  int Start();
  // The cooperative form of suspending (a Linux thread cannot be frozen from
  // outside): the steps are held once the one in progress has ended, tried for
  // up to kStopLimitMs. 0 when held, -1 when the step did not end (or when
  // asked on the thread itself). Start lets it go on.
  int Suspend();
  // Clears the run flag and waits up to kStopLimitMs for the thread to end. A
  // thread still running then is logged by name and left to run detached.
  void Stop();

  bool IsRunning() const { return m_run.load(); }
  // Stop has been asked for (a step may end its work early).
  bool IsStopRequested() const { return m_stopRequested.load(); }
  // Stop gave the thread up while it ran: the object must outlive it.
  bool IsAbandoned() const { return m_abandoned.load(); }
  // The loop was left normally, or Init refused.
  bool IsFinished() const { return m_finished.load(); }
  bool IsPaused() const { return m_paused.load(); }
  uint32_t GetParameter() const { return m_parameter; }
  const std::wstring& GetName() const { return m_name; }
  // Exit's result once the thread has finished.
  int GetExitCode() const { return m_exitCode.load(); }

  // Ends the thread's current or next SleepWhileRunning early: new work has
  // come. Any thread.
  void Wake();

  // Keeps the thread out of its steps until ReleaseSteps, so another thread may
  // change what the steps read. True once a step in progress has ended (or
  // there is no thread); false after limitMs, or when asked on the thread
  // itself, which cannot wait for its own step.
  bool HoldSteps(uint32_t limitMs);
  void ReleaseSteps();

  void SetPriority(int priority);
  // The thread's current priority; 3 without a thread or after its end.
  int GetPriority() const;
  void BoostPriority();
  void RestorePriority();
  // Raises a below-normal thread whose last step ended more than limitMs ago to
  // normal, and again after twice the limit should it have dropped back.
  void Watchdog(uint32_t limitMs);

 private:
  friend bool SleepWhileRunning(CWorkerThread* thread, uint32_t milliseconds);
  // Shared with the thread, so it can tell once it returns from a hung call
  // that the object is gone. The thread holds the lock while it uses the
  // object between Init, Step and Exit; the destructor takes it to give up.
  struct Abandon {
    std::mutex lock;
    bool gone = false;
  };
  void ThreadProc(Abandon& abandon);
  void RunLoop(Abandon& abandon);
  // Between steps: parks while held. False when the thread is to stop.
  bool WaitWhileHeld();
  // No step will run any more: a Hold need not wait.
  void LeaveLoop();

  const std::wstring m_name;
  std::unique_ptr<plat::Thread> m_thread;
  std::shared_ptr<Abandon> m_abandon = std::make_shared<Abandon>();
  std::atomic<bool> m_run{false};
  std::atomic<bool> m_finished{false};
  std::atomic<bool> m_paused{false};
  std::atomic<bool> m_stopRequested{false};
  std::atomic<bool> m_boosted{false};
  std::atomic<bool> m_abandoned{false};
  const uint32_t m_parameter;
  const int m_priority;
  std::atomic<uint32_t> m_stepStartTick;
  std::atomic<uint32_t> m_stepEndTick;
  std::atomic<int> m_exitCode{0};
  std::mutex m_priorityMutex;
  // The sleep of SleepWhileRunning: it ends when stopped (which lasts while
  // the run flag is clear after a stop) or woken (used up by one sleep).
  std::mutex m_sleepLock;
  std::condition_variable m_sleepCondition;
  bool m_stopSignalled = false;
  bool m_woken = false;
  // HoldSteps: asked by another thread, parked by this one (under m_sleepLock).
  bool m_holdAsked = false;
  bool m_parked = false;
  bool m_loopLeft = false;
  std::atomic<std::thread::id> m_threadId{};
  void SignalStop(bool on);
};

// Sleeps up to milliseconds, returning at once when the thread's run flag is
// cleared; 0 yields. True when stopped or woken, false when the time ran out.
bool SleepWhileRunning(CWorkerThread* thread, uint32_t milliseconds);

// Keeps a worker whose thread Stop left running for the rest of the process:
// its step still uses the whole object, the derived part too.
void KeepAbandonedWorker(CWorkerThread* worker);

// The owner's end of a worker: stopped, then freed, or kept when its thread
// was left running.
template <class T>
void StopAndFreeWorker(std::unique_ptr<T>& worker) {
  if (!worker) return;
  worker->Stop();
  if (worker->IsAbandoned()) KeepAbandonedWorker(worker.release());
  worker.reset();
}
