/*
 * Gathers helpers for windows, messages, fonts and settings pages that mostly work independently
 * of each other. The last title and the current settings page are kept in plain globals without a
 * lock. The page is only pointed to, not owned, so whoever sets it must clear it before the page
 * is destroyed.
 */
#include "app/ui/shell/ShellUtils.h"

#include <algorithm>
#include <cwctype>

#include "config/settings/Settings.h"
#include "core/style/FontDesc.h"
#include "core/screen/ShellCompat.h"
#include "platform/os/fs/path_map.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

namespace {

std::wstring g_title;
CMapPage* g_settingsPage = nullptr;
int32_t g_settingsPageIndex = -1;

}  // namespace

int SetWindowTitle(plat::HWND window, const std::wstring& text) {
  if (window == nullptr) return 0;
  // One title is kept for all windows, so GetWindowTitle gives the last one set, whichever window
  // it was for.
  g_title = text;
  CompatSHSetNavBarText(window, text.c_str());
  return 1;
}

std::wstring GetWindowTitle() { return g_title; }

void CenterWindow(plat::HWND window, plat::HWND parent, bool atTop) {
  plat::RECT own;
  if (!plat::GetWindowRect(window, &own)) return;
  plat::RECT area;
  if (parent) {
    plat::GetClientRect(parent, &area);
    plat::POINT origin{0, 0};
    plat::ClientToScreen(parent, &origin);
    // A client rectangle starts at 0, so its right and bottom are the size; it is moved to screen
    // coordinates to match the window's own rectangle.
    area = plat::RECT{origin.x, origin.y, origin.x + area.right, origin.y + area.bottom};
  } else {
    plat::SystemParametersInfo(plat::SPI_GETWORKAREA, 0, &area, 0);
  }
  const auto style = static_cast<plat::DWORD>(plat::GetWindowLong(window, plat::GWL_STYLE));
  // A window 400 wide in an area from 0 to 480 lands at 40; one 600 wide would get -60 and is held
  // at 0.
  int x = std::max<int>(0, area.left + (area.Width() - own.Width()) / 2);
  int y = std::max<int>(0, atTop ? area.top : area.top + (area.Height() - own.Height()) / 2);
  // A captioned window that would reach below the area is moved up until its caption lies above
  // the area's top: with top 52, frame 3 and caption 26, y becomes 32.
  if ((style & plat::WS_CAPTION) == plat::WS_CAPTION && plat::GetMainWindow() && y + own.Height() > area.bottom) {
    y = std::max(0, 2 * plat::GetSystemMetrics(plat::SM_CYFIXEDFRAME) + static_cast<int>(area.top) -
                        plat::GetSystemMetrics(plat::SM_CYCAPTION));
  }
  plat::POINT at{x, y};
  // A child window is positioned relative to its parent's client area, not the screen.
  if (style & plat::WS_CHILD) plat::ScreenToClient(plat::GetParent(window), &at);
  plat::SetWindowPos(window, parent ? nullptr : plat::HWND_TOPMOST, at.x, at.y, 0, 0,
                     plat::SWP_NOSIZE | plat::SWP_NOACTIVATE | (parent ? plat::SWP_NOZORDER : 0));
}

// Cuts behind the last digit: "12.5 km" leaves the number "12.5" and the text " km", blank
// included. Without a digit both strings stay as they were.
void SplitNumberAndUnit(std::wstring& text, std::wstring& number) {
  size_t last = text.size();
  while (last > 0 && !std::iswdigit(static_cast<wint_t>(text[last - 1]))) --last;
  if (last == 0) return;
  number = text.substr(0, last);
  text.erase(0, last);
}

bool PostMessageUnique(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  // The namespace is needed here; without it the function would call itself.
  return plat::PostMessageUnique(window, message, wParam, lParam) != 0;
}

void SetCurrentSettingsPage(CMapPage* page, int32_t index) {
  g_settingsPage = page;
  g_settingsPageIndex = index;
}

bool GetCurrentSettingsPageObject(CMapPage*& page) {
  page = g_settingsPage;
  return page != nullptr;
}

bool GetCurrentSettingsPage(int32_t& index) {
  // The index is written in either case, but counts only when the result is true.
  index = g_settingsPageIndex;
  return g_settingsPage != nullptr;
}

bool FontDescEquals(const plat::LOGFONTW* a, const plat::LOGFONTW* b) {
  // A missing description on either side counts as equal, so true does not prove that both fonts
  // exist.
  if (a == nullptr || b == nullptr) return true;
  return a->lfHeight == b->lfHeight && a->lfWidth == b->lfWidth && a->lfEscapement == b->lfEscapement &&
         a->lfOrientation == b->lfOrientation && a->lfWeight == b->lfWeight && a->lfItalic == b->lfItalic &&
         a->lfUnderline == b->lfUnderline && a->lfStrikeOut == b->lfStrikeOut && a->lfCharSet == b->lfCharSet &&
         a->lfOutPrecision == b->lfOutPrecision && a->lfClipPrecision == b->lfClipPrecision &&
         a->lfQuality == b->lfQuality && a->lfPitchAndFamily == b->lfPitchAndFamily &&
         plat::NamesEqualNoCase(a->lfFaceName, b->lfFaceName);
}

bool FontDescEquals(const CFontDesc* a, const CFontDesc* b, bool withColour) {
  if (a == nullptr || b == nullptr) return true;
  // Zeroed so that fields GetLogFont might leave alone do not compare as different.
  plat::LOGFONTW fa{};
  plat::LOGFONTW fb{};
  a->GetLogFont(&fa);
  b->GetLogFont(&fb);
  return FontDescEquals(&fa, &fb) && (!withColour || a->GetColor() == b->GetColor());
}

int32_t GetBugMask() { return CSettings::GetBugMask(); }

void PumpUiMessages() {
  plat::MSG msg;
  // Takes the messages of all the thread's windows, so their handlers run inside this call and the
  // caller must expect its state to change.
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    if (msg.message == plat::WM_QUIT) {
      // The quit message was meant for the outer loop, so it is posted again with its exit code.
      // Returning at once matters, or this loop would keep fetching its own message.
      plat::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
  }
}

intptr_t ActivateWindowUnlessPowerPrompt(bool enabled, plat::HWND window) {
  if (!enabled) return 0;
  const plat::HWND front = plat::GetForegroundWindow();
  // Climbs the parents, so a front window below the wanted one counts as that window being active
  // already.
  for (plat::HWND w = front; w; w = plat::GetParent(w))
    if (w == window) return reinterpret_cast<intptr_t>(window);
  // Another front window is the program's own (the device's power-off prompt
  // and message boxes are other programs' windows, which never show here).
  if (front) return 1;
  // Reached only when there is no foreground window at all.
  return plat::SetForegroundWindow(window);
}
