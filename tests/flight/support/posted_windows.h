#pragma once
// A window layer for the "Target" thread's posts: windows are handles the
// test makes up, alive until the test destroys them; each post is recorded.
#include <set>
#include <utility>
#include <vector>

#include "input/device/DeviceWindows.h"

namespace mvtest {

class PostedWindows : public IDeviceWindows {
 public:
  PostedWindows() { SetDeviceWindows(this); }
  ~PostedWindows() override { SetDeviceWindows(nullptr); }

  static plat::HWND Window(uintptr_t n) { return reinterpret_cast<plat::HWND>(n); }
  void Destroy(plat::HWND window) { alive.erase(window); }

  bool IsAlive(plat::HWND window) override {
    asked.push_back(window);
    return alive.count(window) > 0;
  }
  void PostUnique(plat::HWND window, plat::UINT message, plat::WPARAM, plat::LPARAM) override {
    posts.emplace_back(window, message);
  }
  void DropPosted(plat::HWND, plat::UINT) override {}

  std::set<plat::HWND> alive;
  std::vector<plat::HWND> asked;
  std::vector<std::pair<plat::HWND, plat::UINT>> posts;
};

}  // namespace mvtest
