/*
 * Paints a grey view with a centred wait text into the back buffer and pushes it to the window;
 * switching off does nothing here.
 */
#include <string>

#include "core/locale/Localization.h"
#include "mapscreen/view/MapView.h"

namespace {
constexpr plat::COLORREF kLightGrey = 0xC0C0C0;
}  // namespace

void CMapView::ShowPleaseWait(bool on) {
  if (!on) return;
  m_pleaseWait = true;
  m_backBuffer.FillRect(m_clientRect, kLightGrey);
  m_backBuffer.SetFont(nullptr);
  m_backBuffer.SetTextColor(0);
  const std::wstring text = TranslatedText(45699, L"Please wait...");
  plat::RECT r = m_clientRect;
  m_backBuffer.DrawText(text.c_str(), &r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, 0, 0);
  if (m_hWnd) {
    // Invalidate only marks the window; UpdateWindow has it painted before this returns.
    Invalidate(false);
    UpdateWindow();
  }
}
