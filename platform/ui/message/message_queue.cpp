/*
 * Gives a thread its own message queue, with the calls that fill it, read it and sleep on it. A
 * message sent across threads is run by the target thread when it next looks for input, while the
 * sender blocks until Complete stores the answer. A read tries sent messages, then posted ones,
 * quit, paint and timers, and sleeps only if the generation counter has not moved since before
 * that look. One mutex guards the map from thread ids to queues, and each queue has its own for
 * its messages, timers and flags.
 */
#include "platform/ui/message/message_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/os/thread/sync.h"
#include "platform/ui/window/window.h"
#include "platform/ui/window/window_table.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

struct Queue;

// Shared by the sender and the target. Once it is queued, result and done are guarded by the mutex
// of the sender's queue, not the target's, because the sender sleeps on its own condition variable
// and must also wake for messages sent to it.
struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<Queue> sender;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  Clock::time_point due;
  Clock::duration tolerance{};
  // The earliest it may be taken, and the latest its thread sleeps to.
  Clock::time_point Earliest() const { return due - tolerance; }
  Clock::time_point Latest() const { return due + tolerance; }
};

struct Queue {
  std::mutex mutex;
  std::condition_variable cond;
  uint64_t generation = 0;  // bumped by everything that may wake a reader
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  bool paintPending = false;
  std::function<bool()> idleHook;

  // Called with the queue's mutex held; otherwise a reader could test the old generation and fall
  // asleep just after the notification.
  void Wake() {
    ++generation;
    cond.notify_all();
  }
};

std::mutex g_registryMutex;
// Never deleted, so a thread queue destroyed late in the program's exit can still remove its
// entry.
std::map<DWORD, std::shared_ptr<Queue>>& Registry() {
  static auto* registry = new std::map<DWORD, std::shared_ptr<Queue>>;
  return *registry;
}

// Starts at 1 because SendMessage takes thread 0 to mean that there is no such window.
std::atomic<DWORD> g_nextThreadId{1};
std::atomic<UINT_PTR> g_nextTimerId{0x10000};

void Complete(SentMessage& s, LRESULT result) {
  std::lock_guard lock(s.sender->mutex);
  s.result = result;
  s.done = true;
  s.sender->Wake();
}

// Owns the calling thread's queue; a thread that ends answers what was sent to it.
struct ThreadQueue {
  DWORD id = g_nextThreadId++;
  std::shared_ptr<Queue> queue = std::make_shared<Queue>();
  ThreadQueue() {
    std::lock_guard lock(g_registryMutex);
    Registry()[id] = queue;
  }
  ~ThreadQueue() {
    {
      // Unregistering comes first, so that later lookups fail instead of finding a queue nobody
      // reads.
      std::lock_guard lock(g_registryMutex);
      Registry().erase(id);
    }
    std::deque<std::shared_ptr<SentMessage>> orphans;
    {
      std::lock_guard lock(queue->mutex);
      orphans.swap(queue->sent);
    }
    // Answered after this queue's mutex is released, since Complete locks the sender's. Without an
    // answer the senders would wait forever.
    for (auto& s : orphans) Complete(*s, 0);
  }
};

// The first call on a thread creates and registers its queue; until then other threads cannot post
// to it.
ThreadQueue& Current() {
  thread_local ThreadQueue t;
  return t;
}

// The shared pointer keeps the queue alive for the caller even if its thread ends meanwhile.
std::shared_ptr<Queue> QueueOf(DWORD thread) {
  std::lock_guard lock(g_registryMutex);
  auto it = Registry().find(thread);
  return it == Registry().end() ? nullptr : it->second;
}

bool InRange(UINT msg, UINT min, UINT max) { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

void ProcessSent(Queue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard lock(q.mutex);
      if (q.sent.empty()) return;
      s = std::move(q.sent.front());
      q.sent.pop_front();
    }
    // Runs with no lock held, because the window procedure may post, send or read messages and so
    // come back to this queue. A window that is gone gives 0, which still releases the sender.
    const LRESULT r = IsWindow(s->hwnd) ? CallWindowProc(GetWindowProc(s->hwnd), s->hwnd, s->msg, s->wParam, s->lParam) : 0;
    Complete(*s, r);
  }
}

bool TakePaint(Queue& q, DWORD thread, MSG* msg, HWND filter, UINT min, UINT max) {
  {
    std::lock_guard lock(q.mutex);
    if (!q.paintPending || !InRange(WM_PAINT, min, max)) return false;
  }
  HWND w;
  {
    auto lock = detail::LockTable();
    w = detail::WindowTable::Get().FirstInvalid(thread, filter);
  }
  if (w) {
    *msg = MSG{w, WM_PAINT, 0, 0, GetTickCount(), {}};
    return true;
  }
  // Only an unfiltered search that finds nothing shows that no window of the thread needs
  // painting; a filtered one says nothing about the others.
  if (filter == nullptr) {
    std::lock_guard lock(q.mutex);
    q.paintPending = false;
  }
  return false;
}

