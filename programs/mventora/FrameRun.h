#pragma once
// The main frame on its own UI thread while the receiver runs on the main
// thread: an SDL window when a display is there (and --headless is not
// given), else the in-memory screen. The frame's picture goes to a PNG file
// on SIGUSR1 and when the frame closes, when a file is named. Closing the
// window ends the receiver run.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/frame/StatusLines.h"
#include "platform/ui/display/display.h"
#include "programs/mventora/FrameHost.h"

struct SFrameOptions {
  bool headless = false;
  std::string shot;  // the PNG the frame is written to; empty: none
  int width = 240;
  int height = 320;
};

class CFrameRun {
 public:
  // closed runs on the UI thread when the pilot closes the window.
  CFrameRun(CFrameApp& app, SFrameOptions options, std::function<void()> closed);
  ~CFrameRun() { Close(); }
  CFrameRun(const CFrameRun&) = delete;
  CFrameRun& operator=(const CFrameRun&) = delete;

  // Returns once the frame is up; false when it could not be made.
  bool Start();
  // Writes the picture when asked for, closes the frame and ends the thread.
  void Close();
  // A second start asks for the frame; any thread.
  void BringToFront();
  CFixListener& StatusListener() { return m_statusListener; }

 private:
  void Run();
  bool OpenFrame();
  void Loop(plat::CDisplay& display);
  void SaveShot();

  CFrameApp& m_app;
  SFrameOptions m_options;
  std::function<void()> m_closed;
  CStatusLines m_lines;
  CStatusFixListener m_statusListener{m_lines};
  std::thread m_thread;
  std::mutex m_lock;  // guards m_state
  std::condition_variable m_changed;
  enum class State { kStarting, kRunning, kFailed, kEnded } m_state = State::kStarting;
  std::atomic<uint32_t> m_uiThread{0};
  plat::HWND m_frame = nullptr;  // the UI thread's own
};
