#include "airspace/dialogs/NotamRefresh.h"

#include <utility>

namespace {
// Set and called on the UI thread only.
std::function<bool()>& Refresher() {
  static std::function<bool()> refresh;
  return refresh;
}
}  // namespace

void SetNotamRefreshSource(std::function<bool()> refresh) { Refresher() = std::move(refresh); }

bool RefreshNotamsNow() { return Refresher() ? Refresher()() : false; }