bool TakeTimer(Queue& q, MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  if (!InRange(WM_TIMER, min, max)) return false;
  std::lock_guard lock(q.mutex);
  const auto now = Clock::now();
  Timer* best = nullptr;
  for (Timer& t : q.timers) {
    if (t.Earliest() <= now && (filter == nullptr || t.hwnd == filter) && (best == nullptr || t.due < best->due)) best = &t;
  }
  if (best == nullptr) return false;
  *msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), GetTickCount(), {}};
  // Counted from now and not from the old due time, so missed periods do not pile up: a 100 ms
  // timer due at 100 but taken at 350 gives one message and is next due at 450.
  if (remove) best->due = now + std::chrono::milliseconds(best->elapse);
  return true;
}

bool TryTake(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  ThreadQueue& self = Current();
  Queue& q = *self.queue;
  ProcessSent(q);
  {
    std::lock_guard lock(q.mutex);
    auto it = std::find_if(q.posted.begin(), q.posted.end(), [&](const MSG& m) {
      return (filter == nullptr || m.hwnd == filter) && InRange(m.message, min, max);
    });
    if (it != q.posted.end()) {
      *msg = *it;
      if (remove) q.posted.erase(it);
      return true;
    }
    // Reached when no posted message matches, so an unfiltered loop reads everything posted before
    // it sees the quit. The filters do not hold the quit back.
    if (q.quit) {
      *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {}};
      if (remove) q.quit = false;
      return true;
    }
  }
  if (TakePaint(q, self.id, msg, filter, min, max)) return true;
  return TakeTimer(q, msg, filter, min, max, remove);
}

// Sleeps until something arrives or the next timer is due.
void WaitForInput(Queue& q, uint64_t seen) {
  std::unique_lock lock(q.mutex);
  auto pred = [&] { return q.generation != seen || !q.sent.empty(); };
  if (q.timers.empty()) {
    q.cond.wait(lock, pred);
    return;
  }
  // Sleeping to the smallest Latest lets timers share a wake-up: with one due at 1000 without
  // tolerance and one at 980 with 100, the thread wakes at 1000 and can take both.
  auto next = std::min_element(q.timers.begin(), q.timers.end(),
                               [](const Timer& a, const Timer& b) { return a.Latest() < b.Latest(); })->Latest();
  q.cond.wait_until(lock, next, pred);
}

uint64_t Generation(Queue& q) {
  std::lock_guard lock(q.mutex);
  return q.generation;
}

}  // namespace

DWORD GetCurrentThreadId() { return Current().id; }

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = QueueOf(threadId);
  if (!q) return FALSE;
  std::lock_guard lock(q->mutex);
  q->posted.push_back(MSG{nullptr, msg, wParam, lParam, GetTickCount(), {}});
  q->Wake();
  return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : GetTopLevelWindows()) PostMessage(top, msg, wParam, lParam);
    return TRUE;
  }
  if (hwnd == nullptr) return PostThreadMessage(GetCurrentThreadId(), msg, wParam, lParam);
  auto q = QueueOf(GetWindowThreadId(hwnd));
  if (!q) return FALSE;
  std::lock_guard lock(q->mutex);
  q->posted.push_back(MSG{hwnd, msg, wParam, lParam, GetTickCount(), {}});
  q->Wake();
  return TRUE;
}

// The newest parameters win and the message moves to the back: posting A(1), B, A(2) leaves B,
// A(2). The lock ends with the if block because PostMessage takes the same mutex.
BOOL PostMessageUnique(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (auto q = QueueOf(GetWindowThreadId(hwnd))) {
    std::lock_guard lock(q->mutex);
    std::erase_if(q->posted, [&](const MSG& m) { return m.hwnd == hwnd && m.message == msg; });
  }
  return PostMessage(hwnd, msg, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : GetTopLevelWindows()) SendMessage(top, msg, wParam, lParam);
    return 0;
  }
  const DWORD thread = GetWindowThreadId(hwnd);
  if (thread == 0) return 0;
  ThreadQueue& self = Current();
  // On the same thread this is a plain call that overtakes whatever is queued.
  if (thread == self.id) return CallWindowProc(GetWindowProc(hwnd), hwnd, msg, wParam, lParam);
  auto target = QueueOf(thread);
  if (!target) return 0;
  auto s = std::make_shared<SentMessage>(SentMessage{hwnd, msg, wParam, lParam, 0, false, self.queue});
  {
    std::lock_guard lock(target->mutex);
    target->sent.push_back(s);
    target->Wake();
  }
  Queue& q = *self.queue;
  for (;;) {
    // Serving incoming sent messages while waiting lets two threads send to each other without
    // deadlock. Posted messages stay queued meanwhile.
    ProcessSent(q);
    std::unique_lock lock(q.mutex);
    q.cond.wait(lock, [&] { return s->done || !q.sent.empty(); });
    if (s->done) return s->result;
  }
}

