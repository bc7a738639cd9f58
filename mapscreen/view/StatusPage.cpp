// The info page: the lines the program hands the view (the receiver's latest
// fix), taken with the frame's timer so the UI thread never waits for them.
#include "app/frame/StatusLines.h"
#include "config/settings/Settings.h"
#include "mapscreen/view/MapView.h"

void CMapView::OnFrameTimer(plat::UINT_PTR) {
  const bool taken = m_statusSource && m_statusSource->TryTake(m_statusLines);
  const int32_t index = g_settings ? g_settings->GetPageIndex() : 0;
  if (index >= 0 || !m_hWnd) return;
  // The text pages change without a fix: the timer draws them.
  if (taken || index != m_lastPageIndex) {
    RenderFrame();
    Invalidate(false);
  }
}

void CMapView::DrawStatusPage(const plat::RECT& rect) {
  if (!g_settings) return;
  g_settings->fonts[kFontStatSmall].SelectInto(&m_backBuffer);
  m_backBuffer.SetTextColor(0x000000);
  int y = rect.top + 2;
  for (const std::wstring& line : m_statusLines) {
    plat::SIZE size{0, 0};
    m_backBuffer.GetTextExtent(&size, line.c_str());
    m_backBuffer.TextOut(rect.left + 4, y, 0, nullptr, line.c_str(), 0);
    y += size.cy > 0 ? size.cy : 12;
  }
}
