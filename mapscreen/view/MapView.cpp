#include "mapscreen/view/MapView.h"

#include "mapscreen/view/MapTaskTouch.h"
#include "render/fai/FaiArea.h"

#include "app/frame/FrameApp.h"
#include "app/frame/MainFrame.h"

#include <algorithm>
#include <atomic>

#include "core/objects/ItfBase.h"
#include "config/items/FastValue.h"
#include "config/items/MapSym.h"
#include "config/items/NavBoxLayout.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "flight/traffic/RadarEnum.h"
#include "mapscreen/items/side/SideSym.h"
#include "core/geo/UnitConverter.h"
#include "app/frame/FrameMessages.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiGuard.h"
#include "app/ui/dialogs/VtxPropSheet.h"
#include "input/device/DeviceManager.h"
#include "input/device/InstrumentTarget.h"
#include "input/InputSettings.h"
#include "input/reader/ReaderThread.h"
#include "mapscreen/view/InstrumentLink.h"
#include "mapscreen/view/TargetHandOn.h"
#include "mapscreen/view/MagneticRefresh.h"
#include "mapscreen/navbox/NavBoxRows.h"
#include "mapscreen/symbols/KestraSym.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/MapRotation.h"
#include "mapscreen/symbols/DirectionSyms.h"
#include "platform/os/thread/sync.h"
#include "render/traffic/WeatherEnum.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/display/display.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpEnumMid.h"

namespace {

constexpr wchar_t kViewClass[] = L"MapView";
constexpr int kMapViewAirplaneSymId = 10;
constexpr int kPoorFixFlag = 0x10;
constexpr uint32_t kFullUpdateReuseMs = 1500;
constexpr uint32_t kFastValueMs = 500;
constexpr int32_t kThermalViewCommand = 30120;

void RegisterViewClass() {
  plat::WNDCLASS wc;
  wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
  wc.lpfnWndProc = &plat::DefWindowProc;
  wc.lpszClassName = kViewClass;
  plat::RegisterClass(wc);  // false when it exists already
}

bool NoPosition(const CGpsFix& fix) {
  return fix.time == CMapView::kUnset || fix.longitude == CMapView::kUnset || fix.latitude == CMapView::kUnset;
}

bool NoPlace(const CGpsFix& fix) { return fix.longitude == CMapView::kUnset || fix.latitude == CMapView::kUnset; }

// Before the receiver's first fix the map stands where the glider was last
// seen (the profile keeps it; a new one starts at the terrain's centre), as
// the Reader's own fixes do while no data arrive.
void PlaceAtLastKnownPosition(CGpsFix& fix) {
  if (!NoPlace(fix)) return;
  double latitude = CMapView::kUnset, longitude = CMapView::kUnset, altitude = CMapView::kUnset;
  GetSimPosition(latitude, longitude, altitude);
  fix.latitude = latitude;
  fix.longitude = longitude;
  if (fix.gpsAltitude == CMapView::kUnset) fix.gpsAltitude = altitude;
}

constexpr plat::UINT_PTR kRestingTimerId = 0x4652;
constexpr plat::UINT kRestingTimerMs = 250;

CMapView* g_paneView = nullptr;                 // the UI thread's
std::atomic<plat::HWND> g_paneWindow{nullptr};  // its window, for the workers' notices

}  // namespace

CMapView::CMapView(CStatusLines* statusLines) : m_statusSource(statusLines) {
  m_sourceModeTick = plat::GetTickCount();
}

CMapView::~CMapView() {
  if (g_paneView == this) {
    g_paneView = nullptr;
    g_paneWindow = nullptr;
  }
  if (m_hWnd) {
    instrument_link::Unregister(m_hWnd);
    DestroyWindow();
  }
  ItfSafeRelease(m_tapAirspaces);
  ItfSafeRelease(m_tapAirspace);
  ItfSafeRelease(m_trafficSym);
  ItfSafeRelease(m_trafficEnum);
  ItfSafeRelease(m_weatherEnum);
}

CMapView* GetMapView() { return g_paneView; }

