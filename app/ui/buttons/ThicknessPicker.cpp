/*
 * Shows the widths as rows of equal height, the first being m_min, and turns a point or an arrow
 * key into a width. Both inputs go through ThicknessList::Select, which sends the change to the
 * picker's own window; the base class stores it while tracking is on, and the list is repainted
 * from m_value. The button face and the rows share DrawThicknessSample.
 */
#include "app/ui/buttons/ThicknessPicker.h"

#include <algorithm>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CThicknessPicker, CPickerButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

// The dropped list: one entry per width, the current one highlighted.
struct ThicknessList {
  static constexpr const wchar_t* kClass = L"MvThicknessList";

  static int EntryHeight(const CThicknessPicker& p) {
    RECT client;
    p.GetClientRect(&client);
    // A row is as high as the button's inside; the minimum of 4 also keeps the division in
    // PopupPointAt away from zero.
    return std::max(4, static_cast<int>(client.bottom) - 2 * GetSystemMetrics(SM_CYEDGE));
  }

  static void Paint(HWND hwnd, CThicknessPicker& p) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int h = EntryHeight(p);
    for (uint32_t w = p.m_min; w <= p.m_max; ++w) {
      // With m_min 2 and rows of 16, width 5 is row 3, from 48 to 64.
      const int top = static_cast<int>(w - p.m_min) * h;
      RECT entry{0, top, client.right, top + h};
      if (w == p.m_value) FillRect(dc, &entry, GetSysColorBrush(COLOR_HIGHLIGHT));
      DrawThicknessSample(dc, entry, w);
    }
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
  }

  static void Select(HWND hwnd, CThicknessPicker& p, uint32_t width) {
    width = std::clamp(width, p.m_min, p.m_max);
    // SendMessage returns after the picker has handled the change, so the repaint below finds the
    // new m_value.
    SendMessage(p.m_hWnd, WM_THICKNESS_CHANGED, width, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
};

void DrawThicknessSample(HDC dc, const RECT& r, uint32_t width) {
  // The bar is no higher than the area: width 30 in 16 pixels gives 16, while width 5 is drawn 5
  // high, starting 5 below the top.
  const int h = static_cast<int>(std::min<uint32_t>(width, static_cast<uint32_t>(std::max(1, static_cast<int>(r.Height())))));
  const int top = r.top + (r.Height() - h) / 2;
  const RECT bar{r.left + 3, top, r.right - 3, top + h};
  FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

CThicknessPicker::CThicknessPicker()
    : CPickerButton(PickerMessages{WM_THICKNESS_CHANGED, WM_THICKNESS_OPENED, WM_THICKNESS_CLOSED, WM_THICKNESS_ACCEPTED,
                                   WM_THICKNESS_CANCELLED}) {}

void CThicknessPicker::SetRange(uint32_t minimum, uint32_t maximum) {
  m_min = minimum;
  m_max = maximum;
  // std::clamp needs a lower bound that is not above the upper one; a reversed range such as 5 to
  // 3 counts as 5 to 5.
  m_value = std::clamp(m_value, m_min, std::max(m_min, m_max));
}

uint32_t CThicknessPicker::SetThickness(uint32_t width) {
  const uint32_t previous = m_value;
  m_value = std::clamp(width, m_min, std::max(m_min, m_max));
  // Before the window exists, the value is just stored.
  if (m_hWnd) Invalidate();
  return previous;
}

void CThicknessPicker::DrawItem(DRAWITEMSTRUCT* di) {
  const RECT inner = DrawFrame(di);
  FillRect(di->hDC, &inner, GetSysColorBrush((di->itemState & ODS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW));
  if (di->itemState & ODS_FOCUS) {
    RECT focus{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    FillRect(di->hDC, &focus, GetSysColorBrush(COLOR_HIGHLIGHT));
    DrawFocusRect(di->hDC, &focus);
  }
  DrawThicknessSample(di->hDC, inner, m_value);
}

void CThicknessPicker::OpenPicker() {
  RECT own;
  GetWindowRect(&own);
  OpenPopup(ThicknessList::kClass, own.Width(), static_cast<int>(m_max - m_min + 1) * ThicknessList::EntryHeight(*this));
}

void CThicknessPicker::PaintPopup(HWND popup) { ThicknessList::Paint(popup, *this); }

void CThicknessPicker::PopupPointAt(HWND popup, POINT at) {
  // Whole rows are counted: y 40 with rows of 16 is row 2, so m_min + 2.
  ThicknessList::Select(popup, *this, m_min + static_cast<uint32_t>(at.y / ThicknessList::EntryHeight(*this)));
}

void CThicknessPicker::PopupKey(HWND popup, UINT vk) {
  // Up is tested here because the width is unsigned: 0 - 1 would wrap and be clamped to the
  // maximum. Down relies on the clamp in Select.
  if (vk == VK_UP && m_value > m_min) ThicknessList::Select(popup, *this, m_value - 1);
  else if (vk == VK_DOWN) ThicknessList::Select(popup, *this, m_value + 1);
}
