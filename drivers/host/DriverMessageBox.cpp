#include "drivers/host/DriverMessageBox.h"

#include <mutex>

namespace {

// The handler is set at start-up and at exit while libraries may ask: a lock.
std::mutex g_lock;
DriverMessageBoxHandler g_handler;
thread_local int t_unshown = 0;  // this thread's live CDriverBoxesUnshown

}  // namespace

void SetDriverMessageBoxHandler(DriverMessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_handler = std::move(handler);
}

CDriverBoxesUnshown::CDriverBoxesUnshown() { ++t_unshown; }
CDriverBoxesUnshown::~CDriverBoxesUnshown() { --t_unshown; }

int MvDriverMessageBox(const wchar_t* text, const wchar_t* caption, unsigned type) {
  if (t_unshown > 0) return 0;
  DriverMessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    handler = g_handler;
  }
  if (!handler || !text) return 0;
  return handler(text, caption ? caption : L"", type);
}
