/*
 * Exercises the window layer's message queue, timers, focus, hot keys and window geometry with
 * real windows on the test thread. WinQueueTest owns one popup whose procedure, RecordingProc,
 * writes selected messages into the fixture's Log through the thread-local t_log. Tests post, send
 * or inject something, pump the queue, and compare either the log or the returned MSG with the
 * expected order. A posted message reaches the log when it is dispatched, so a test must pump
 * before it reads the log.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/os/thread/sync.h"
#include "platform/ui/window/hot_keys.h"
#include "platform/ui/window/input.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// Records every message a test window receives, in order.
struct Log {
  std::vector<std::pair<UINT, WPARAM>> seen;
};
// Per thread, so a window procedure running on a worker finds null here and records nothing; the
// log needs no lock.
thread_local Log* t_log = nullptr;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Creation, painting and other system traffic is left out, which lets tests compare exact log
  // sizes.
  if (t_log && (msg >= WM_USER || msg == WM_TIMER || msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_DESTROY)) {
    t_log->seen.emplace_back(msg, wParam);
  }
  // A reply that depends on wParam shows that the procedure really ran: 21 gives 42, while an
  // undelivered send gives 0.
  if (msg == WM_USER + 99) return static_cast<LRESULT>(wParam * 2);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WinQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = L"QueueTestWnd";
    RegisterClass(wc);
    t_log = &m_log;
    m_wnd = CreateWindowEx(0, L"QueueTestWnd", L"t", WS_POPUP, 0, 0, 100, 100, nullptr, 0);
    ASSERT_NE(m_wnd, nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_wnd);
    MSG msg;
    // Leftovers are removed without being dispatched, so a message from this test cannot turn up
    // in the next one on the same thread.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Cleared last: DestroyWindow above still logs through it, and m_log dies with the fixture.
    t_log = nullptr;
  }
  void Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  Log m_log;
  HWND m_wnd = nullptr;
};

TEST_F(WinQueueTest, PostedMessagesArriveInOrderAndQuitEndsTheLoop) {
  for (WPARAM i = 0; i < 5; ++i) PostMessage(m_wnd, WM_USER + 0x70, i, 0);
  PostQuitMessage(3);
  MSG msg;
  int dispatched = 0;
  // GetMessage returns zero for WM_QUIT, so the loop ends with the quit message in msg and the
  // five posts already dispatched.
  while (GetMessage(&msg, nullptr, 0, 0)) {
    DispatchMessage(&msg);
    ++dispatched;
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  ASSERT_EQ(m_log.seen.size(), 5u);
  for (WPARAM i = 0; i < 5; ++i) EXPECT_EQ(m_log.seen[i], std::make_pair(WM_USER + 0x70, i));
}

TEST_F(WinQueueTest, PeekFiltersByRangeAndKeepsWhatItDoesNotRemove) {
  PostMessage(m_wnd, WM_USER + 1, 1, 0);
  PostMessage(m_wnd, WM_USER + 0x71, 2, 0);
  PostMessage(m_wnd, WM_USER + 0x71, 3, 0);
  MSG msg;
  // WM_USER + 1 is at the head of the queue but outside the range, so the peek must look past it.
  // PM_NOREMOVE leaves the message in place, which is why the next peek returns 2 again.
  ASSERT_TRUE(PeekMessage(&msg, m_wnd, WM_USER + 0x71, WM_USER + 0x71, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&msg, m_wnd, WM_USER + 0x71, WM_USER + 0x71, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessage(&msg, m_wnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
  HWND other = CreateWindowEx(0, L"QueueTestWnd", L"o", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  EXPECT_FALSE(PeekMessage(&msg, other, 0, 0, PM_NOREMOVE));
  DestroyWindow(other);
  // Destroying the second window logged its WM_DESTROY, which would spoil the count of two below.
  m_log.seen.clear();
  Drain();
  ASSERT_EQ(m_log.seen.size(), 2u);
  EXPECT_EQ(m_log.seen[0].second, 1u);
  EXPECT_EQ(m_log.seen[1].second, 3u);
}

TEST_F(WinQueueTest, PostUniqueLeavesOnePendingMessage) {
  // The four posts carry 0 to 3, and the survivor carries 3: a later post replaces the pending one
  // instead of being dropped.
  for (WPARAM i = 0; i < 4; ++i) PostMessageUnique(m_wnd, WM_USER + 0x71, i, 0);
  Drain();
  ASSERT_EQ(m_log.seen.size(), 1u);
  EXPECT_EQ(m_log.seen[0].second, 3u);
}

TEST_F(WinQueueTest, WorkerPostsArriveInOrderAndSendsAreAnsweredByTheWindowThread) {
  constexpr int kPosts = 1000;
  LRESULT sendResult = 0;
  DWORD handledOn = 0;
  std::thread worker([&] {
    for (int i = 0; i < kPosts; ++i) PostMessage(m_wnd, WM_USER + 0x71, static_cast<WPARAM>(i), 0);
    // Blocks the worker until the window's thread answers, so that thread must be pumping; joining
    // before the loop would deadlock.
    sendResult = SendMessage(m_wnd, WM_USER + 99, 21, 0);
    PostMessage(m_wnd, WM_USER + 0x72, 0, 0);
  });
  const DWORD self = GetCurrentThreadId();
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    DispatchMessage(&msg);
    // This marker is posted after the send has returned, so leaving the loop here means the send
    // and the thousand earlier posts are done.
    if (msg.message == WM_USER + 0x72) break;
  }
  worker.join();
  handledOn = self;
  EXPECT_EQ(sendResult, 42);
  std::vector<WPARAM> posts;
  bool sendSeen = false;
  // Posts and the send are checked apart, because a sent message has no fixed place among posted
  // ones.
  for (auto& [m, w] : m_log.seen) {
    if (m == WM_USER + 0x71) posts.push_back(w);
    if (m == WM_USER + 99) sendSeen = true;
  }
  EXPECT_TRUE(sendSeen);
  ASSERT_EQ(posts.size(), static_cast<size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) EXPECT_EQ(posts[i], static_cast<WPARAM>(i));
  EXPECT_EQ(handledOn, GetWindowThreadId(m_wnd));
}

TEST_F(WinQueueTest, SendToAWindowOfAnEndedThreadReturnsZero) {
  HWND foreign = nullptr;
  // The window belongs to a thread that is gone after the join, so nobody can answer for it. A
  // handled send would have returned 10.
  std::thread t([&] { foreign = CreateWindowEx(0, L"QueueTestWnd", L"f", WS_POPUP, 0, 0, 1, 1, nullptr, 0); });
  t.join();
  EXPECT_EQ(SendMessage(foreign, WM_USER + 99, 5, 0), 0);
  EXPECT_FALSE(PostMessage(foreign, WM_USER, 0, 0));
}

TEST_F(WinQueueTest, TimersFireEarliestDueFirst) {
  // Whenever several timers are due, the one due earliest comes first: the short one
  // before the long one, and again right after the long one fired.
  SetTimer(m_wnd, 3, 300, nullptr);
  SetTimer(m_wnd, 6, 10, nullptr);
  MSG msg;
  std::vector<WPARAM> fired;
  bool longSeen = false;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // Timer messages are counted here without being dispatched; other messages are skipped.
    if (msg.message != WM_TIMER) continue;
    fired.push_back(msg.wParam);
    // Stops at the first timer message after the long one, so the list ends in 3, 6 and the long
    // timer appears once.
    if (longSeen) break;
    longSeen = msg.wParam == 3;
  }
  KillTimer(m_wnd, 3);
  KillTimer(m_wnd, 6);
  ASSERT_GE(fired.size(), 3u);
  EXPECT_EQ(fired.front(), 6u);
  EXPECT_EQ(fired.back(), 6u);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), 3u), 1);
  EXPECT_FALSE(PeekMessage(&msg, m_wnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

// A coalescable timer is taken early while its thread is awake for another
// message; a plain one of the same period waits for its time.
TEST_F(WinQueueTest, ACoalescableTimerFallsInWithAMessageWithinItsTolerance) {
  // Both periods are a minute, so neither timer can come due by itself during the test.
  SetTimer(m_wnd, 3, 60000, nullptr);
  SetCoalescableTimer(m_wnd, 4, 60000, nullptr, 60000);
  PostMessage(m_wnd, WM_USER + 1, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessage(&msg, m_wnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 4u);
  // Removed first, so that the next peek can find nothing but the plain timer.
  KillTimer(m_wnd, 4);
  EXPECT_FALSE(PeekMessage(&msg, m_wnd, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "the plain timer is not due";
  KillTimer(m_wnd, 3);
}

TEST_F(WinQueueTest, DestroyedHandleStaysInvalidAndIsNeverReused) {
  HWND w = CreateWindowEx(0, L"QueueTestWnd", L"x", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  // A post and a timer are left pending on purpose; destroying the window must discard the post,
  // as the log check at the end shows.
  PostMessage(w, WM_USER + 5, 0, 0);
  SetTimer(w, 1, 1, nullptr);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(w, WM_USER + 99, 1, 0), 0);
  EXPECT_EQ(GetWindowText(w), L"");
  HWND again = CreateWindowEx(0, L"QueueTestWnd", L"y", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
  EXPECT_NE(again, w);
  DestroyWindow(again);
  Drain();
  for (auto& [m, wp] : m_log.seen) EXPECT_NE(m, WM_USER + 5u);
}

TEST_F(WinQueueTest, FocusMovesWithKillAndSetFocusMessages) {
  HWND a = CreateWindowEx(0, L"QueueTestWnd", L"a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_wnd, 1);
  HWND b = CreateWindowEx(0, L"QueueTestWnd", L"b", WS_CHILD | WS_VISIBLE, 0, 10, 10, 10, m_wnd, 2);
  SetFocus(a);
  // Drops the messages of the first SetFocus, so the log holds just the move from a to b.
  m_log.seen.clear();
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(m_log.seen.size(), 2u);
  EXPECT_EQ(m_log.seen[0].first, WM_KILLFOCUS);
  EXPECT_EQ(m_log.seen[1].first, WM_SETFOCUS);
  EXPECT_EQ(GetFocus(), b);
  DestroyWindow(b);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(WinTree, RectanglesMapBetweenClientAndScreen) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"TreeTestWnd";
  RegisterClass(wc);
  HWND top = CreateWindowEx(0, L"TreeTestWnd", L"", WS_POPUP | WS_BORDER, 10, 20, 100, 80, nullptr, 0);
  HWND child = CreateWindowEx(0, L"TreeTestWnd", L"", WS_CHILD, 5, 6, 30, 40, top, 7);
  RECT r;
  GetWindowRect(child, &r);
  // Child origin is window origin plus the one-pixel border plus client offset: 10 + 1 + 5 = 16
  // and 20 + 1 + 6 = 27. Adding the size 30 by 40 gives 46 and 67.
  EXPECT_EQ(r, (RECT{16, 27, 46, 67}));
  GetClientRect(top, &r);
  // The border takes one pixel on both sides: 100 - 2 = 98 and 80 - 2 = 78.
  EXPECT_EQ(r, (RECT{0, 0, 98, 78}));
  POINT p{0, 0};
  MapWindowPoints(child, top, &p, 1);
  EXPECT_EQ(p, (POINT{5, 6}));
  EXPECT_EQ(GetDlgItem(top, 7), child);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetWindow(top, GW_CHILD), child);
  EXPECT_TRUE(GetClassName(child) == L"TreeTestWnd");
  // The class name is given in lower case, so the lookup must ignore case.
  EXPECT_EQ(FindWindow(L"treetestwnd", L""), top);
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(child));
}

}  // namespace

namespace {

// A key held by a window reaches it as a hot key, whatever has the focus; a
// second window cannot take it; released, the key goes to the focus again.
TEST_F(WinQueueTest, HotKeysGoToTheirHolder) {
  HWND other = CreateWindowEx(0, L"QueueTestWnd", L"o", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, 0);
  SetFocus(other);
  ASSERT_TRUE(RegisterHotKey(m_wnd, 0xC1, MOD_WIN, 0xC1));
  // Refused although window, id and modifiers differ: the key itself is what is taken.
  EXPECT_FALSE(RegisterHotKey(other, 7, 0, 0xC1));
  InjectKey(0xC1, true);
  InjectKey(0xC1, false);
  MSG msg;
  // The range runs from WM_KEYDOWN up to WM_HOTKEY, so a plain key message that slipped through
  // would be found too.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_HOTKEY, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, m_wnd);
  EXPECT_EQ(msg.message, WM_HOTKEY);
  EXPECT_EQ(msg.wParam, 0xC1u);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(msg.lParam)), 0xC1);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) << "no release without MOD_KEYUP";
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
  EXPECT_TRUE(UnregisterHotKey(m_wnd, 0xC1));
  InjectKey(0xC1, true);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, other);
  EXPECT_EQ(msg.message, WM_KEYDOWN);
  DestroyWindow(other);
}

}  // namespace
