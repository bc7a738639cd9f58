// Pan mode's time-out: while a flight is logged, a map left panned for ten
// seconds goes back to the orientation it had before, so the glider is not
// lost off the screen in flight.
#include <algorithm>
#include <atomic>

#include "app/frame/FrameApp.h"
#include "app/frame/MainFrame.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/thread/TickCount.h"
#include "mapscreen/view/MapView.h"
#include "platform/os/thread/sync.h"

namespace {
constexpr uint32_t kPanTimeoutMs = 10000;
constexpr uint32_t kAllMapChanges = 0xFFFFFFFF;
constexpr uint32_t kOrientationChange = 2;
std::atomic<CMapView::LoggingQuery> g_logging{nullptr};
}  // namespace

void CMapView::SetFlightLoggingSource(LoggingQuery source) { g_logging = source; }

void CMapView::StepPanTimer() {
  if (m_panTimerTick == 0 || !g_settings) return;
  CMapPage* page = nullptr;
  if (!g_settings->GetCurrentPage(page) || !page || page->mapOrientation != kPanMode) return;
  auto* frame = dynamic_cast<CMainFrame*>(GetParent());
  CFrameApp* app = frame ? &frame->GetFrameApp() : nullptr;
  // The map still works on a change: the pan's time starts again.
  if (app && app->MapChangesPending(kAllMapChanges)) {
    m_panTimerTick = std::max<uint32_t>(plat::GetTickCount(), 1);
    return;
  }
  const LoggingQuery logging = g_logging.load();
  if (!logging || !logging() || TicksSince(m_panTimerTick) <= kPanTimeoutMs) return;
  {
    auto lock = g_settings->WriteLock();
    page->mapOrientation = page->orientationBeforePan;
  }
  m_panTimerTick = 0;
  if (app) app->ApplyChanges(kOrientationChange);
  Refresh(1);
}