void CMapView::PostTaskNotice(int32_t kind, int32_t parameter) {
  if (const plat::HWND window = g_paneWindow.load())
    plat::PostMessage(window, kMsgNotice, static_cast<plat::WPARAM>(kind), static_cast<plat::LPARAM>(parameter));
}

void CMapView::PostApplyChanges(uint32_t bits) {
  if (const plat::HWND window = g_paneWindow.load()) plat::PostMessage(window, kMsgApplyChanges, bits, 0);
}

plat::HWND CMapView::PaneWindow() { return g_paneWindow.load(); }

bool CMapView::PaneSize(int32_t& width, int32_t& height) {
  if (!g_paneView) return false;
  width = g_paneView->m_clientWidth;
  height = g_paneView->m_clientHeight;
  return true;
}

bool CMapView::CurrentAirspeed(double& trueAirspeed, double& altitude) const {
  if (m_currentFix.airspeed == kUnset) return false;
  trueAirspeed = m_currentFix.airspeed;
  altitude = m_currentFix.navigationAltitude != kUnset ? m_currentFix.navigationAltitude : m_currentFix.gpsAltitude;
  return true;
}

void CMapView::ShowPageTransition(int direction) {
  constexpr plat::COLORREF kSlideFill = 0xC0C0C0;
  if (!m_hWnd || !m_backBuffer.GetImage()) return;
  plat::HDC dc = plat::GetDC(m_hWnd);
  AnimateSlide(direction, 0, 0, m_clientWidth, m_clientHeight, dc, m_backBuffer.GetDC(), kSlideFill);
  plat::ReleaseDC(m_hWnd, dc);
}

bool CMapView::CreateView(plat::HWND parent, const plat::RECT& rect) { return CreateChild(parent, rect, 0); }

bool CMapView::CreatePane(CWnd* parent, int id) {
  if (!parent) return false;
  plat::RECT client{0, 0, 0, 0};
  parent->GetClientRect(&client);
  if (!CreateChild(parent->m_hWnd, client, id)) return false;
  g_paneView = this;
  g_paneWindow = m_hWnd;
  return true;
}

bool CMapView::CreateChild(plat::HWND parent, const plat::RECT& rect, int id) {
  RegisterViewClass();
  const int screenW = std::max<int>(plat::GetSystemMetrics(plat::SM_CXSCREEN), rect.right - rect.left);
  const int screenH = std::max<int>(plat::GetSystemMetrics(plat::SM_CYSCREEN), rect.bottom - rect.top);
  // The whole screen's size, so that a relayout never waits for a new buffer.
  m_backBuffer.Resize(std::max(screenW, 1), std::max(screenH, 1), true);
  m_liveSnapshot.Resize(std::max(screenW, 1), std::max(screenH, 1), true);
  m_backBuffer.FillRect({0, 0, screenW, screenH}, 0xFFFFFF);
  const plat::DWORD style = plat::WS_CHILD | plat::WS_VISIBLE;
  if (!CreateEx(0, kViewClass, L"", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                parent, id)) {
    return false;
  }
  OnSize(rect.right - rect.left, rect.bottom - rect.top);
  instrument_link::Register(m_hWnd);
  return true;
}

void CMapView::OnFix(const CGpsFix& fix) {
  {
    std::lock_guard<std::mutex> lock(m_viewLock);
    m_incomingFix.Copy(fix);
  }
  if (m_hWnd && !m_updateAsked.exchange(true))
    ::PostMessageUnique(m_hWnd, kMsgUpdate, static_cast<plat::WPARAM>(fix.quality) << 8, 0);
}

void CMapView::DropQueuedUpdates() {
  plat::MSG msg;
  while (m_hWnd && plat::PeekMessage(&msg, m_hWnd, kMsgUpdate, kMsgUpdate, plat::PM_REMOVE)) {
  }
  m_updateAsked = false;
}

void CMapView::RedrawIncoming() {
  CGpsFix incoming;
  {
    std::lock_guard<std::mutex> lock(m_viewLock);
    incoming.Copy(m_incomingFix);
  }
  OnFix(incoming);
}

