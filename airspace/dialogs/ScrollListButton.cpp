/*
 * Scrolls tall content by one offset that stylus drags, a linked scroll bar and painting share. A
 * drag or bar event sets the offset and forces a paint at once. The paint limits the offset by the
 * content height measured in the paint before, draws into the bitmap, copies it to the window,
 * then measures again and sets the bar's range.
 */
#include "airspace/dialogs/ScrollListButton.h"

#include <algorithm>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"
#include "render/canvas/DibCanvas.h"

using namespace plat;

namespace {
constexpr int kPageLines = 10;
}

CScrollListButton::CScrollListButton() = default;
CScrollListButton::~CScrollListButton() = default;

void CScrollListButton::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (!m_canvas) {
    m_canvas = std::make_unique<CDibCanvas>();
    m_canvas->Resize(std::max(width, 1), std::max(height, 1), false);
  }
  m_canvas->FillRect(client, RGB(255, 255, 255));
  if (m_contentHeight > 0) {
    const int before = m_offset;
    if (m_offset > 0) m_offset = 0;
    // Keeps the content's end from rising above the button's bottom edge: with height 100, content
    // 250 and offset -180 only 70 pixels would be filled, so the offset becomes -150. Content
    // shorter than the button goes back to 0.
    if (m_offset < 0 && m_contentHeight + m_offset < height) m_offset = std::min(0, height - m_contentHeight);
    // The correction also moves the base of a running drag. Without it, a drag past the end would
    // have to be taken back in full before the content moved again.
    m_committed += m_offset - before;
  }
  RECT content = client;
  content.top += m_offset;
  if (m_bar) m_bar->SetScrollPos(-m_offset, true);
  HDC canvasDc = m_canvas->GetDC();
  HGDIOBJ oldFont = SelectObject(canvasDc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)));
  const int bottom = DrawContent(canvasDc, content);
  SelectObject(canvasDc, oldFont);
  BitBlt(dc, 0, 0, width, height, canvasDc, 0, 0, SRCCOPY);
  EndPaint(m_hWnd, &ps);
  // The returned y includes the scroll offset, so it is taken out again: bottom 100 at offset -150
  // means a height of 250.
  m_contentHeight = bottom - m_offset;
  if (m_bar) m_bar->SetScrollRange(0, std::max(0, m_contentHeight - height), true);
}

void CScrollListButton::MoveTo(int offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  Invalidate(true);
  UpdateWindow();
}

void CScrollListButton::OnScrollBar(int code, int position, CScrollBar* bar) {
  if (!bar || bar != m_bar || code == SB_ENDSCROLL) return;
  int low = 0, high = 0;
  bar->GetScrollRange(&low, &high);
  int at = code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? position : bar->GetScrollPos();
  switch (code) {
    case SB_LINEUP: if (at > low) --at; break;
    case SB_LINEDOWN: ++at; break;
    case SB_PAGEUP: at = std::max(low, at - kPageLines); break;
    case SB_PAGEDOWN: at += kPageLines; break;
    default: break;
  }
  at = std::clamp(at, low, std::max(low, high));
  bar->SetScrollPos(at, true);
  // The bar counts up from 0 while the offset goes negative: position 30 is offset -30.
  m_committed = -at;
  MoveTo(-at);
}

LRESULT CScrollListButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    // Painting covers the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
      m_press = at;
      m_pressed = true;
      return 0;
    case WM_MOUSEMOVE:
      if (m_pressed) MoveTo(m_committed + (at.y - m_press.y));
      return 0;
    case WM_LBUTTONUP:
      m_committed = m_offset;
      m_pressed = false;
      return 0;
    default: break;
  }
  return CButton::WindowProc(msg, wParam, lParam);
}