void PostQuitMessage(int exitCode) {
  Queue& q = *Current().queue;
  std::lock_guard lock(q.mutex);
  // A flag and not a queued message, so repeated calls before it is read give one WM_QUIT with the
  // last code.
  q.quit = true;
  q.quitCode = exitCode;
  q.Wake();
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags) {
  return TryTake(msg, hwnd, min, max, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max) {
  Queue& q = *Current().queue;
  for (;;) {
    const uint64_t seen = Generation(q);
    if (TryTake(msg, hwnd, min, max, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    WaitForInput(q, seen);
  }
}

BOOL WaitMessage() {
  Queue& q = *Current().queue;
  MSG msg;
  const uint64_t seen = Generation(q);
  // The look removes nothing, so a waiting message is left for the next read, though sent messages
  // are run by it. After one sleep the call returns even if nothing can be read.
  if (!TryTake(&msg, nullptr, 0, 0, false)) WaitForInput(q, seen);
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  // Tested before the window check, because a timer without a window has a null hwnd and can be
  // delivered only through its callback.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  // The window may have been destroyed after the message was taken.
  if (msg->hwnd == nullptr || !IsWindow(msg->hwnd)) return 0;
  const LRESULT r = CallWindowProc(GetWindowProc(msg->hwnd), msg->hwnd, msg->message, msg->wParam, msg->lParam);
  // A paint handler that drew nothing must not make the queue spin on the same request.
  if (msg->message == WM_PAINT) ValidateRect(msg->hwnd, nullptr);
  return r;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return SetCoalescableTimer(hwnd, id, elapseMs, proc, 0);
}

UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, UINT toleranceMs) {
  if (hwnd && (!IsWindow(hwnd) || id == 0)) return 0;
  auto q = hwnd ? QueueOf(GetWindowThreadId(hwnd)) : Current().queue;
  if (!q) return 0;
  // Without a window the caller's id is ignored and a fresh one returned, which KillTimer needs
  // later. With a window the result is just 1.
  if (hwnd == nullptr) id = g_nextTimerId++;
  const auto due = Clock::now() + std::chrono::milliseconds(elapseMs);
  const Timer timer{hwnd, id, elapseMs, proc, due, std::chrono::milliseconds(toleranceMs)};
  std::lock_guard lock(q->mutex);
  auto it = std::find_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // Setting a timer again under the same window and id replaces it and restarts its period.
  if (it != q->timers.end()) *it = timer;
  else q->timers.push_back(timer);
  q->Wake();
  return hwnd ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto q = hwnd ? QueueOf(GetWindowThreadId(hwnd)) : Current().queue;
  if (!q) return FALSE;
  std::lock_guard lock(q->mutex);
  // Timer messages are made when read and not stored, so after this none is left over in the
  // queue.
  return std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void SetIdleHook(std::function<bool()> hook) { Current().queue->idleHook = std::move(hook); }

bool RunIdleHook() {
  // Copied so that the hook can replace itself through SetIdleHook while it runs. No lock is
  // needed, since both functions reach only the calling thread's queue.
  std::function<bool()> hook = Current().queue->idleHook;
  return hook && hook();
}

// Works on the calling thread's queue, so it has to run on the window's own thread. Sent messages
// are left in place; ProcessSent answers them with 0 once the window is gone.
void DiscardWindowMessages(HWND hwnd) {
  Queue& q = *Current().queue;
  std::lock_guard lock(q.mutex);
  std::erase_if(q.posted, [&](const MSG& m) { return m.hwnd == hwnd; });
  std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void NotifyPaintPending(HWND hwnd) {
  auto q = QueueOf(GetWindowThreadId(hwnd));
  if (!q) return;
  std::lock_guard lock(q->mutex);
  q->paintPending = true;
  q->Wake();
}

// Leaves no message behind: GetMessage looks again and goes back to sleep, while WaitMessage
// returns to its caller.
void WakeThread(DWORD threadId) {
  if (auto q = QueueOf(threadId)) {
    std::lock_guard lock(q->mutex);
    q->Wake();
  }
}

}  // namespace plat
