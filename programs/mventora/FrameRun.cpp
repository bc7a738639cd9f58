#include "programs/mventora/FrameRun.h"

#include <cmath>
#include <csignal>
#include <cstdio>

#include "app/frame/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/ui/commands/KeyTable.h"
#include "app/frame/MapPane.h"
#include "core/screen/ScreenMetrics.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/display/display.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/os/text/text.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "programs/mventora/Console.h"

namespace {

constexpr plat::UINT kCloseRequest = 0x8001;  // WM_APP + 1, to the UI thread
constexpr plat::UINT kFrontRequest = 0x8002;
constexpr plat::UINT kInputPollMs = 20;
constexpr plat::WPARAM kExitCommand = 57665;
std::atomic<bool> g_shotAsked{false};

void OnShotSignal(int) { g_shotAsked = true; }

// However the frame goes (closed by the pilot or by the run), its view leaves
// the relay before its window is gone: the Reader's fixes use the window.
class CRelayedMapView : public CMapView {
 public:
  CRelayedMapView(CStatusLines* lines, CViewFixRelay& relay) : CMapView(lines), m_relay(relay) {}
  ~CRelayedMapView() override { m_relay.SetView(nullptr); }
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == plat::WM_DESTROY) m_relay.SetView(nullptr);
    return CMapView::WindowProc(msg, wParam, lParam);
  }

 private:
  CViewFixRelay& m_relay;
};

}  // namespace

void CViewFixRelay::SetView(CFixListener* view) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_view = view;
}

void CViewFixRelay::OnFix(const CGpsFix& fix) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_view) return;
  m_view->OnFix(fix);
  ++m_fixes;
}

void CViewFixRelay::OnValue(double fastVario) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_view) m_view->OnValue(fastVario);
}

CFrameRun::CFrameRun(CFrameApp& app, SFrameOptions options, std::function<void()> closed)
    : m_app(app), m_options(std::move(options)), m_closed(std::move(closed)) {}

bool CFrameRun::Start() {
  if (!m_options.shot.empty()) std::signal(SIGUSR1, OnShotSignal);
  m_thread = std::thread([this] { Run(); });
  std::unique_lock<std::mutex> lock(m_lock);
  m_changed.wait(lock, [this] { return m_state != State::kStarting; });
  return m_state == State::kRunning;
}

void CFrameRun::Close() {
  if (!m_thread.joinable()) return;
  m_closeAsked = true;
  if (const uint32_t ui = m_uiThread.load()) plat::PostThreadMessage(ui, kCloseRequest, 0, 0);
  m_thread.join();
}

void CFrameRun::BringToFront() {
  if (const uint32_t ui = m_uiThread.load()) plat::PostThreadMessage(ui, kFrontRequest, 0, 0);
}

bool CFrameRun::LoadScript() {
  if (m_options.script.empty() || m_script.Load(m_options.script)) return true;
  SayError(L"the script " + plat::Utf8ToWide(m_options.script) + L" cannot be read");
  return false;
}

bool CFrameRun::RunIdleStep() { return !m_options.script.empty() && m_script.RunNext(); }

void CFrameRun::Run() {
  m_uiThread = plat::GetCurrentThreadId();
  plat::DisplayConfig config;
  config.width = m_options.width;
  config.height = m_options.height;
  config.headless = m_options.headless;
  config.zoom = 2;  // the handheld's screen is small on a desktop
  std::unique_ptr<plat::CDisplay> display = plat::CreateDisplay(config);
  if (display) {
    plat::SetScreenConfig(plat::ScreenConfig{display->Width(), display->Height(), 96, 0});
    InitScreenMetrics();
    plat::AttachDisplay(display.get());
  }
  const bool up = display && OpenFrame();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = up ? State::kRunning : State::kFailed;
  }
  m_changed.notify_all();
  if (up) {
    Say(display->IsWindow() ? L"main frame in a window" : L"main frame on the in-memory screen");
    Loop(*display);
  }
  plat::AttachDisplay(nullptr);
}

