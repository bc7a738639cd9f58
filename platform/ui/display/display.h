#pragma once
// The screen: an in-memory surface of the configured size that everything is
// painted into. The headless display keeps it in memory (savable as PNG); the
// window display also shows it in an SDL window and reads the mouse and keys.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/display/display_input.h"
#include "platform/ui/gfx/surface.h"

namespace plat {

struct DisplayConfig {
  int width = 240;
  int height = 320;
  bool headless = true;
  int zoom = 1;  // window pixels per screen pixel
  std::string title = "mVentora";
};

class CDisplay {
 public:
  virtual ~CDisplay() = default;
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  CSurface& Screen() { return *m_screen; }
  int Width() const { return m_screen->Width(); }
  int Height() const { return m_screen->Height(); }
  virtual bool IsWindow() const = 0;

  // New size, e.g. on a rotation; the screen's content is lost. 0 or -1 on bad sizes.
  virtual int Resize(int width, int height);
  // Makes a changed part of the screen visible (null: all of it).
  virtual void Present(const RECT* area) = 0;
  // Delivers pending input to the sink, waiting up to timeoutMs for the
  // first event (0: no wait). Returns the number of events delivered.
  int PumpInput(IDisplayInput& sink, uint32_t timeoutMs);
  // Queues input as if the user made it; safe from any thread.
  void PostInput(const InputEvent& event);
  // Ends a PumpInput that waits on another thread.
  void Wake();
  int SaveScreen(const std::string& path);
  // The title bar's text; a window shows it in its own bar.
  void SetTitle(const std::wstring& title);
  std::wstring Title() const;

 protected:
  explicit CDisplay(std::unique_ptr<CSurface> screen) : m_screen(std::move(screen)) {}
  // Moves the backend's own events into the queue, waiting up to timeoutMs
  // when the queue is empty.
  virtual void Collect(uint32_t timeoutMs);
  // Rouses the backend's wait after a post or a wake.
  virtual void Signal() {}
  virtual void ShowTitle(const std::wstring&) {}
  bool TakeEvent(InputEvent& event);
  bool HasQueued();
  bool WaitQueued(uint32_t timeoutMs);

  std::unique_ptr<CSurface> m_screen;

 private:
  std::mutex m_lock;
  std::condition_variable m_ready;
  std::deque<InputEvent> m_queue;
  bool m_woken = false;
  mutable std::mutex m_titleLock;  // the title is set on the UI thread, read by any
  std::wstring m_title;
};

// True when there is no display to open a window on.
bool NoDisplayAvailable();
// Whether anyone sees what is drawn on the screen: a window, a script that
// reads and taps it, a picture taken of it. Drawing for nobody is left out.
// Set once at start, before the UI thread; true until then.
void SetScreenWatched(bool watched);
bool IsScreenWatched();
// True when the command line asks for "--headless".
bool HasHeadlessFlag(int argc, const char* const* argv);
// The window display when asked for and possible, else the headless one.
// Null only for a bad size.
std::unique_ptr<CDisplay> CreateDisplay(const DisplayConfig& config);
std::unique_ptr<CDisplay> CreateHeadlessDisplay(int width, int height);
// Null when no window can be opened.
std::unique_ptr<CDisplay> CreateWindowDisplay(const DisplayConfig& config);

}  // namespace plat