void CMapView::OnValue(double fastVario) {
  {
    std::lock_guard<std::mutex> lock(m_viewLock);
    m_incomingVario = fastVario;
  }
  if (m_hWnd) ::PostMessageUnique(m_hWnd, kMsgFastValue, 0, 0);
}

plat::LRESULT CMapView::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // A fault in a handler is reported and the message counts as handled.
  return GuardUiCall<plat::LRESULT>(1, [&]() -> plat::LRESULT {
    const plat::POINT point{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
    const uint32_t flags = static_cast<uint32_t>(wParam);
    switch (msg) {
      case plat::WM_LBUTTONDOWN: OnLButtonDown(flags, point); return 0;
      case plat::WM_MOUSEMOVE: OnMouseMove(flags, point); return 0;
      case plat::WM_LBUTTONUP: OnLButtonUp(flags, point); return 0;
      case kMsgTap: OnTap(flags, point); return 0;
      case kMsgCommandEntry:
        OnCommandEntry(static_cast<int32_t>(wParam & 0xFFFF), static_cast<int32_t>(lParam));
        return 0;
      default: break;
    }
    if (OnFrameInput(msg, wParam, lParam)) return 0;
    if (instrument_link::OnMessage(msg, wParam, lParam)) return 0;
    switch (msg) {
      case kMsgUpdate: OnFixUpdate(wParam); return 0;
      case kMsgNotice: OnNotice(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam)); return 0;
      case kMsgFastValue: OnFastValue(); return 0;
      case kMsgThermalView: OnThermalViewRequest(); return 0;
      case kMsgApplyChanges:
        if (CMainFrame* frame = dynamic_cast<CMainFrame*>(GetParent()))
          frame->GetFrameApp().ApplyChanges(static_cast<uint32_t>(wParam));
        return 0;
      case plat::WM_PAINT: OnPaint(); return 0;
      case plat::WM_TIMER:
        if (wParam == kRestingTimerId) {
          Refresh(1);
          return 0;
        }
        if (wParam != CFramePace::kTimerId) return CWnd::WindowProc(msg, wParam, lParam);
        if (plat::WPARAM update = 0; m_framePace.TakeDue(m_hWnd, update)) {
          m_updateAsked = false;
          OnUpdate(update, 0);
        }
        return 0;
      case plat::WM_SIZE: OnSize(plat::LOWORD(lParam), plat::HIWORD(lParam)); return 0;
      default: return CWnd::WindowProc(msg, wParam, lParam);
    }
  });
}

void CMapView::OnUpdate(plat::WPARAM wParam, plat::LPARAM) {
  const uint32_t now = plat::GetTickCount();
  m_lastUpdateTick = now;
  const int mode = static_cast<int>(wParam);
  if (mode == 1 || mode == 2) {
    // Interaction reuses the last fix for a while; after that it is a full update without a new fix.
    if (now - m_lastFullUpdateTick > kFullUpdateReuseMs) wParam &= ~static_cast<plat::WPARAM>(0xFF);
  } else {
    std::lock_guard<std::mutex> lock(m_viewLock);
    m_currentFix.Copy(m_incomingFix);
  }
  const bool newFix = mode != 1 && mode != 2;
  PlaceAtLastKnownPosition(m_currentFix);
  if (NoPosition(m_currentFix) && !NoPlace(m_currentFix)) {
    DrawRestingMap();
  } else if (!NoPosition(m_currentFix)) {
    StopRestingTimer();
    if (wParam != 1) {
      UpdateTrafficEnums();
      FollowTrafficTarget();
      UpdateTarget();
    }
    BlinkAircraft();
    m_poorFixCounter = (m_currentFix.flags & kPoorFixFlag) ? (m_poorFixCounter + 1) % 10 : 0;
    if (newFix) {
      UpdateSourceMode();
      PopUpFlightProps();
      if (m_currentFix.quality >= fix::kOk) KeepLastKnownPosition(m_currentFix);
      if (g_activeUnits) RefreshMagneticVariation(*g_activeUnits, m_currentFix);
      m_lastFullUpdateTick = now;
      CheckThermalAutoClose();
      m_clock.Update(g_settings && g_settings->system.clockSync, m_currentFix.quality > 3, m_currentFix.time,
                     HostClockDays());
    }
    int32_t pageIndex = 0;
    CMapPage* page = nullptr;
    if (g_settings && g_settings->GetCurrentPageAndIndex(pageIndex, page) && page) {
      UpdateThermalZoom(*page);
      SetUpProjection(*page);
      UpdateItems(*page, wParam);
      UpdateTaskSym(*page);
    }
    UpdateNotices();
    RenderFrame();
    m_framePace.OnFrame();
    ++m_frames;
    if (m_hWnd) {
      Invalidate(false);
      if (wParam != 0) UpdateWindow();
    }
  }
  m_backBuffer.SetFont(nullptr);
  // A fix that came while the frame was drawn keeps its queued update: it is
  // drawn next, at the display's pace, never left for a fix that may not come.
}

