#pragma once
// One message queue per thread: posted messages in order, messages sent from
// other threads (answered whenever the receiving thread reads its queue or
// sends itself), the quit request, paint requests and timers.
#include <functional>

#include "platform/ui/message/messages.h"

namespace plat {

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

DWORD GetCurrentThreadId();

// Any thread to any window; false when the window or its thread's queue is gone.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Blocks until the window's thread has handled the message; meanwhile messages
// sent to the calling thread are answered. HWND_BROADCAST reaches every top-level window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Filters: hwnd null = any window of the thread; min = max = 0 = any message.
// Returns 0 on WM_QUIT, else non-zero.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT removeFlags);
// Waits until the thread's queue has something new.
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Removes every queued message of that number for that window, then posts it.
BOOL PostMessageUnique(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// id 0 with a window is invalid; timers of a window go with it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
// A timer whose beat may give way by up to toleranceMs either side: it fires
// early when its thread is awake for something else anyway, and otherwise at
// most that late, so a beat falls together with the thread's other wake-ups.
UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, UINT toleranceMs);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Called by modal loops when the thread's queue has run dry (test scripts, idle work);
// the hook returns true when it did something, so the loop looks again before sleeping.
void SetIdleHook(std::function<bool()> hook);
bool RunIdleHook();

// Removes everything queued for a window (used when it is destroyed).
void DiscardWindowMessages(HWND hwnd);
// Paint requests come from the window tree.
void NotifyPaintPending(HWND hwnd);
void WakeThread(DWORD threadId);

}  // namespace plat
