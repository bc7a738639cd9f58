// The text pages' timer: the lines the program hands the view (the
// receiver's latest fix), taken with the frame's timer so the UI thread never
// waits for them, and the pages drawn again without a fix.
#include "app/frame/StatusLines.h"
#include "config/settings/Settings.h"
#include "mapscreen/view/MapView.h"
#include "platform/os/thread/sync.h"

void CMapView::OnFrameTimer(plat::UINT_PTR) {
  StepPanTimer();
  const bool taken = m_statusSource && m_statusSource->TryTake(m_statusLines);
  const int32_t index = g_settings ? g_settings->GetPageIndex() : 0;
  if (index >= 0 || !m_hWnd) return;
  // The text pages change without a fix: the timer draws them.
  const uint32_t now = plat::GetTickCount();
  if (taken || index != m_lastPageIndex || now - m_textPageTick >= 1000) {
    m_textPageTick = now;
    RenderFrame();
    Invalidate(false);
  }
}
