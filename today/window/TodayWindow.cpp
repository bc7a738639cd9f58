/*
 * Connects a window of the Today screen to one object. Initialize registers the class, creates the
 * child window and prepares colour and font; from then on TodayWndProc forwards messages to the
 * object set by SetTodayWindowObject. That call must come before Initialize, or WM_CREATE misses
 * the object. Erasing the background decides m_watermark, which derived painting code can read.
 */
#include "today/window/TodayWindow.h"

#include <cwchar>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "today/item/TodayMessages.h"

namespace {

// Not owned here: whoever sets the object also clears it before deleting it.
CTodayWindow* g_window = nullptr;

plat::LRESULT TodayWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (g_window == nullptr) return plat::DefWindowProc(hwnd, msg, wParam, lParam);
  return g_window->WindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void SetTodayWindowObject(CTodayWindow* window) { g_window = window; }
CTodayWindow* GetTodayWindowObject() { return g_window; }

CTodayWindow::CTodayWindow(void* instance, std::wstring className, std::wstring windowName)
    : m_instance(instance), m_className(std::move(className)), m_windowName(std::move(windowName)) {}

CTodayWindow::~CTodayWindow() {
  if (m_icon) plat::DestroyIcon(m_icon);
  if (m_captionFont) plat::DeleteObject(m_captionFont);
}

plat::HWND CTodayWindow::Initialize(plat::HWND parent) {
  plat::WNDCLASS wc;
  wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
  wc.lpfnWndProc = TodayWndProc;
  // No class brush, since EraseBackground paints the whole background itself.
  wc.background = plat::kNoBackground;
  wc.lpszClassName = m_className;
  plat::RegisterClass(wc);  // one left registered by an earlier load is fine
  m_parent = parent;
  // Created as wide as the screen but with no height. WM_CREATE arrives during this call, so
  // WindowProc has already stored the handle when it returns.
  m_hwnd = plat::CreateWindowEx(0, m_className, m_windowName, plat::WS_CHILD | plat::WS_VISIBLE, 0, 0,
                                plat::GetSystemMetrics(plat::SM_CXSCREEN), 0, parent, 0);
  if (m_hwnd == nullptr) return nullptr;
  // Makes the next WM_TODAYCUSTOM_QUERYREFRESHCACHE report the item's height.
  m_refreshPending = true;
  // Needs the window handle for the device context, and must precede the first painting forced by
  // UpdateWindow below.
  Create(parent);
  plat::ShowWindow(m_hwnd, plat::SW_SHOWNORMAL);
  plat::InvalidateRect(m_hwnd, nullptr, plat::TRUE);
  plat::UpdateWindow(m_hwnd);
  return m_hwnd;
}

void CTodayWindow::Create(plat::HWND parent) {
  m_textColor = static_cast<plat::COLORREF>(plat::SendMessage(parent, TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
  plat::LOGFONTW font{};
  // The system font supplies the remaining fields; only face, height and weight are replaced.
  plat::GetObject(plat::GetStockObject(plat::SYSTEM_FONT), sizeof font, &font);
  wcsncpy(font.lfFaceName, L"Tahoma", plat::LF_FACESIZE - 1);
  plat::HDC dc = plat::GetDC(m_hwnd);
  // Half of 16 points: at 96 dots per inch 16 * 96 / 72 is 21, and halved in whole numbers 10.
  font.lfHeight = -((16 * plat::GetDeviceCaps(dc, plat::LOGPIXELSY)) / 72) / 2;
  plat::ReleaseDC(m_hwnd, dc);
  font.lfWeight = 400;
  if (m_captionFont) plat::DeleteObject(m_captionFont);
  m_captionFont = plat::CreateFontIndirect(&font);
}

plat::LRESULT CTodayWindow::EraseBackground(plat::HDC dc) {
  // Taken as true until the parent answers 0; then the flag is cleared and the plain window colour
  // fills the area.
  m_watermark = true;
  STodayDrawWatermarkInfo info;
  info.hdc = dc;
  plat::GetClientRect(m_hwnd, &info.rc);
  info.hwnd = m_hwnd;
  // SendMessage returns only after the parent has handled the message, so passing the address of a
  // local structure works.
  if (const plat::LRESULT drawn = plat::SendMessage(m_parent, TODAYM_DRAWWATERMARK, 0, reinterpret_cast<plat::LPARAM>(&info)))
    return drawn;
  m_watermark = false;
  plat::FillRect(dc, &info.rc, plat::GetSysColorBrush(plat::COLOR_WINDOW));
  return 0;
}

plat::LRESULT CTodayWindow::Default(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

plat::LRESULT CTodayWindow::WindowProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (msg) {
    case plat::WM_CREATE:
      m_hwnd = hwnd;
      // Answering -1 to WM_CREATE makes the system destroy the window, and Initialize then returns
      // null.
      if (OnCreate() == -1) return -1;
      return Default(hwnd, msg, wParam, lParam);
    case plat::WM_DESTROY:
      OnDestroy();
      Default(hwnd, msg, wParam, lParam);
      return 0;
    case plat::WM_PAINT: {
      plat::PAINTSTRUCT ps;
      // BeginPaint sends WM_ERASEBKGND when an erase is due, so m_watermark is settled before the
      // icon and caption are drawn.
      plat::HDC dc = plat::BeginPaint(hwnd, &ps);
      plat::RECT client;
      plat::GetClientRect(hwnd, &client);
      PaintIcon(dc, client);
      PaintCaption(dc, client);
      plat::EndPaint(hwnd, &ps);
      // The window is valid now: the default painting would only erase it again.
      return 0;
    }
    case plat::WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<plat::HDC>(wParam));
      // Answers 1 whichever way the background was drawn, which tells the system that no erasing
      // is left to do.
      return 1;
    case plat::WM_SETTINGCHANGE: return OnSettingChange();
    case plat::WM_NOTIFY: return OnNotify();
    case plat::WM_LBUTTONDOWN:
      OnLButtonDown();
      Default(hwnd, msg, wParam, lParam);
      return 0;
    case plat::WM_LBUTTONUP: OnLButtonUp(); return 0;
    case WM_TODAYCUSTOM_CLEARCACHE: return ClearCache();
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: return RefreshCacheHook(reinterpret_cast<TODAYLISTITEM*>(wParam));
    default: return Default(hwnd, msg, wParam, lParam);
  }
}
