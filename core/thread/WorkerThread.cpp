/*
 * Runs a worker's Init, then Step over and over, then Exit on its own thread, while other threads
 * stop, hold, wake or reprioritise it. Start launches ThreadProc, whose RunLoop repeats until
 * m_run falls. Sleeps and holds wait on one condition variable under m_sleepLock. Stop waits a
 * limited time and then gives the thread up; from then on the Abandon block tells the thread
 * whether the object still exists.
 */
#include "core/thread/WorkerThread.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/thread/CrashRecord.h"
#include "core/thread/CrashReport.h"
#include "core/thread/LogFile.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/crash_guard.h"
#include "platform/os/thread/thread.h"
#include "platform/os/text/text.h"

namespace {

constexpr int kNormalPriority = plat::kThreadPriorityNormal;

void ReportHungThread(const std::wstring& name, const wchar_t* consequence) {
  std::wstring text = L"Thread " + name + L" did not stop within 5000 ms; " + consequence;
  LogWrite(text);
  fprintf(stderr, "%s\n", plat::WideToUtf8(text).c_str());
}

}  // namespace

CWorkerThread::CWorkerThread(const wchar_t* name, uint32_t parameter, int priority)
    : m_name(name ? name : L""),
      m_parameter(parameter),
      m_priority(priority),
      m_stepStartTick(plat::GetTickCount()),
      m_stepEndTick(m_stepStartTick.load()) {}

// The derived part is already destroyed here, so a class whose Step uses its own members must call
// Stop in its own destructor, as CJobThread does.
CWorkerThread::~CWorkerThread() {
  // A thread given up by an earlier Stop has had its wait.
  if (!m_abandoned.load()) Stop();
  if (m_thread && !m_thread->HasEnded()) {
    // Linux offers no safe way to end one thread, and ending the process
    // would take a host program down with a driver library: the thread is
    // told the object is gone and stays detached (Stop logged it).
    std::lock_guard lock(m_abandon->lock);
    m_abandon->gone = true;
  }
}

// Clearing run also raises the stop signal, which ends a sleeping step at once; setting it takes
// the signal back.
void CWorkerThread::SetRun(bool run) {
  m_run.store(run);
  SignalStop(!run);
}

void CWorkerThread::SignalStop(bool on) {
  {
    std::lock_guard<std::mutex> lock(m_sleepLock);
    m_stopSignalled = on;
  }
  if (on) m_sleepCondition.notify_all();
}

void CWorkerThread::Wake() {
  {
    std::lock_guard<std::mutex> lock(m_sleepLock);
    // Stays set until a SleepWhileRunning uses it up, so a wake sent just before the sleep is not
    // lost.
    m_woken = true;
  }
  m_sleepCondition.notify_all();
}

bool CWorkerThread::Init(uint32_t) { return true; }
void CWorkerThread::Step() { SetRun(false); }
bool CWorkerThread::CanBoost() { return true; }
bool CWorkerThread::AfterStep(int) { return true; }
int CWorkerThread::Exit() { return 0; }
void CWorkerThread::Pause() { m_paused.store(true); }
void CWorkerThread::Resume() { m_paused.store(false); }

// True means parked, stopping, out of the loop or without a thread. False means the limit passed,
// or the worker itself called and would wait for its own step. After a time-out the request stands
// until ReleaseSteps.
bool CWorkerThread::HoldSteps(uint32_t limitMs) {
  if (std::this_thread::get_id() == m_threadId.load()) return false;
  std::unique_lock<std::mutex> lock(m_sleepLock);
  m_holdAsked = true;
  // A step asleep ends its sleep now rather than at its time-out.
  m_woken = true;
  m_sleepCondition.notify_all();
  if (!m_thread) return true;
  return m_sleepCondition.wait_for(lock, std::chrono::milliseconds(limitMs),
                                   [this] { return m_parked || m_stopSignalled || m_loopLeft; });
}

void CWorkerThread::ReleaseSteps() {
  {
    std::lock_guard<std::mutex> lock(m_sleepLock);
    m_holdAsked = false;
  }
  m_sleepCondition.notify_all();
}

int CWorkerThread::Suspend() { return HoldSteps(kStopLimitMs) ? 0 : -1; }

// False tells RunLoop to skip the step, because a stop ended the hold. Setting m_parked is what
// lets HoldSteps return.
bool CWorkerThread::WaitWhileHeld() {
  std::unique_lock<std::mutex> lock(m_sleepLock);
  if (!m_holdAsked) return true;
  m_parked = true;
  m_sleepCondition.notify_all();
  m_sleepCondition.wait(lock, [this] { return !m_holdAsked || m_stopSignalled; });
  m_parked = false;
  return !m_stopSignalled;
}

void CWorkerThread::LeaveLoop() {
  {
    // Frees a HoldSteps that would otherwise wait for a loop that no longer parks.
    std::lock_guard<std::mutex> lock(m_sleepLock);
    m_loopLeft = true;
  }
  m_sleepCondition.notify_all();
}

