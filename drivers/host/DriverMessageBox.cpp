#include "drivers/host/DriverMessageBox.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// The handler is set at start-up and at exit while libraries may ask, and the
// unshown boxes are kept from any thread: one lock for both.
std::mutex g_lock;
DriverMessageBoxHandler g_handler;
std::vector<SUnshownDriverBox> g_unshown;
constexpr size_t kUnshownKept = 16;
constexpr unsigned kButtonsMask = 0xF, kOkButton = 0x0;

}  // namespace

void SetDriverMessageBoxHandler(DriverMessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_handler = std::move(handler);
}

int MvDriverMessageBox(const wchar_t* text, const wchar_t* caption, unsigned type) {
  if (!text) return 0;
  DriverMessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    handler = g_handler;
    // A question takes its safe answer; a message waits to be told, once.
    const auto same = [text](const SUnshownDriverBox& kept) { return kept.text == text; };
    if (!handler && (type & kButtonsMask) == kOkButton && std::none_of(g_unshown.begin(), g_unshown.end(), same)) {
      if (g_unshown.size() == kUnshownKept) g_unshown.erase(g_unshown.begin());
      g_unshown.push_back({text, type});
    }
  }
  if (!handler) return 0;
  return handler(text, caption ? caption : L"", type);
}

std::vector<SUnshownDriverBox> TakeUnshownDriverBoxes() {
  std::lock_guard<std::mutex> lock(g_lock);
  return std::exchange(g_unshown, {});
}
