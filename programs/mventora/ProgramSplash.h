#pragma once
// The splash window as the program shows it while it loads, reloads or
// saves: each status is said on the console as well. UI thread only.
#include <cstdint>
#include <memory>

#include "platform/os/types.h"

class CSplashWindow;

class CProgramSplash {
 public:
  CProgramSplash();
  ~CProgramSplash();
  // Shown over parent (the screen without one), or only a new step count when shown.
  void Show(plat::HWND parent, int stepCount, uint32_t minimumMs);
  // Nothing while not shown.
  void Status(int32_t textId, const wchar_t* english);
  void Close();

 private:
  std::unique_ptr<CSplashWindow> m_window;
};