int CWorkerThread::Start() {
  // On a worker that has a thread, Start only lifts a hold and returns 0. An ended thread stays in
  // m_thread, so the loop is not run a second time.
  if (m_thread) {
    ReleaseSteps();
    return 0;
  }
  m_thread = std::make_unique<plat::Thread>();
  // The thread gets its own copy of the pointer and so need not go through this object to reach
  // the block.
  if (!m_thread->Start(m_name, m_priority, [this, abandon = m_abandon] { ThreadProc(*abandon); })) {
    m_thread.reset();
    return -1;
  }
  return 1;
}

void CWorkerThread::ThreadProc(Abandon& abandon) {
  m_threadId.store(std::this_thread::get_id());
  m_finished.store(false);
  try {
    RunLoop(abandon);
  } catch (...) {
    const plat::ExceptionRecord record = plat::CppExceptionRecord();
    CrashFilter(record.code, &record);
    // Held through the report: the destructor needs this lock to set gone, so m_name stays
    // readable meanwhile.
    std::lock_guard lock(abandon.lock);
    if (!abandon.gone) LeaveLoop();
    WriteCrashReport(abandon.gone ? L"(abandoned)" : m_name.c_str(), true);
  }
}

void CWorkerThread::RunLoop(Abandon& abandon) {
  const bool initialised = Init(m_parameter);
  // Released around the hold, Step and Exit, which can last long while the destructor needs it.
  // After Step and Exit, gone is asked again before members are touched.
  std::unique_lock lock(abandon.lock);
  if (abandon.gone) return;
  if (!initialised) {
    LeaveLoop();
    m_finished.store(true);
    return;
  }
  SetRun(true);
  // A stop asked for during Init must not be undone by the line above.
  if (m_stopRequested.load()) SetRun(false);
  while (m_run.load()) {
    lock.unlock();
    const bool run = WaitWhileHeld();
    m_stepStartTick.store(plat::GetTickCount());
    if (run) Step();
    lock.lock();
    if (abandon.gone) return;
    // Watchdog measures from this tick, so the time since the last finished step counts.
    m_stepEndTick.store(plat::GetTickCount());
    if (AfterStep(0)) RestorePriority();
  }
  LeaveLoop();
  lock.unlock();
  const int code = Exit();
  lock.lock();
  if (abandon.gone) return;
  m_exitCode.store(code);
  m_finished.store(true);
}

void CWorkerThread::Stop() {
  if (!m_thread) return;
  // Set before the signal, so a RunLoop just leaving Init still finds the request after its own
  // SetRun(true) has cleared the signal.
  m_stopRequested.store(true);
  if (m_run.load()) SetRun(false);
  SignalStop(true);
  if (m_thread->WaitEnded(kStopLimitMs)) return;
  // The exchange lets only one caller log and detach the thread.
  if (!m_abandoned.exchange(true)) {
    ReportHungThread(m_name, L"left running");
    m_thread->Detach();
  }
}

void CWorkerThread::SetPriority(int priority) {
  if (m_thread && !m_finished.load()) m_thread->SetPriority(priority);
}

int CWorkerThread::GetPriority() const {
  if (!m_thread || m_finished.load() || m_thread->HasEnded()) return kNormalPriority;
  return m_thread->GetPriority();
}

void CWorkerThread::BoostPriority() {
  std::lock_guard lock(m_priorityMutex);
  // A larger number is less urgent, so only a worker below normal is raised.
  if (m_boosted.load() || m_priority <= kNormalPriority) return;
  SetPriority(kNormalPriority);
  m_boosted.store(true);
}

void CWorkerThread::RestorePriority() {
  std::lock_guard lock(m_priorityMutex);
  if (!m_boosted.load()) return;
  m_boosted.store(false);
  SetPriority(m_priority);
}

// Works in two stages. With a limit of 1000, more than 1000 ms since the last step boosts the
// worker if CanBoost agrees; more than 2000 ms sets normal priority again if the thread still
// reads as less urgent. Doubling in 64 bits cannot overflow.
void CWorkerThread::Watchdog(uint32_t limitMs) {
  if (m_priority <= kNormalPriority || IsFinished()) return;
  const uint32_t elapsed = TicksSince(m_stepEndTick.load());
  if (!m_boosted.load()) {
    if (elapsed > limitMs && CanBoost()) BoostPriority();
  } else if (uint64_t{elapsed} > 2 * uint64_t{limitMs} && GetPriority() > kNormalPriority) {
    SetPriority(kNormalPriority);
  }
}

// True when a stop or a wake cut the sleep short, false after the full time. A wake is used up
// here, while a stop signal stays and ends later sleeps at once too.
bool SleepWhileRunning(CWorkerThread* thread, uint32_t milliseconds) {
  if (milliseconds == 0 || !thread) {
    plat::Sleep(milliseconds);
    return false;
  }
  std::unique_lock<std::mutex> lock(thread->m_sleepLock);
  const bool ended = thread->m_sleepCondition.wait_for(lock, std::chrono::milliseconds(milliseconds), [thread] {
    return thread->m_stopSignalled || thread->m_woken;
  });
  thread->m_woken = false;
  return ended;
}

void KeepAbandonedWorker(CWorkerThread* worker) {
  // Reachable from here for ever, so no leak check reports it.
  static std::mutex lock;
  // Allocated and not deleted, so the list also outlasts the destruction of static objects at
  // exit.
  static auto* kept = new std::vector<CWorkerThread*>;
  std::lock_guard guard(lock);
  kept->push_back(worker);
}
