/*
 * Runs the part of a display that does not depend on a backend: a locked queue of input events,
 * the screen surface and the title. PostInput and Wake change the queue's state under its lock,
 * then rouse the condition variable and, through Signal, a backend that waits in its own way.
 * PumpInput lets Collect fill the queue and drains it into the sink on the calling thread. The
 * factories at the end fall back from a window to a display that keeps its picture in memory.
 */
#include "platform/ui/display/display.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/ui/gfx/png_file.h"

namespace plat {
namespace {

class CHeadlessDisplay final : public CDisplay {
 public:
  explicit CHeadlessDisplay(std::unique_ptr<CSurface> screen) : CDisplay(std::move(screen)) {}
  bool IsWindow() const override { return false; }
  void Present(const RECT*) override {}
};

}  // namespace

// The new surface is made before the old one is let go, so a bad size leaves the screen as it was.
// On success the old surface is freed, and pointers to it end there.
int CDisplay::Resize(int width, int height) {
  auto screen = CSurface::Create(width, height);
  if (!screen) return -1;
  m_screen = std::move(screen);
  return 0;
}

int CDisplay::PumpInput(IDisplayInput& sink, uint32_t timeoutMs) {
  Collect(timeoutMs);
  int delivered = 0;
  InputEvent e;
  // TakeEvent locks for one event at a time, so the lock is free while the sink runs. Input that a
  // handler posts is delivered and counted in this same call.
  while (TakeEvent(e)) {
    ++delivered;
    switch (e.kind) {
      case InputEvent::Kind::kStylus: sink.OnStylus(e.stylus, e.x, e.y); break;
      case InputEvent::Kind::kKey: sink.OnKey(e.vk, e.down, e.repeat); break;
      case InputEvent::Kind::kChar: sink.OnChar(e.ch); break;
      case InputEvent::Kind::kQuit: sink.OnQuit(); break;
      case InputEvent::Kind::kMinimised: sink.OnMinimised(); break;
    }
  }
  return delivered;
}

void CDisplay::PostInput(const InputEvent& event) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue.push_back(event);
  }
  m_ready.notify_all();
  Signal();
}

void CDisplay::Wake() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_woken = true;
  }
  m_ready.notify_all();
  Signal();
}

bool CDisplay::HasQueued() {
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_queue.empty();
}

void CDisplay::Collect(uint32_t timeoutMs) { WaitQueued(timeoutMs); }

bool CDisplay::WaitQueued(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_lock);
  // The flag outlives the notification: a Wake that comes before the wait starts still ends it at
  // once. Spurious wake-ups go back to waiting.
  m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_woken || !m_queue.empty(); });
  m_woken = false;
  return !m_queue.empty();
}

bool CDisplay::TakeEvent(InputEvent& event) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_queue.empty()) return false;
  event = m_queue.front();
  m_queue.pop_front();
  return true;
}

int CDisplay::SaveScreen(const std::string& path) { return SavePng(*m_screen, path); }

void CDisplay::SetTitle(const std::wstring& title) {
  {
    std::lock_guard guard(m_titleLock);
    m_title = title;
  }
  // Outside the title lock, so an override may call Title() without locking up.
  ShowTitle(title);
}

std::wstring CDisplay::Title() const {
  std::lock_guard guard(m_titleLock);
  return m_title;
}

namespace {
std::atomic<bool> g_screenWatched{true};
}  // namespace

void SetScreenWatched(bool watched) { g_screenWatched.store(watched); }
bool IsScreenWatched() { return g_screenWatched.load(); }

bool NoDisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as missing; one non-empty variable is enough.
  return !(x && *x) && !(wayland && *wayland);
}

bool HasHeadlessFlag(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--headless") == 0) return true;
  return false;
}

std::unique_ptr<CDisplay> CreateHeadlessDisplay(int width, int height) {
  auto screen = CSurface::Create(width, height);
  if (!screen) return nullptr;
  return std::make_unique<CHeadlessDisplay>(std::move(screen));
}

std::unique_ptr<CDisplay> CreateDisplay(const DisplayConfig& config) {
  if (!config.headless && !NoDisplayAvailable()) {
    if (auto window = CreateWindowDisplay(config)) return window;
  }
  return CreateHeadlessDisplay(config.width, config.height);
}

}  // namespace plat
