#include "airspace/dialogs/NotamRefresh.h"

#include <mutex>
#include <utility>

namespace {
// Set by the receiver run (main thread), called by the dialogs (UI thread):
// the lock is held through a call, so the thread asked outlives it.
std::mutex g_lock;
std::function<bool()>& Refresher() {
  static std::function<bool()> refresh;
  return refresh;
}
}  // namespace

void SetNotamRefreshSource(std::function<bool()> refresh) {
  std::lock_guard<std::mutex> guard(g_lock);
  Refresher() = std::move(refresh);
}

bool RefreshNotamsNow() {
  std::lock_guard<std::mutex> guard(g_lock);
  return Refresher() ? Refresher()() : false;
}
