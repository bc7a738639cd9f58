#pragma once
// The real map view under a host window that records what a frame would
// hear: WM_COMMAND and the command entry's 0x469 (command, parameter). Strokes
// are played as the stylus gives them: a press, the moves, the lift.
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "core/screen/ShellCompatState.h"
#include "flight/notify/NotifyQueue.h"
#include "tests/mapscreen/support/view_fixture.h"

namespace mvtest {

using Stroke = std::vector<plat::POINT>;

struct SHeard {
  plat::UINT msg;
  int32_t command;
  int32_t parameter;
};

inline std::vector<SHeard>& HeardByHost() {
  static std::vector<SHeard> heard;
  return heard;
}

inline plat::LRESULT RecordingHostProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == plat::WM_COMMAND || msg == WM_MV_FRAME_COMMAND)
    HeardByHost().push_back({msg, static_cast<int32_t>(wParam & 0xFFFF), static_cast<int32_t>(lParam)});
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

inline plat::DWORD AlwaysHeld(SHRGINFO*) { return kGestureContextMenu; }

class MapInputTest : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    SetNotifyQueue(&queue);
    heard.clear();
  }
  void TearDown() override {
    HoldEveryPress(false);
    MapViewTest::TearDown();
    SetNotifyQueue(nullptr);
  }
  void Open(int width, int height) {
    g_settings = settings.get();
    plat::WNDCLASS wc;
    wc.lpfnWndProc = &RecordingHostProc;
    wc.lpszClassName = L"MapInputHost";
    plat::RegisterClass(wc);
    host = plat::CreateWindowEx(0, L"MapInputHost", L"", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, width, height,
                                nullptr, 0);
    view = std::make_unique<CMapView>();
    ASSERT_TRUE(view->CreateView(host, {0, 0, width, height}));
  }
  // Every item hidden but these, at these rectangles.
  void ShowOnly(std::initializer_list<std::pair<int32_t, plat::RECT>> shown) {
    for (CMapSym* item : Page().items) item->SetVisible(false);
    for (const auto& [id, rect] : shown) {
      CMapSym* item = Page().FindSym(id);
      ASSERT_NE(item, nullptr) << id;
      item->rect = rect;
      item->SetVisible(true);
    }
  }
  // The first navbox shown at the rectangle with the action.
  CNavBox* ShowNavBox(const plat::RECT& rect, int32_t action) {
    for (CMapSym* item : Page().items) {
      if (item->GetKind() != CMapSym::kNavBox) continue;
      auto* box = static_cast<CNavBox*>(item);
      box->rect = rect;
      box->actionId = action;
      box->SetVisible(true);
      return box;
    }
    return nullptr;
  }
  static plat::LPARAM At(plat::POINT p) {
    return static_cast<plat::LPARAM>((static_cast<uint32_t>(p.y & 0xFFFF) << 16) | static_cast<uint32_t>(p.x & 0xFFFF));
  }
  // A press at the first point, moves through the rest, the lift at the last.
  void Play(const Stroke& stroke) {
    plat::SendMessage(view->m_hWnd, plat::WM_LBUTTONDOWN, 1, At(stroke.front()));
    for (size_t i = 1; i < stroke.size(); ++i) plat::SendMessage(view->m_hWnd, plat::WM_MOUSEMOVE, 1, At(stroke[i]));
    plat::SendMessage(view->m_hWnd, plat::WM_LBUTTONUP, 0, At(stroke.back()));
    Pump();
  }
  void SendCommand(int32_t command) {
    plat::SendMessage(view->m_hWnd, plat::WM_COMMAND, static_cast<plat::WPARAM>(command), 0);
    Pump();
  }
  // (command, parameter) the frame was asked to run, either way.
  std::vector<std::pair<int32_t, int32_t>> FrameCommands() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const SHeard& h : heard) out.emplace_back(h.command, h.parameter);
    return out;
  }
  void Fly(double lonDeg, double latDeg, double time = 46000.1) {
    view->OnFix(FlyingFix(lonDeg, latDeg, time));
    Pump();
  }
  // The shell's gesture test answers every press as a tap-and-hold.
  static void HoldEveryPress(bool on) {
    shellcompat::GetState().functions[shellcompat::kRecognizeGesture] =
        on ? reinterpret_cast<void*>(&AlwaysHeld) : nullptr;
  }
  CNotifyQueue queue;
  std::vector<SHeard>& heard = HeardByHost();
};

}  // namespace mvtest
