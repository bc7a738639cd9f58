#include "dialogs/app/splash/SplashWindow.h"

#include <chrono>
#include <thread>

#include "app/ui/shell/ShellUtils.h"
#include "core/locale/Localization.h"
#include "core/screen/ScreenMetrics.h"
#include "dialogs/app/about/ProductName.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kPortrait = 131, kLandscape = 10005, kTall = 11005;
constexpr uint32_t kCloseSleepMs = 50;

DialogItemTemplate Centred(int id, int y, int width, int height, const wchar_t* text) {
  DialogItemTemplate item = dlgt::Label(id, 4, y, width - 8, height, text);
  item.style |= SS_CENTER;
  return item;
}

DialogTemplate SplashTemplate(int id, int width) {
  dlgt::Items items = {
      Centred(CSplashWindow::kTitleId, 6, width, 12, L"Owner"),
      Centred(CSplashWindow::kVersionId, 20, width, 12, L""),
      Centred(CSplashWindow::kStatusId, 36, width, 12, L"Loading. Please wait..."),
      {CSplashWindow::kProgressId, L"msctls_progress32", L"", 8, 52, width - 16, 8, WS_CHILD | WS_VISIBLE | WS_BORDER, 0},
      Centred(1197, 66, width, 10, L"Copyright (C) Skarvel. All rights reserved."),
  };
  return FontDialogTemplate(id, WS_POPUP | WS_BORDER, L"", width, 80, std::move(items));
}

void SetText(HWND window, int id, const std::wstring& text) {
  if (HWND control = GetDlgItem(window, id)) SetWindowText(control, text);
}

LRESULT SendToItem(HWND window, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(window, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

intptr_t SplashProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

}  // namespace

void RegisterSplashTemplates() {
  RegisterDialogTemplate(SplashTemplate(kPortrait, 150));
  RegisterDialogTemplate(SplashTemplate(kLandscape, 200));
  RegisterDialogTemplate(SplashTemplate(kTall, 150));
}

CSplashWindow::CSplashWindow(std::wstring title, HWND parent, uint32_t minimumMs)
    : m_title(std::move(title)), m_parent(parent), m_minimumMs(minimumMs) {}

void CSplashWindow::Show(int stepCount) {
  m_count = stepCount;
  m_counter = 0;
  if (m_window) {
    UpdateProgress();
    return;
  }
  const auto tmpl = FindDialogTemplate(SelectDialogTemplate(kPortrait, kLandscape, kTall));
  if (!tmpl) return;
  m_window = CreateDialogIndirectParam(*tmpl, m_parent, &SplashProc, 0);
  if (!m_window) return;
  CenterWindow(m_window, m_parent, false);
  // Shown over the screen without taking the pilot's input from what is active.
  ShowWindow(m_window, SW_SHOWNA);
  SetText(m_window, kTitleId, m_title);
  SetText(m_window, kVersionId, GetProductVersionLine());
  SendToItem(m_window, kProgressId, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  UpdateProgress();
  m_openedTick = GetTickCount();
}

void CSplashWindow::SetTitle(const std::wstring& title) {
  m_title = title;
  if (!m_window) return;
  SetText(m_window, kTitleId, m_title);
  SetText(m_window, kVersionId, GetProductVersionLine());
  InvalidateRect(m_window, nullptr, true);
  UpdateWindow(m_window);
}

void CSplashWindow::SetStatusText(const std::wstring& text) {
  if (!m_window) return;
  ++m_counter;
  SetText(m_window, kStatusId, text);
  UpdateProgress();
}

void CSplashWindow::SetStatusTextId(CSplashWindow* splash, int32_t textId, const wchar_t* english) {
  if (splash) splash->SetStatusText(TranslatedText(textId, english));
}

void CSplashWindow::SetStep(int counter) {
  m_counter = counter;
  UpdateProgress();
}

void CSplashWindow::UpdateProgress() {
  if (!m_window) return;
  if (m_count != 0) {
    const int percent = static_cast<int>((m_counter * 100.0) / m_count + 0.5);
    SendToItem(m_window, kProgressId, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
  }
  UpdateWindow(m_window);
}

int CSplashWindow::GetProgress() const {
  return m_window ? static_cast<int>(SendToItem(m_window, kProgressId, PBM_GETPOS, 0, 0)) : 0;
}

void CSplashWindow::Close() {
  if (!m_window) return;
  while (GetTickCount() - m_openedTick < m_minimumMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kCloseSleepMs));
  DestroyWindow(m_window);
  m_window = nullptr;
}
