// Repainting one control while 10, 100 or 1000 windows are alive: the cost should
// stay that of the control, whatever the size of the window tree.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/ui/window/cwnd.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

namespace {

using namespace plat;

// A screen of edits under one top-level window, all shown.
class Tree {
 public:
  explicit Tree(int windows) {
    SetScreenConfig(ScreenConfig{480, 640, 96, 0});
    m_top = CreateWindowEx(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, 0);
    for (int i = 1; i < windows; ++i) {
      m_children.push_back(CreateWindowEx(0, L"Edit", L"0", WS_CHILD | WS_VISIBLE | WS_BORDER, (i % 8) * 60,
                                          (i / 8 % 32) * 20, 58, 18, m_top, i));
    }
    PaintAllNow();
  }
  ~Tree() {
    DestroyWindow(m_top);
    PaintAllNow();
  }
  HWND Edit() const { return m_children.front(); }
  const std::vector<HWND>& Children() const { return m_children; }

 private:
  HWND m_top = nullptr;
  std::vector<HWND> m_children;
};

void RepaintOneEdit(benchmark::State& state) {
  Tree tree(static_cast<int>(state.range(0)));
  int value = 0;
  for (auto _ : state) {
    SetWindowText(tree.Edit(), std::to_wstring(++value % 1000));
    PaintAllNow();
  }
}
BENCHMARK(RepaintOneEdit)->Arg(10)->Arg(100)->Arg(1000);

// The modal loop's look for work when nothing is to be painted.
void PeekWithNothingInvalid(benchmark::State& state) {
  Tree tree(static_cast<int>(state.range(0)));
  MSG msg;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}
BENCHMARK(PeekWithNothingInvalid)->Arg(10)->Arg(100)->Arg(1000);

// Temporary wrappers of every window alive, then one more look-up.
void FromHandleWithManyWrappers(benchmark::State& state) {
  Tree tree(static_cast<int>(state.range(0)));
  for (HWND w : tree.Children()) CWnd::FromHandle(w);
  for (auto _ : state) benchmark::DoNotOptimize(CWnd::FromHandle(tree.Edit()));
}
BENCHMARK(FromHandleWithManyWrappers)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