bool CFrameRun::OpenFrame() {
  auto view = std::make_unique<CRelayedMapView>(&m_lines, m_mapRelay);
  CMapView* pane = view.get();
  pane->SetInputMode(m_options.inputMode);
  // The pilot's own key assignments from the profile.
  BuildKeyAssignmentTable();
  auto* frame = new CMainFrame(m_app, std::move(view));
  if (!frame->CreateFrame(L"mVentora")) {
    SayError(L"the main frame cannot be made");
    return false;  // a frame that failed to be made has deleted itself
  }
  m_mapRelay.SetView(pane);
  m_view = pane;
  m_frame = frame->m_hWnd;
  plat::SetMainWindow(m_frame);
  plat::SetForegroundWindow(m_frame);
  return plat::SendMessage(m_frame, WM_MV_START, 0, 0) == 0;
}

void CFrameRun::Loop(plat::CDisplay& display) {
  if (display.IsWindow()) plat::SetTimer(nullptr, 0, kInputPollMs);
  // Modal loops (the dialogs') run the hook too: the window's input and the script go on there.
  plat::SetIdleHook([this, &display] {
    // The run ends: an open dialog is cancelled so that its loop returns to this one.
    if (m_closeAsked) {
      if (plat::HWND dialog = plat::CTestDriver::ActiveDialog()) plat::PostMessage(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
      return false;
    }
    const bool input = display.IsWindow() && plat::PumpDisplayInput(display, 0) > 0;
    return input || RunIdleStep();
  });
  for (;;) {
    if (display.IsWindow()) plat::PumpDisplayInput(display, 0);
    plat::MSG msg;
    bool quit = false;
    while (!quit && plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        // The window's close button asks as the exit command does; the
        // frame's own end (its window gone) ends the loop.
        if (plat::IsWindow(m_frame) && !m_programClose)
          plat::PostMessage(m_frame, plat::WM_COMMAND, kExitCommand, 0);
        else
          quit = true;
      } else if (msg.message == kFrontRequest && msg.hwnd == nullptr) {
        if (plat::IsWindow(m_frame)) plat::SetForegroundWindow(m_frame);
      } else if (msg.message == kCloseRequest && msg.hwnd == nullptr) {
        CloseForRun();
      } else {
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
      }
    }
    if (g_shotAsked.exchange(false)) SaveShot();
    if (quit) break;
    if (m_closeAsked && !m_programClose) CloseForRun();
    TakeTimedShot();
    if (!plat::RunIdleHook()) plat::WaitMessage();
  }
  plat::SetIdleHook(nullptr);
  if (plat::IsWindow(m_frame)) {
    if (!m_options.shot.empty()) SaveShot();
    plat::DestroyWindow(m_frame);
  }
  // The frame closed itself (an exit the pilot confirmed, a failed script): the receiver run ends.
  if (!m_programClose && m_closed) m_closed();
}

// The run's end closes the frame without asking (its picture written first when asked for).
void CFrameRun::CloseForRun() {
  if (m_programClose) return;
  if (!m_options.shot.empty()) SaveShot();
  m_programClose = true;
  if (plat::IsWindow(m_frame)) plat::SendMessage(m_frame, plat::WM_CLOSE, 0, 0);
}

void CFrameRun::SaveShot() {
  if (SavePicture(m_options.shot)) Say(L"frame written to " + plat::Utf8ToWide(m_options.shot));
}

bool CFrameRun::SavePicture(const std::string& path) {
  plat::PaintAllNow();
  if (plat::SavePng(*plat::GetScreenSurface(), path) == 0) return true;
  SayError(L"the frame cannot be written to " + plat::Utf8ToWide(path));
  return false;
}

// After each frame of the view that shows a fix N seconds or more after the last one written.
void CFrameRun::TakeTimedShot() {
  if (m_options.shotEverySeconds <= 0 || !m_view || !plat::IsWindow(m_frame)) return;
  const int frames = m_view->GetFrameCount();
  if (frames == m_viewFrames) return;
  m_viewFrames = frames;
  const double time = m_view->GetCurrentFix().time;
  if (time < 0 || (m_lastShotTime >= 0 && (time - m_lastShotTime) * 86400 < m_options.shotEverySeconds - 0.5)) return;
  const long seconds = std::lround((time - std::floor(time)) * 86400) % 86400;
  char name[16];
  std::snprintf(name, sizeof name, "%02ld%02ld%02ld.png", seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (SavePicture(m_options.shotFolder + "/" + name)) m_lastShotTime = time;
}