// No fix with a time yet: the map where the glider was last seen, its screen
// items as they stand. The "Map" thread's picture comes later: the view looks
// again until it is there, as no fix may come to ask for a frame.
void CMapView::DrawRestingMap() {
  int32_t pageIndex = 0;
  CMapPage* page = nullptr;
  if (g_settings && g_settings->GetCurrentPageAndIndex(pageIndex, page) && page) SetUpProjection(*page);
  UpdateNotices();
  RenderFrame();
  ++m_frames;
  if (!m_hWnd) return;
  Invalidate(false);
  UpdateWindow();
  if (HasBackground() || !g_settings || g_settings->GetPageIndex() < 0) StopRestingTimer();
  else if (!m_restingTimer) m_restingTimer = SetTimer(kRestingTimerId, kRestingTimerMs) != 0;
}

void CMapView::StopRestingTimer() {
  if (!m_restingTimer) return;
  m_restingTimer = false;
  if (m_hWnd) KillTimer(kRestingTimerId);
}

// The assistant's request: the thermal view command, as opened automatically.
void CMapView::OnThermalViewRequest() { RunViewCommand(kThermalViewCommand, 1); }

// A new fix: drawn now, or when the display's pace allows (with the newest
// fix then; the Reader posts nothing more meanwhile).
void CMapView::OnFixUpdate(plat::WPARAM wParam) {
  if (m_framePace.Defer(m_hWnd, wParam)) return;
  m_updateAsked = false;
  OnUpdate(wParam, 0);
}

void CMapView::UpdateTarget() {
  if (m_target.latitude != kUnset) {
    m_target.Update(m_currentFix, true, true, false);
    m_target.CalcFinalGlide(m_currentFix);
  }
  // The "Target" thread and the instruments hear the target the pilot flies to.
  HandTargetOn(m_currentFix, m_target);
}

// A good fix is the last known position: the Reader's fixes made while no
// data arrive stay there, and the profile keeps it for the next start.
void CMapView::KeepLastKnownPosition(const CGpsFix& fix) {
  SetLastKnownPosition(fix.latitude, fix.longitude, fix.gpsAltitude, fix.track, fix.groundSpeed);
  if (!g_settings) return;
  auto lock = g_settings->WriteLock();
  CInputSettings& input = g_settings->input;
  const auto keep = [](double& field, double value) {
    if (value != kUnset) field = value;
  };
  keep(input.simLat, fix.latitude);
  keep(input.simLon, fix.longitude);
  keep(input.simTrk, fix.track);
  keep(input.simSpeed, fix.groundSpeed);
}

// While fixes are poor (no data, or no 3D fix) the aircraft shows every
// other update: the pilot sees the map is not where the glider is.
void CMapView::BlinkAircraft() {
  int32_t pageIndex = 0;
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPageAndIndex(pageIndex, page) || !page) return;
  if (auto* plane = dynamic_cast<CAirplaneSym*>(page->FindSym(kMapViewAirplaneSymId)))
    plane->SetDrawEnabled(m_poorFixCounter % 2 == 0);
}

