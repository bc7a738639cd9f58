#pragma once
// The application object: the life of the worker threads and the end of the
// run. The main frame pauses the threads when it loses the focus and resumes
// them when it gets it back (not while the settings sheet holds resuming),
// asks for the exit with the action to take after it, and is brought to the
// front when a second start hands over.
//
// Threads: the thread roles, pause and resume belong to the UI thread (one
// lock guards them all the same); the exit request and the front handler may
// come from any thread (a signal, the crash notifier, the single-instance
// listener) and are atomic or locked.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "programs/mventora/application/ProgramAfterExit.h"

class CWorkerThread;

class CVtxApp {
 public:
  enum class Worker { kReader, kTarget, kMap, kCount };
  // What the program starts once it has ended (a tool chosen by the pilot).
  enum class ExitAction { kNone, kSwitchProfile, kStartWizard, kStartFirmwareUpdate, kStartDeviceCheck };

  // The threads the application pauses and resumes; null forgets one.
  void SetWorker(Worker role, CWorkerThread* thread);
  CWorkerThread* GetWorker(Worker role) const;
  // Reader, Target, Map in this order.
  void PauseWorkerThreads();
  // Target, Map, Reader; false (and nothing resumed) while resuming is held.
  // arg is the frame's, for the "Target" thread once it takes one.
  bool ResumeWorkerThreads(int32_t arg = 0);
  // Pauses the threads and keeps them out of their steps until
  // ReleaseWorkerThreads, for a reload of the data their steps read. False
  // when one did not end its step within limitMs (it is logged).
  bool HoldWorkerThreads(uint32_t limitMs);
  // Lets the steps run again; whether they stay paused is ResumeWorkerThreads'.
  void ReleaseWorkerThreads();
  // Returns the previous hold.
  bool SetResumeHold(bool hold);
  bool IsPaused() const;

  // Set once start-up has finished.
  void SetStarted() { m_started = true; }
  bool IsStarted() const { return m_started.load(); }

  // The shutdown entry: the run ends at its next step, then the save
  // sequence; the program (an absolute path) starts once the run has ended.
  void RequestExit(ExitAction action = ExitAction::kNone, const SProgramAfterExit& program = {});
  SProgramAfterExit GetProgramAfterExit() const;
  bool IsExitRequested() const { return m_exit.load(); }
  ExitAction GetExitAction() const { return m_action.load(); }
  // SIGINT and SIGTERM request the exit.
  void CatchTerminationSignals();
  // What the signal handler does: the flags and a byte into the wake pipe.
  void NoteExitSignal();
  // Sleeps up to ms, returning at once when the exit is asked for (also by a
  // signal); true when it is.
  bool WaitForExit(uint32_t ms);
  // SIGINT or SIGTERM ended the run (not the pilot).
  bool WasSignalled() const { return m_signalled.load(); }

  // What a second start asks for; it is said, and the handler (the frame) runs.
  void SetFrontHandler(std::function<void()> handler);
  void BringToFront();

 private:
  mutable std::mutex m_lock;
  CWorkerThread* m_workers[static_cast<int>(Worker::kCount)] = {};
  bool m_paused = false;
  bool m_resumeHeld = false;
  std::function<void()> m_front;
  SProgramAfterExit m_program;
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_exit{false};
  std::atomic<bool> m_signalled{false};
  std::atomic<ExitAction> m_action{ExitAction::kNone};
  int m_wakePipe[2] = {-1, -1};  // written on an exit request, waited on by WaitForExit
  void WakeWaiter();
};

// The program's one application object.
CVtxApp& GetApp();
