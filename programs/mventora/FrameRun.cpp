#include "programs/mventora/FrameRun.h"

#include <cmath>
#include <csignal>
#include <cstdio>

#include "app/frame/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/ui/commands/KeyTable.h"
#include "config/settings/Settings.h"
#include "app/frame/MapPane.h"
#include "core/screen/ScreenMetrics.h"
#include "core/thread/CrashReport.h"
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
#include "programs/mventora/MapScreen.h"
#include "programs/mventora/startup/HardwareKeySetup.h"
#include "programs/mventora/startup/ProgramFonts.h"
#include "render/mapthread/MapThread.h"

namespace {

constexpr plat::UINT kCloseRequest = 0x8001;  // WM_APP + 1, to the UI thread
constexpr plat::UINT kFrontRequest = 0x8002;
constexpr plat::UINT kTaskRequest = 0x8003;  // wParam: the SUiTask to run
constexpr plat::UINT kOpenRequest = 0x8004;  // the frame is asked for
constexpr plat::UINT kMapCheckRequest = 0x8005;  // a sample waits for the map
constexpr uint32_t kMapCheckMs = 100;
constexpr uint32_t kMapWaitMs = 60000;
constexpr plat::UINT kInputPollMs = 20;
constexpr uint32_t kSplashMinimumMs = 10000;
constexpr plat::WPARAM kExitCommand = 57665;
constexpr uint32_t kFramePaceMs = 40;  // 25 frames a second
std::atomic<bool> g_shotAsked{false};

void OnShotSignal(int) { g_shotAsked = true; }

// A timed picture is due for a fix N seconds or more after the last one's (times in days).
bool ShotDue(double time, double lastShot, int everySeconds) {
  return everySeconds > 0 && time >= 0 && (lastShot < 0 || (time - lastShot) * 86400 >= everySeconds - 0.5);
}

// Work the main thread hands to the UI thread and waits for.
struct SUiTask {
  std::function<void()> work;
  bool done = false;  // guarded by the run's lock
};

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

void CViewFixRelay::SetView(CMapView* view) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_view = view;
  if (m_view) m_view->SetReader(m_reader);
}

void CViewFixRelay::SetReader(CReaderThread* reader) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_reader = reader;
  if (m_view) m_view->SetReader(reader);
}

void CViewFixRelay::OnFix(const CGpsFix& fix) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_view) return;
  m_view->OnFix(fix);
  // A fix without a position is not drawn.
  const bool drawn = fix.latitude != fix::kUnset && fix.longitude != fix::kUnset;
  m_newestTime = drawn ? fix.time : fix::kUnset;
  ++m_fixes;
}

double CViewFixRelay::GetNewestFixTime() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_newestTime;
}

void CViewFixRelay::OnValue(double fastVario) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_view) m_view->OnValue(fastVario);
}

CFrameRun::CFrameRun(SFrameOptions options, std::function<void()> closed)
    : m_options(std::move(options)), m_closed(std::move(closed)) {}

bool CFrameRun::StartThread() {
  if (!m_thread.joinable()) {
    if (!m_options.shot.empty()) std::signal(SIGUSR1, OnShotSignal);
    m_thread = std::thread([this] { Run(); });
  }
  std::unique_lock<std::mutex> lock(m_lock);
  m_changed.wait(lock, [this] { return m_state != State::kStarting; });
  return m_state == State::kScreen || m_state == State::kRunning;
}

bool CFrameRun::Start(CFrameApp& app, int inputMode, std::function<void(plat::HWND)> afterOpen) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_app = &app;
    m_inputMode = inputMode;
    m_afterOpen = std::move(afterOpen);
    m_frameAsked = true;
  }
  if (const uint32_t ui = m_uiThread.load()) plat::PostThreadMessage(ui, kOpenRequest, 0, 0);
  if (!StartThread()) return false;
  std::unique_lock<std::mutex> lock(m_lock);
  m_changed.wait(lock, [this] { return m_state != State::kScreen; });
  return m_state == State::kRunning;
}

bool CFrameRun::PilotCanAnswer() const {
  return m_scriptLoaded || (!m_options.headless && !plat::NoDisplayAvailable());
}

bool CFrameRun::MapCanBeSeen() const {
  return PilotCanAnswer() || !m_options.shot.empty() || m_options.shotEverySeconds > 0;
}

int CFrameRun::Box(const std::wstring& text, bool questionIcon) {
  return plat::MessageBox(plat::GetMainWindow(), text, plat::GetApplicationTitle(),
                          plat::MB_YESNO | (questionIcon ? plat::MB_ICONQUESTION : plat::MB_ICONSTOP));
}

int CFrameRun::RunOnScreen(const std::function<int()>& work, int noAnswer) {
  if (!PilotCanAnswer()) return noAnswer;
  if (m_uiThread.load() == plat::GetCurrentThreadId()) return work();
  if (!StartThread()) return noAnswer;
  int answer = noAnswer;
  SUiTask task;
  task.work = [&answer, &work] { answer = work(); };
  std::unique_lock<std::mutex> lock(m_lock);
  if (m_state != State::kScreen) {
    SayError(L"a start-up dialog came while the frame runs");
    return noAnswer;
  }
  plat::PostThreadMessage(m_uiThread.load(), kTaskRequest, reinterpret_cast<plat::WPARAM>(&task), 0);
  m_changed.wait(lock, [this, &task] { return task.done || m_state != State::kScreen; });
  return task.done ? answer : noAnswer;
}