void CMapView::UpdateSourceMode() {
  CReaderThread* reader = m_reader.load();
  const int mode = reader ? reader->GetSourceMode() : m_inputMode;
  if (mode == m_sourceMode) return;
  m_sourceMode = mode;
  m_sourceModeTick = plat::GetTickCount();
  m_flightPropsPending = mode == 1;
  m_clock.SetSourceMode(mode);
}

void CMapView::PopUpFlightProps() {
  constexpr uint32_t kAfterMs = 35000;
  constexpr plat::WPARAM kFlightProps = 30101;
  if (!m_flightPropsPending || plat::GetTickCount() - m_sourceModeTick <= kAfterMs) return;
  auto* frame = dynamic_cast<CMainFrame*>(GetParent());
  if (frame && frame->ModalDepth() > 0) return;
  m_flightPropsPending = false;
  if (frame && g_settings && g_settings->system.autoPopupFlightProps) frame->PostMessage(plat::WM_COMMAND, kFlightProps, 0);
}

// Pan mode shows the page's pan centre in the middle; each pan starts where the aircraft is.
void CMapView::EnsurePanCentre(CMapPage& page) {
  if (m_panCentred) return;
  m_panCentred = true;
  auto lock = g_settings->WriteLock();
  page.panLon = m_currentFix.longitude;
  page.panLat = m_currentFix.latitude;
}

void CMapView::SetUpProjection(CMapPage& page) {
  plat::POINT centre{m_clientWidth / 2, m_clientHeight / 2};
  if (m_taskEditing && m_editCentreLon != kUnset) {
    // The task editor's own view: north up, still while the flight goes on.
    m_rotation = 0.0;
    m_projection.SetView(centre.x, centre.y, m_editCentreLon + m_editOffsetLon, m_editCentreLat + m_editOffsetLat,
                         page.screenDist, std::max(m_clientWidth, 1), m_rotation);
    return;
  }
  m_rotation = GetMapRotation(m_currentFix, m_target, page.mapOrientation, 0.0);
  const bool panned = page.mapOrientation == kPanMode;
  if (const CMapSym* plane = page.FindSym(kMapViewAirplaneSymId); plane && !panned) {
    const plat::RECT& r = plane->rect;
    if (r.left || r.top || r.right || r.bottom) plane->GetCenter(centre);
  }
  if (panned) EnsurePanCentre(page);
  m_panCentred = panned;
  const double lon = panned ? page.panLon : m_currentFix.longitude;
  const double lat = panned ? page.panLat : m_currentFix.latitude;
  const int width = std::max(m_clientWidth, 1);
  m_projection.SetView(centre.x, centre.y, lon, lat, page.screenDist, width, m_rotation);
  // The automatic zoom follows the glider: before the first fix there is none
  // to follow, and the page's scale stays as the pilot left it.
  if (page.zoomKind == 1 && GetMapBackground() && !NoPosition(m_currentFix)) {
    const CSystemSettings& system = g_settings->system;
    const double factor = AutoZoomFactor(m_projection, m_currentFix, m_target, page.mapOrientation, m_clientWidth,
                                         m_clientHeight, page.screenDist / width);
    page.screenDist = AutoZoomedDistance(page.screenDist, factor, system.autoMinZoom, system.autoMaxZoom);
    m_projection.SetView(centre.x, centre.y, lon, lat, page.screenDist, width, m_rotation);
  }
}

void CMapView::UpdateItems(CMapPage& page, plat::WPARAM wParam) {
  const CFastValue vario(m_currentVario);
  for (CMapSym* item : page.items) {
    if (!item || !item->IsVisible(&page)) continue;
    if (item->GetKind() == CMapSym::kNavBox && (!page.showNavBoxes || wParam == 1)) continue;
    if (item->id == CSideSym::kId && !m_thermalView)
      static_cast<CSideSym*>(item)->SetScale(m_projection.GetMetresPerPixel());
    item->Update(&m_currentFix, &vario, &m_target, m_rotation);
  }
}

