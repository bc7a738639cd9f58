/*
 * Coordinates pausing the worker threads with ending the run. The thread pointers, the pause state
 * and the resume hold share one lock, while the exit flags are atomics that a signal handler can
 * set without it. An exit request sets m_exit before it writes to the wake pipe, so a poll woken
 * in WaitForExit finds the flag set. A data reload needs HoldWorkerThreads, ReleaseWorkerThreads
 * and ResumeWorkerThreads in that order.
 */
#include "programs/mventora/application/VtxApp.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "core/thread/LogFile.h"
#include "core/thread/WorkerThread.h"
#include "programs/mventora/Console.h"

void CVtxApp::SetWorker(Worker role, CWorkerThread* thread) {
  std::lock_guard lock(m_lock);
  m_workers[static_cast<int>(role)] = thread;
}

CWorkerThread* CVtxApp::GetWorker(Worker role) const {
  std::lock_guard lock(m_lock);
  return m_workers[static_cast<int>(role)];
}

void CVtxApp::PauseWorkerThreads() {
  std::lock_guard lock(m_lock);
  m_paused = true;
  for (Worker role : {Worker::kReader, Worker::kTarget, Worker::kMap})
    if (CWorkerThread* thread = m_workers[static_cast<int>(role)]) thread->Pause();
}

bool CVtxApp::ResumeWorkerThreads(int32_t) {
  std::lock_guard lock(m_lock);
  // A refused resume leaves m_paused as it was, and clearing the hold later resumes nothing: the
  // caller must ask again.
  if (m_resumeHeld) return false;
  for (Worker role : {Worker::kTarget, Worker::kMap, Worker::kReader})
    if (CWorkerThread* thread = m_workers[static_cast<int>(role)]) thread->Resume();
  m_paused = false;
  return true;
}

bool CVtxApp::HoldWorkerThreads(uint32_t limitMs) {
  PauseWorkerThreads();
  std::vector<CWorkerThread*> workers;
  {
    std::lock_guard lock(m_lock);
    for (CWorkerThread* thread : m_workers)
      if (thread) workers.push_back(thread);
  }
  // Waited for without the lock: a step may ask for a worker meanwhile.
  bool all = true;
  // Each thread gets the whole limit in turn, so three late ones at 3000 ms take about 9 s. A late
  // thread does not end the loop, and ReleaseWorkerThreads is due after false too.
  for (CWorkerThread* thread : workers) {
    if (thread->HoldSteps(limitMs)) continue;
    LogWrite(L"Thread " + thread->GetName() + L" still in its step after " + std::to_wstring(limitMs) + L" ms");
    all = false;
  }
  return all;
}

void CVtxApp::ReleaseWorkerThreads() {
  std::lock_guard lock(m_lock);
  for (CWorkerThread* thread : m_workers)
    if (thread) thread->ReleaseSteps();
}

bool CVtxApp::SetResumeHold(bool hold) {
  std::lock_guard lock(m_lock);
  const bool previous = m_resumeHeld;
  m_resumeHeld = hold;
  return previous;
}

bool CVtxApp::IsPaused() const {
  std::lock_guard lock(m_lock);
  return m_paused;
}

void CVtxApp::RequestExit(ExitAction action, const SProgramAfterExit& program) {
  // The first action asked for wins; a later plain exit does not undo it.
  ExitAction none = ExitAction::kNone;
  // The exchange succeeds only from kNone, so a losing call leaves m_program alone and it stays
  // with the winning action.
  if (action != ExitAction::kNone && m_action.compare_exchange_strong(none, action)) {
    std::lock_guard lock(m_lock);
    m_program = program;
  }
  m_exit = true;
  WakeWaiter();
}

void CVtxApp::NoteExitSignal() {
  m_signalled = true;
  m_exit = true;
  WakeWaiter();
}

// Async-signal-safe: one write to a pipe made before any signal is caught.
void CVtxApp::WakeWaiter() {
  if (m_wakePipe[1] >= 0) (void)!write(m_wakePipe[1], "x", 1);
}

bool CVtxApp::WaitForExit(uint32_t ms) {
  if (m_exit.load()) return true;
  // Without a pipe nothing cuts the wait short: an exit asked for meanwhile is seen after the full
  // ms.
  if (m_wakePipe[0] < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return m_exit.load();
  }
  pollfd wait{m_wakePipe[0], POLLIN, 0};
  (void)poll(&wait, 1, static_cast<int>(ms));
  return m_exit.load();
}

SProgramAfterExit CVtxApp::GetProgramAfterExit() const {
  std::lock_guard lock(m_lock);
  return m_program;
}

namespace {
// Only the atomic flag: nothing a signal handler may not do.
void OnTerminationSignal(int) { GetApp().NoteExitSignal(); }
}  // namespace

void CVtxApp::CatchTerminationSignals() {
  // Made before the handlers are installed and kept on a second call; non-blocking, so a full pipe
  // cannot stall the handler.
  if (m_wakePipe[0] < 0 && pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) m_wakePipe[0] = m_wakePipe[1] = -1;
  std::signal(SIGINT, OnTerminationSignal);
  std::signal(SIGTERM, OnTerminationSignal);
}

void CVtxApp::SetFrontHandler(std::function<void()> handler) {
  std::lock_guard lock(m_lock);
  m_front = std::move(handler);
}

void CVtxApp::BringToFront() {
  std::function<void()> front;
  {
    // The handler is copied out and runs without m_lock, which is not recursive, so it may call
    // this object.
    std::lock_guard lock(m_lock);
    front = m_front;
  }
  Say(L"a second start was handed over to this copy, which goes on");
  if (front) front();
}

CVtxApp& GetApp() {
  static CVtxApp app;
  return app;
}