bool CFrameRun::AskYesNo(const std::wstring& text, bool questionIcon, bool noAnswer) {
  if (!PilotCanAnswer()) {
    Say(L"question: " + text + L" -- nobody to answer (no window, no script): " + (noAnswer ? L"yes" : L"no"));
    return noAnswer;
  }
  const int answer = RunOnScreen([this, &text, questionIcon] { return Box(text, questionIcon); },
                                 noAnswer ? plat::IDYES : plat::IDNO);
  Say(L"question: " + text + L" -- " + (answer == plat::IDYES ? L"yes" : L"no"));
  return answer == plat::IDYES;
}

void CFrameRun::ShowSplash(int stepCount) {
  // A window the pilot looks at keeps it long enough to be read.
  const uint32_t minimumMs = m_options.headless || plat::NoDisplayAvailable() ? 0 : kSplashMinimumMs;
  RunOnScreen(
      [this, stepCount, minimumMs] {
        // No profile yet: the splash and the start-up questions take the fitted font.
        ChooseFittedDialogFont();
        m_splash.Show(nullptr, stepCount, minimumMs);
        return 0;
      },
      0);
}

void CFrameRun::SplashStatus(int32_t textId, const wchar_t* english) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_state != State::kScreen) return;
  }
  RunOnScreen(
      [this, textId, english] {
        m_splash.Status(textId, english);
        return 0;
      },
      0);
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
  if (m_options.script.empty()) return true;
  m_scriptLoaded = m_script.Load(m_options.script);
  m_script.SetFixCount([this] { return m_mapRelay.GetFixCount(); });
  if (m_scriptLoaded) return true;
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
    // Modal loops (the dialogs') run the hook too: the window's input and the script go on there.
    plat::SetIdleHook([this, &display] {
      // The run ends, or the script failed at a start-up dialog (which would
      // wait for it for ever): an open dialog is cancelled so that its loop
      // returns to this one.
      if (m_closeAsked || (m_script.Failed() && !m_frame)) {
        if (plat::HWND dialog = plat::CTestDriver::ActiveDialog()) plat::PostMessage(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0);
        return false;
      }
      const bool input = display->IsWindow() && plat::PumpDisplayInput(*display, 0) > 0;
      return input || RunIdleStep();
    });
  }
  bool early = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    early = display && !m_frameAsked;
    if (early) m_state = State::kScreen;
  }
  m_changed.notify_all();
  if (early) RunEarly(*display);
  const bool up = display && !m_closeAsked && OpenFrame();
  // The frame has taken over the screen.
  m_splash.Close();
  // A script that failed before the frame was there ends the run at once.
  if (up && m_script.Failed()) plat::PostMessage(m_frame, plat::WM_CLOSE, 0, 0);
  if (up && m_afterOpen) m_afterOpen(m_frame);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = up ? State::kRunning : State::kFailed;
  }
  m_changed.notify_all();
  if (up) {
    Say(display->IsWindow() ? L"main frame in a window" : L"main frame on the in-memory screen");
    Loop(*display);
  }
  plat::SetIdleHook(nullptr);
  plat::AttachDisplay(nullptr);
}

// The screen without the frame: the start-up's questions until the frame is asked for.
void CFrameRun::RunEarly(plat::CDisplay& display) {
  // The script's waits count time while nothing else wakes the thread.
  const plat::UINT_PTR timer = plat::SetTimer(nullptr, 0, kInputPollMs);
  for (;;) {
    if (display.IsWindow()) plat::PumpDisplayInput(display, 0);
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.hwnd == nullptr && msg.message == kTaskRequest) {
        RunTask(msg.wParam);
      } else if (msg.hwnd != nullptr) {
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
      }
    }
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_frameAsked) break;
    }
    if (m_closeAsked) break;
    if (!plat::RunIdleHook()) plat::WaitMessage();
  }
  plat::KillTimer(nullptr, timer);
}

void CFrameRun::RunTask(plat::WPARAM message) {
  auto* task = reinterpret_cast<SUiTask*>(message);
  task->work();
  {
    std::lock_guard<std::mutex> lock(m_lock);
    task->done = true;
  }
  m_changed.notify_all();
}

bool CFrameRun::OpenFrame() {
  auto view = std::make_unique<CRelayedMapView>(&m_lines, m_mapRelay);
  CMapView* pane = view.get();
  pane->SetInputMode(m_inputMode);
  // What a screen can show: a fast replay composes no frame nobody sees.
  pane->SetFramePace(kFramePaceMs);
  // The buttons the shell names, then the pilot's own key assignments from the profile.
  TakeHardwareKeys();
  BuildKeyAssignmentTable();
  auto* frame = new CMainFrame(*m_app, std::move(view));
  if (!frame->CreateFrame(L"mVentora")) {
    SayError(L"the main frame cannot be made");
    return false;  // a frame that failed to be made has deleted itself
  }
  // Before any dialog of the frame opens: the profile's fonts or fitted ones.
  ChooseProgramFonts();
  m_mapRelay.SetView(pane);
  m_view = pane;
  m_frame = frame->m_hWnd;
  plat::SetMainWindow(m_frame);
  plat::SetForegroundWindow(m_frame);
  return plat::SendMessage(m_frame, WM_MV_START, 0, 0) == 0;
}

