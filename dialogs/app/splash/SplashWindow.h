#pragma once
// The modeless progress window of the start-up, the save at exit and a data
// reload: a title line, the product and version line, a status line and a
// progress bar. The caller's thread is busy meanwhile, so every change is
// painted at once. UI thread only.
#include <cstdint>
#include <string>

#include "platform/os/types.h"

// Templates 131, 10005, 11005 (a popup without caption).
void RegisterSplashTemplates();

class CSplashWindow {
 public:
  static constexpr int kStatusId = 1145;
  static constexpr int kProgressId = 1280;
  static constexpr int kTitleId = 1301;
  static constexpr int kVersionId = 1191;

  // The window is centred over parent; minimumMs: how long it stays at least once shown.
  CSplashWindow(std::wstring title, plat::HWND parent, uint32_t minimumMs);
  ~CSplashWindow() { Close(); }
  CSplashWindow(const CSplashWindow&) = delete;
  CSplashWindow& operator=(const CSplashWindow&) = delete;

  // Shows the window (or, when shown, only takes the new count); the step counter restarts.
  void Show(int stepCount);
  void SetTitle(const std::wstring& title);
  // One step further, with the text.
  void SetStatusText(const std::wstring& text);
  // The same with the translated text; nothing without a splash.
  static void SetStatusTextId(CSplashWindow* splash, int32_t textId, const wchar_t* english);
  void SetStep(int counter);
  // Waits out the minimum display time, then the window goes.
  void Close();

  plat::HWND GetWindow() const { return m_window; }
  // The bar's position, 0..100.
  int GetProgress() const;

 private:
  void UpdateProgress();

  std::wstring m_title;
  plat::HWND m_parent;
  uint32_t m_minimumMs;
  plat::HWND m_window = nullptr;
  uint32_t m_openedTick = 0;
  int m_counter = 0;
  int m_count = 0;
};
