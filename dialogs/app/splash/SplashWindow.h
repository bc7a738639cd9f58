#pragma once
// The modeless progress window of the start-up, the save at exit and a data
// reload: a title line, the product and version line, a status line and a
// progress bar, over a background picture when its template names one (the
// owner is hidden meanwhile). The caller's thread is busy meanwhile, so every
// change is painted at once. UI thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/types.h"

class CDibImage;

// Templates 131, 10005, 11005 (a popup without caption).
void RegisterSplashTemplates();

class CSplashWindow {
 public:
  static constexpr int kStatusId = 1145;
  static constexpr int kProgressId = 1280;
  static constexpr int kTitleId = 1301;
  static constexpr int kVersionId = 1191;
  static constexpr int kRightsId = 1197;

  // The window is centred over parent; minimumMs: how long it stays at least
  // once shown; owner (may be null) is hidden while a background picture shows.
  CSplashWindow(std::wstring title, plat::HWND parent, uint32_t minimumMs, plat::HWND owner = nullptr);
  ~CSplashWindow();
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
  bool HasPicture() const { return m_picture != nullptr; }

 private:
  static intptr_t SplashProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
  void OnOpen(plat::HWND window);
  bool OnPaint(plat::HWND window);
  void UpdateProgress();

  std::wstring m_title;
  plat::HWND m_parent;
  uint32_t m_minimumMs;
  plat::HWND m_owner;
  bool m_ownerWasVisible = false;
  std::unique_ptr<CDibImage> m_picture;
  plat::HWND m_window = nullptr;
  uint32_t m_openedTick = 0;
  int m_counter = 0;
  int m_count = 0;
};
