/*
 * Keeps one worker thread ticking until it is told to stop. A tick polls the power status, checks
 * the battery when that is due, lets the queue do its timed work and then says which notices came
 * or went since the tick before. The owner and the thread share the stop flag under the lock,
 * while the list of shown notices belongs to the thread.
 */
#include "programs/mventora/PeriodicTimer.h"

#include <algorithm>
#include <chrono>

#include "app/ui/shell/PowerStatus.h"
#include "core/thread/TickCount.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "platform/os/thread/sync.h"
#include "programs/mventora/Console.h"

namespace {
constexpr auto kPeriod = std::chrono::milliseconds(100);
constexpr uint32_t kBatteryCheckMs = 10000;
}  // namespace

void CPeriodicTimer::Start() {
  m_stop = false;
  // Set back by a full period, so the first tick already checks the battery.
  m_lastBatteryCheck = plat::GetTickCount() - kBatteryCheckMs;
  m_thread = std::thread([this] { Run(); });
}

void CPeriodicTimer::Stop() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void CPeriodicTimer::Run() {
  std::unique_lock<std::mutex> lock(m_lock);
  while (!m_wake.wait_for(lock, kPeriod, [this] { return m_stop; })) {
    // Released for the tick, so Stop can set its flag without waiting for the tick's work.
    lock.unlock();
    Tick();
    lock.lock();
  }
}

void CPeriodicTimer::Tick() {
  PollPowerStatus();
  if (TicksSince(m_lastBatteryCheck) >= kBatteryCheckMs) {
    m_lastBatteryCheck = plat::GetTickCount();
    CheckBattery();
  }
  m_queue.OnTimer();
  ReportNotices();
}

void CPeriodicTimer::ReportNotices() {
  std::vector<SShown> now;
  m_queue.Lock();
  for (const CNotifyMsg* message : m_queue.GetMessagesLocked())
    now.push_back(SShown{message->kind, message->postTick, message->title + L" " + message->body});
  m_queue.Unlock();
  for (const SShown& shown : now)
    if (std::find(m_shown.begin(), m_shown.end(), shown) == m_shown.end()) Say(L"notice: " + shown.title);
  for (const SShown& shown : m_shown)
    if (std::find(now.begin(), now.end(), shown) == now.end()) Say(L"notice over: " + shown.title);
  m_shown = std::move(now);
}
