// Pan mode's start and end, and its time-out: while a flight is logged, a map
// left panned for ten seconds goes back to the orientation it had before, so
// the glider is not lost off the screen in flight.
#include <algorithm>
#include <atomic>

#include "app/frame/FrameApp.h"
#include "app/frame/MainFrame.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/thread/TickCount.h"
#include "mapscreen/view/MapView.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/window/window.h"

namespace {
constexpr uint32_t kPanTimeoutMs = 10000;
constexpr uint32_t kAllMapChanges = 0xFFFFFFFF;
constexpr uint32_t kOrientationChange = 2;
constexpr int kAirplaneSymId = 10;
std::atomic<CMapView::LoggingQuery> g_logging{nullptr};
}  // namespace

void CMapView::SetFlightLoggingSource(LoggingQuery source) { g_logging = source; }

void CMapView::EnterPanMode(CMapPage& page) {
  plat::POINT saved{m_clientWidth / 2, m_clientHeight / 2};
  if (const CMapSym* plane = page.FindSym(kAirplaneSymId)) {
    const plat::RECT& r = plane->rect;
    if (r.left || r.top || r.right || r.bottom) plane->GetCenter(saved);
  }
  {
    auto lock = g_settings->WriteLock();
    page.orientationBeforePan = page.mapOrientation;
    page.panSymX = saved.x;
    page.panSymY = saved.y;
    page.panLon = m_currentFix.longitude;
    page.panLat = m_currentFix.latitude;
    page.panExtra[0] = page.panExtra[1] = 0;
    page.panScale = page.screenDist;
    page.mapOrientation = kPanMode;
  }
  m_panCentred = true;
  m_panSymSaved = true;
  m_panTimerTick = std::max<uint32_t>(plat::GetTickCount(), 1);
  if (m_hWnd && plat::GetFocus() != m_hWnd) plat::SetFocus(m_hWnd);
}

void CMapView::LeavePanMode(CMapPage& page) {
  auto lock = g_settings->WriteLock();
  page.mapOrientation = page.orientationBeforePan;
  // A pan mode this view did not begin (the Map page's orientation) saved no place.
  if (CMapSym* plane = page.FindSym(kAirplaneSymId); plane && m_panSymSaved)
    plane->CenterOn(plat::POINT{page.panSymX, page.panSymY}, m_clientWidth, m_clientHeight);
  m_panSymSaved = false;
  m_panTimerTick = 0;
}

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
  LeavePanMode(*page);
  if (app) app->ApplyChanges(kOrientationChange);
  Refresh(1);
}
