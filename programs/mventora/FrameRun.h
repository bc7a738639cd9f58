#pragma once
// The main frame on its own UI thread while the receiver runs on the main
// thread: an SDL window when a display is there (and --headless is not
// given), else the in-memory screen, with the map view as its pane. The
// frame's picture goes to a PNG file on SIGUSR1 and when the frame closes,
// when a file is named. Closing the window asks the pilot through the exit
// command; the frame's own close (a confirmed exit) ends the receiver run. A
// script of the pilot's actions runs whenever the UI thread is idle.
// A start that has a question for the pilot before the frame exists starts
// the UI thread early: the question's box is shown on the screen alone.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/frame/StatusLines.h"
#include "input/fix/GpsFix.h"
#include "platform/ui/display/display.h"
#include "programs/mventora/FrameHost.h"
#include "programs/mventora/ProgramSplash.h"
#include "programs/mventora/script/ProgramScript.h"

class CMapView;
class CReaderThread;

struct SFrameOptions {
  bool headless = false;
  std::string shot;  // the PNG the frame is written to; empty: none
  int width = 240;
  int height = 320;
  int shotEverySeconds = 0;  // 0: no timed pictures
  std::string shotFolder;    // where they go, named by the fix's time
  std::string script;        // the pilot's actions, one a line; empty: none
};

// The Reader's fixes and fast values to the map view while it exists; the UI
// thread drops the view (under the lock, so no call is under way) before the
// frame and its pane go.
class CViewFixRelay : public CFixListener {
 public:
  void SetView(CMapView* view);
  // The Reader goes to the view now and to a view that comes later.
  void SetReader(CReaderThread* reader);
  void OnFix(const CGpsFix& fix) override;
  void OnValue(double fastVario) override;
  // Fixes handed to the view.
  uint64_t GetFixCount() const { return m_fixes.load(); }
  // The time of the newest fix handed to the view, unset when it has no position to draw.
  double GetNewestFixTime();

 private:
  std::mutex m_lock;  // guards m_view, the calls through it, m_reader and m_newestTime
  CMapView* m_view = nullptr;
  CReaderThread* m_reader = nullptr;
  double m_newestTime = fix::kUnset;
  std::atomic<uint64_t> m_fixes{0};
};

class CFrameRun {
 public:
  // closed runs on the UI thread when the pilot closes the window.
  CFrameRun(SFrameOptions options, std::function<void()> closed);
  ~CFrameRun() { Close(); }
  CFrameRun(const CFrameRun&) = delete;
  CFrameRun& operator=(const CFrameRun&) = delete;

  // A Yes/No question (stop icon, or the question icon) in a box, asked on the
  // UI thread (started for it when the frame is not up yet) and answered by
  // the pilot or the script; noAnswer when nobody can answer (no window and
  // no script). From another thread only before the frame runs.
  bool AskYesNo(const std::wstring& text, bool questionIcon, bool noAnswer);
  // A start-up dialog run on the UI thread as AskYesNo's box is; its result,
  // or noAnswer when nobody can answer.
  int RunOnScreen(const std::function<int()>& work, int noAnswer);
  // The start-up's progress window on the screen (started for it) while the
  // program loads, when someone sees the screen; it goes when the frame is up.
  void ShowSplash(int stepCount);
  // One step further on the splash, with the translated text; nothing without a splash.
  void SplashStatus(int32_t textId, const wchar_t* english);
  // Returns once the frame is up (and afterOpen, given the frame on the UI
  // thread, has returned); false when it could not be made. inputMode: the
  // Reader's input mode the map view tells the pilot of.
  bool Start(CFrameApp& app, int inputMode, std::function<void(plat::HWND frame)> afterOpen = {});
  // Writes the picture when asked for, closes the frame and ends the thread.
  void Close();
  // A second start asks for the frame; any thread.
  void BringToFront();
  // The info page's lines.
  CFixListener& StatusListener() { return m_statusListener; }
  // The map view's fixes.
  CFixListener& MapListener() { return m_mapRelay; }
  // The Reader the map view steers the simulator through; any thread.
  void SetReader(CReaderThread* reader) { m_mapRelay.SetReader(reader); }
  // False when the script cannot be read (said on the error stream).
  bool LoadScript();
  // After Close: the script ran into a wait that ran out or a box it did not expect.
  bool ScriptFailed() const { return m_script.Failed(); }
  uint64_t MapFixCount() const { return m_mapRelay.GetFixCount(); }
  // A window, the script or a picture asked for can show the map. After LoadScript.
  bool MapCanBeSeen() const;
  // Timed pictures show the whole map and miss no fix: a sample played for
  // them waits here (any thread) before each second until the map view has
  // drawn its map and, when a picture is due for the newest fix the view was
  // handed, that picture is taken; at most kMapWaitMs, and not once the frame
  // is closing.
  void WaitForNewestFixDrawn();

 private:
  bool StartThread();
  bool PilotCanAnswer() const;
  int Box(const std::wstring& text, bool questionIcon);
  void Run();
  void RunEarly(plat::CDisplay& display);
  void RunTask(plat::WPARAM task);
  bool OpenFrame();
  void Loop(plat::CDisplay& display);
  void SaveShot();
  bool SavePicture(const std::string& path);
  void TakeTimedShot();
  void PublishDrawnFix(bool mapComplete);
  void EndMapWaits();
  void CheckMap();
  bool RunIdleStep();
  void CloseForRun();

  CFrameApp* m_app = nullptr;  // set before the frame is asked for
  int m_inputMode = 1;
  std::function<void(plat::HWND)> m_afterOpen;
  SFrameOptions m_options;
  std::function<void()> m_closed;
  CStatusLines m_lines;
  CStatusFixListener m_statusListener{m_lines};
  CViewFixRelay m_mapRelay;
  CProgramScript m_script;  // the UI thread's own once started
  bool m_programClose = false;  // the UI thread's own: the run, not the pilot, closes the frame
  CProgramSplash m_splash;  // the UI thread's own
  std::thread m_thread;
  std::mutex m_lock;  // guards m_state
  std::condition_variable m_changed;
  // kScreen: the UI thread shows the screen without the frame (start-up questions).
  enum class State { kStarting, kScreen, kRunning, kFailed, kEnded } m_state = State::kStarting;
  bool m_frameAsked = false;  // guarded by m_lock
  bool m_scriptLoaded = false;  // set before the thread starts
  std::atomic<uint32_t> m_uiThread{0};
  // The run asks the frame to close; a dialog's loop may have taken the request message.
  std::atomic<bool> m_closeAsked{false};
  plat::HWND m_frame = nullptr;  // the UI thread's own
  CMapView* m_view = nullptr;    // the UI thread's own, while m_frame is a window
  int m_viewFrames = 0;          // the view's frames when last looked at
  double m_lastShotTime = -1;    // the fix time of the last timed picture (days)
  std::mutex m_mapLock;  // guards m_shotFixTime, m_mapComplete and m_mapWaitsEnded
  std::condition_variable m_mapChanged;
  double m_shotFixTime = -1;  // m_lastShotTime as the waiting sample sees it
  bool m_mapComplete = false;
  bool m_mapWaitsEnded = false;
  int m_mapRenders = 0;  // the UI thread's own: the "Map" thread's pictures when last looked at
};