void CMapView::OnFastValue() {
  {
    std::lock_guard<std::mutex> lock(m_viewLock);
    m_currentVario = m_incomingVario;
  }
  const uint32_t now = plat::GetTickCount();
  if (now - m_lastUpdateTick < kFastValueMs) return;
  m_lastUpdateTick = now;
  int32_t pageIndex = 0;
  CMapPage* page = nullptr;
  if (m_currentVario == kUnset || m_liveSymIndex < 0 || !g_settings ||
      !g_settings->GetCurrentPageAndIndex(pageIndex, page) || !page || pageIndex < 0) {
    return;
  }
  plat::RECT dirty{0, 0, 0, 0};
  const CFastValue vario(m_currentVario);
  for (int z = std::min<int>(m_liveSymIndex, static_cast<int>(page->order.size()) - 1); z >= 0; --z) {
    CMapSym* item = page->items[page->order[z]];
    if (!item->IsVisible(page) || !item->fastRefresh) continue;
    item->Update(&m_currentFix, &vario, &m_target, m_rotation);
    const plat::RECT& r = item->rect;
    if (dirty.right <= dirty.left) dirty = r;
    else dirty = {std::min(dirty.left, r.left), std::min(dirty.top, r.top), std::max(dirty.right, r.right),
                  std::max(dirty.bottom, r.bottom)};
  }
  if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) return;
  RedrawLiveSyms(*page, m_clientRect);
  if (m_hWnd) {
    InvalidateRect(&dirty, false);
    UpdateWindow();
  }
}

void CMapView::OnSize(int width, int height) {
  if (width == m_clientWidth && height == m_clientHeight) return;
  m_clientWidth = width;
  m_clientHeight = height;
  m_clientRect = {0, 0, width, height};
  m_backBuffer.Resize(std::max(width, 1), std::max(height, 1), true);
  m_liveSnapshot.Resize(std::max(width, 1), std::max(height, 1), true);
  if (!g_settings || width <= 0 || height <= 0) return;
  // The screen items are placed for the frames drawn: none when nobody watches.
  if (plat::IsScreenWatched()) {
    for (int index = 0; index < CSettings::kPageCount; ++index) {
      CMapPage& page = g_settings->GetPage(index);
      const NavBoxRowList flowed = FlowedNavBoxRows(page);
      for (CMapSym* item : page.items) {
        if (!item->HasAnchorOffsets()) item->SetAnchorFrom(item->rect.left, item->rect.top, width, height);
        item->Layout(&m_backBuffer, &page, width, height);
      }
      RepackNavBoxRows(flowed, width, height);
      // A page that asks for it gets its navboxes flowed from the bottom left once.
      if (page.autoPlaceNavBoxes) ArrangeNavBoxesIn(index, width, height);
      FitNavBoxRows(page, &m_backBuffer, width, height, ENavBoxRowFit::kSpread);
    }
  }
  // The first frame need not wait for a fix: the map where the glider was last seen.
  if (m_frames == 0 && m_hWnd) ::PostMessageUnique(m_hWnd, kMsgUpdate, 1, 0);
}

void CMapView::OnPaint() {
  plat::PAINTSTRUCT ps;
  plat::HDC dc = plat::BeginPaint(m_hWnd, &ps);
  plat::HDC source = m_backBuffer.GetDC();
  if (dc && source) {
    plat::RECT r = ps.rcPaint;
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    plat::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top, plat::SRCCOPY);
  }
  plat::EndPaint(m_hWnd, &ps);
}

void CMapView::SetTaskEditing(bool on) {
  if (m_taskEditing == on) return;
  m_taskEditing = on;
  if (on) {
    GetEditFaiArea().Reset();
    ResetEditorView();
    LeaveThermalView();
  } else if (m_editCentreLon != kUnset && m_editCentreLat != kUnset) {
    m_lastEditLon = m_editCentreLon + m_editOffsetLon;
    m_lastEditLat = m_editCentreLat + m_editOffsetLat;
  }
  if (m_hWnd) Refresh(1);
}

bool CMapView::IsMapComplete() const {
  return NoPlace(m_currentFix) || HasBackground() || ThermalViewHidesMap();
}