void CFrameRun::Loop(plat::CDisplay& display) {
  if (display.IsWindow()) plat::SetTimer(nullptr, 0, kInputPollMs);
  for (;;) {
    if (display.IsWindow()) plat::PumpDisplayInput(display, 0);
    plat::MSG msg;
    bool quit = false;
    while (!quit && plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        // The window's close button asks as the exit command does; the
        // frame's own end (its window gone) and a crash report's quit end the loop.
        if (plat::IsWindow(m_frame) && !m_programClose && msg.wParam != static_cast<plat::WPARAM>(kCrashExitCode))
          plat::PostMessage(m_frame, plat::WM_COMMAND, kExitCommand, 0);
        else
          quit = true;
      } else if (msg.message == kFrontRequest && msg.hwnd == nullptr) {
        if (plat::IsWindow(m_frame)) plat::SetForegroundWindow(m_frame);
      } else if (msg.message == kCloseRequest && msg.hwnd == nullptr) {
        CloseForRun();
      } else if (msg.message == kMapCheckRequest && msg.hwnd == nullptr) {
        CheckMap();
      } else {
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
      }
    }
    if (g_shotAsked.exchange(false)) SaveShot();
    if (quit) break;
    if (m_closeAsked && !m_programClose) CloseForRun();
    TakeTimedShot();
    // After the picture: a held sample goes on once it is taken.
    PublishDrawnFix(m_view && plat::IsWindow(m_frame) && m_view->IsMapComplete());
    if (!plat::RunIdleHook()) plat::WaitMessage();
  }
  EndMapWaits();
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

void CFrameRun::PublishDrawnFix(bool mapComplete) {
  std::lock_guard<std::mutex> guard(m_mapLock);
  if (m_shotFixTime == m_lastShotTime && m_mapComplete == mapComplete) return;
  m_shotFixTime = m_lastShotTime;
  m_mapComplete = mapComplete;
  m_mapChanged.notify_all();
}

void CFrameRun::EndMapWaits() {
  std::lock_guard<std::mutex> guard(m_mapLock);
  m_mapWaitsEnded = true;
  m_mapChanged.notify_all();
}

// The view shows the "Map" thread's new picture without waiting for a fix
// (the sample is held); the loop tells the waiting sample after its picture.
void CFrameRun::CheckMap() {
  if (!m_view || !plat::IsWindow(m_frame)) return;
  CMapThread* thread = ProgramMapThread();
  const int renders = thread ? thread->GetCompletedRenders() : 0;
  if (!m_view->IsMapComplete() && renders != m_mapRenders) {
    m_mapRenders = renders;
    m_view->RedrawIncoming();
  }
  PublishDrawnFix(m_view->IsMapComplete());
}

// The view copies each fix it is handed whole: the time of the last
// picture's fix tells whether the newest one has its picture.
void CFrameRun::WaitForNewestFixDrawn() {
  const uint32_t start = plat::GetTickCount();
  std::unique_lock<std::mutex> lock(m_mapLock);
  const auto shown = [this] {
    const double newest = m_mapRelay.GetNewestFixTime();
    return m_mapComplete &&
           (m_shotFixTime == newest || !ShotDue(newest, m_shotFixTime, m_options.shotEverySeconds));
  };
  while (!shown() && !m_mapWaitsEnded && plat::GetTickCount() - start < kMapWaitMs) {
    if (const uint32_t ui = m_uiThread.load()) plat::PostThreadMessage(ui, kMapCheckRequest, 0, 0);
    m_mapChanged.wait_for(lock, std::chrono::milliseconds(kMapCheckMs));
  }
}

// After each frame of the view that shows a fix N seconds or more after the last one written.
void CFrameRun::TakeTimedShot() {
  if (m_options.shotEverySeconds <= 0 || !m_view || !plat::IsWindow(m_frame)) return;
  // A map page's picture waits for the map under the screen items (a later frame).
  if (g_settings && g_settings->GetPageIndex() >= 0 && !m_view->IsMapComplete()) return;
  const int frames = m_view->GetFrameCount();
  if (frames == m_viewFrames) return;
  m_viewFrames = frames;
  const double time = m_view->GetCurrentFix().time;
  if (!ShotDue(time, m_lastShotTime, m_options.shotEverySeconds)) return;
  const long seconds = std::lround((time - std::floor(time)) * 86400) % 86400;
  char name[16];
  std::snprintf(name, sizeof name, "%02ld%02ld%02ld.png", seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (SavePicture(m_options.shotFolder + "/" + name)) m_lastShotTime = time;
}
