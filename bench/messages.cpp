// Message queue and list view repaint speed: posting and dispatching a burst of
// messages, and repainting a report list of 1000 rows on the in-memory screen.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// Times two window tasks on a popup frame whose procedure counts one private message. The first
// posts a batch to the frame, drains the thread's queue and compares the count with the batch
// size. The second fills a list control inside such a frame and forces a full repaint after each
// scroll.
int g_dispatched = 0;

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 0x71) {
    ++g_dispatched;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeFrame() {
  WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = L"BenchFrame";
  RegisterClass(wc);
  return CreateWindowEx(0, L"BenchFrame", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, 0);
}

void BM_PostAndDispatch100k(benchmark::State& state) {
  HWND frame = MakeFrame();
  constexpr int kMessages = 100000;
  for (auto _ : state) {
    g_dispatched = 0;
    // Posting only queues, so the count stays at 0 until the loop below dispatches.
    for (int i = 0; i < kMessages; ++i) PostMessage(frame, WM_USER + 0x71, static_cast<WPARAM>(i), 0);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    if (g_dispatched != kMessages) state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  DestroyWindow(frame);
}
BENCHMARK(BM_PostAndDispatch100k)->Unit(benchmark::kMillisecond);

void BM_RepaintListView1000Rows(benchmark::State& state) {
  const bool large = state.range(0) != 0;
  // Set before the frame and list are made, because their sizes come from the screen metrics.
  SetScreenConfig(large ? ScreenConfig{800, 480, 192, 0} : ScreenConfig{240, 320, 96, 0});
  HWND frame = MakeFrame();
  RECT client;
  GetClientRect(frame, &client);
  MoveWindow(frame, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), FALSE);
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
              CWnd::FromHandle(frame), 1);
  list.InsertColumn(0, L"Waypoint", 0, GetSystemMetrics(SM_CXSCREEN) / 2);
  list.InsertColumn(1, L"Distance", 1, GetSystemMetrics(SM_CXSCREEN) / 2);
  // 37 shares no factor with 1000, so the 1000 distances all differ: row 28 shows 1036 % 1000 =
  // 36.
  for (int i = 0; i < 1000; ++i) {
    list.InsertItem(i, L"Waypoint " + std::to_wstring(i));
    list.SetItemText(i, 1, std::to_wstring(i * 37 % 1000) + L" km");
  }
  list.SetItemState(500, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  int top = 0;
  for (auto _ : state) {
    // Scrolls a page each time so every repaint draws other rows.
    list.EnsureVisible(top);
    // The remainder keeps top a valid row: with 15 rows a page, 990 + 15 wraps to 5.
    top = (top + list.GetCountPerPage()) % 1000;
    list.Invalidate();
    // Invalidate only marks the list as dirty. UpdateWindow paints at once, which puts the drawing
    // inside the timed pass.
    list.UpdateWindow();
  }
  state.SetItemsProcessed(state.iterations());
  list.DestroyWindow();
  DestroyWindow(frame);
  SetScreenConfig(ScreenConfig{});
}
BENCHMARK(BM_RepaintListView1000Rows)->Arg(0)->Arg(1)->ArgNames({"800x480"})->Unit(benchmark::kMicrosecond);

}  // namespace
