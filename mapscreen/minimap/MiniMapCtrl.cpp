/*
 * Draws a map picture in two layers: a background built up over many messages, and a front that
 * each paint composes anew. Paint fits the projection to the shown object and posts a step with
 * wParam 1. Restart then sets up the terrain painter and the layer indices, and Step does one
 * piece of work, posts the next step and repaints. A negative index means that the layer is
 * finished or absent. The projection, view box and background belong to one picture, so a change
 * of object has to go through Invalidate, which makes Paint fit again.
 */
#include "mapscreen/minimap/MiniMapCtrl.h"

#include <algorithm>

#include "config/items/MapSym.h"
#include "config/items/ScreenItemFactory.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "mapscreen/minimap/MiniMapAirspaces.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/view/WaypointLayer.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"
#include "render/labels/MapLabelsDraw.h"
#include "terrain/Terrain.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/target/TargetData.h"

using namespace plat;

namespace {

constexpr int32_t kAirplaneId = 10;
// How long one message may draw terrain before the dialog is served again.
constexpr uint32_t kMiniMapTerrainStepMs = 550;
// Eleven waypoints in the view are still drawn as uncrowded, twelve are crowded.
constexpr int32_t kCrowdedAbove = 11;
constexpr double kMiniMapCtrlUnset = -16384.0;
constexpr COLORREF kMiniMapCtrlWhite = RGB(255, 255, 255);

}  // namespace

CMiniMapCtrl::CMiniMapCtrl() {
  // Without settings m_page stays null, and the map is then plain white without layers.
  if (g_settings) g_settings->GetCurrentOrFirstPage(m_page);
}

CMiniMapCtrl::~CMiniMapCtrl() {
  if (m_waypoints) m_waypoints->Release();
}

// Only marks the picture as outdated. The refit happens in Paint, so several calls before the next
// paint cost one rebuild.
void CMiniMapCtrl::Invalidate() {
  m_newImage = true;
  if (m_hWnd) ::plat::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// An unfitted picture has nothing pending, as Paint posts a starting step only after a fit.
bool CMiniMapCtrl::StepsPending() const {
  return m_fitted && (!m_terrain.IsDone() || m_labelStep >= 0 || m_waypointIndex[0] >= 0 || m_waypointIndex[1] >= 0 ||
                      m_airspaceIndex >= 0);
}

LRESULT CMiniMapCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Claims the erasing as done. Paint covers the whole client area from m_front, so erasing
    // first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_MV_MINIMAP_STEP:
      // 1 starts the picture over and does its first step at once; 0 carries on with the one under
      // way.
      if (wParam == 1) Restart();
      Step();
      return 0;
    default: return CButton::WindowProc(msg, wParam, lParam);
  }
}

void CMiniMapCtrl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  CItfBase* object = GetShownObject();
  RECT client;
  GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // Only growth forces a new picture. From 200 x 100, a change to 180 x 100 keeps the old fit,
  // while 200 x 120 builds anew.
  const bool grown = width > m_front.GetWidth() || height > m_front.GetHeight();
  if (m_newImage || grown) {
    m_newImage = false;
    m_front.Resize(width, height, false);
    // The old background must not be copied under the new projection, so the front stays white
    // until a step declares the background ready.
    m_backgroundReady = false;
    m_fitted = false;
    m_client = client;
    m_background.Create(width, height);
    m_background.FillRect(client, m_page ? m_page->backgroundColor : kMiniMapCtrlWhite);
    double margin = 1.0;
    // Without an object or bounds no step is posted, so m_fitted and m_backgroundReady both stay
    // false.
    if (object && GetShownBounds(object, m_viewBox, margin)) {
      m_projection.ZoomToRect(client, m_viewBox, margin, 0);
      m_fitted = true;
      ::PostMessage(m_hWnd, WM_MV_MINIMAP_STEP, 1, 0);
    }
  }
  // The object serves only the fit and is given back before the drawing; DrawShownObject gets no
  // pointer and must fetch its own data. This call is made for null too, so overrides have to
  // accept it.
  ReleaseShownObject(object);
  // Object and overlay are redrawn at every paint, so their label places start empty each time,
  // unlike those in m_backgroundGrid, which last as long as the picture.
  m_overlayGrid.Reset(client);
  if (!HasShownObject()) {
    m_front.FillRect(client, kMiniMapCtrlWhite);
    const std::wstring text = TranslatedText(46239, L"Please select object");
    HDC front = m_front.GetDC();
    SetBkMode(front, 1 /*TRANSPARENT*/);
    SetTextColor(front, 0);
    RECT box = client;
    DrawText(front, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    if (m_backgroundReady)
      m_front.Blit(0, 0, width, height, m_background, 0, 0, SRCCOPY);
    else
      m_front.FillRect(client, kMiniMapCtrlWhite);
    DrawShownObject(m_front);
    if (m_fix) {
      DrawOverlay(m_front);
      DrawGlider(m_front, client);
    }
  }
  // The window gets the finished front in one copy, so half-drawn states never show.
  BitBlt(dc, 0, 0, width, height, m_front.GetDC(), 0, 0, SRCCOPY);
  EndPaint(m_hWnd, &ps);
}

void CMiniMapCtrl::DrawGlider(CCanvas& canvas, const RECT& client) {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page) || !page) return;
  if (m_fix->longitude == kMiniMapCtrlUnset || m_fix->latitude == kMiniMapCtrlUnset) return;
  // The symbol is made at the first paint that needs it and then kept, so later changes to the
  // page's plane symbol don't reach it.
  if (!m_glider) {
    const CMapSym* plane = page->FindSym(kAirplaneId);
    if (!plane) return;
    m_glider.reset(GetScreenItemFactory().CreateSymbol(plane->name, kAirplaneId));
    if (!m_glider) return;
    m_glider->CopyFrom(*plane);
    // Set after CopyFrom, so that a name copied from the page can't replace it.
    m_glider->name = L"MapBtnPlane";
  }
  int32_t x = 0, y = 0;
  m_projection.WorldToScreen(m_fix->longitude, m_fix->latitude, &x, &y);
  m_glider->Update(m_fix, nullptr, nullptr, m_projection.GetRotation());
  const RECT r = m_glider->rect;
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Centres the symbol on the position and keeps its full size when that is odd: x 100 and w 25
  // give left 88 and right 113.
  const RECT placed{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
  // Skipped only when wholly outside; a symbol cut by the edge is still drawn.
  if (placed.right < 0 || placed.left > client.right || placed.bottom < 0 || placed.top > client.bottom) return;
  m_glider->rect = placed;
  m_glider->Draw(&canvas, page, true);
}

void CMiniMapCtrl::Restart() {
  // Cancels what was left of the previous picture, so a layer not set up again below is skipped by
  // Step.
  m_labelStep = m_airspaceIndex = -1;
  m_waypointIndex[0] = m_waypointIndex[1] = -1;
  m_backgroundGrid.Reset(m_client);
  m_labels.clear();
  const bool layers = DrawsLayers();
  // Nothing handed to a picture of before may be drawn with.
  m_terrain = CMapTerrainPainter();
  if (!m_page || !m_page->showMap) {
    m_background.FillRect(m_client, kMiniMapCtrlWhite);
    m_backgroundReady = true;
  } else {
    m_background.FillRect(m_client, 0);  // the codes start clear
    if (layers) {
      const GeoRect geo{m_viewBox[0], m_viewBox[1], m_viewBox[2], m_viewBox[3]};
      m_terrain.Begin(GetTerrain(), m_background, m_projection, *m_page, geo, m_labels);
    }
    m_labelStep = 0;
    // Already done here means there is no terrain to draw. The cleared bitmap is then no code
    // buffer but the final ground, and has to be white.
    m_backgroundReady = m_terrain.IsDone();
    if (m_backgroundReady) m_background.FillRect(m_client, kMiniMapCtrlWhite);
  }
  if (m_drawAirspaces && layers && m_page && m_page->showAirspace) {
    m_airspaces = MakeMiniMapAirspaces();
    // An index of -1 from Fill makes Step pass over the airspaces.
    if (m_airspaces) m_airspaceIndex = m_airspaces->Fill(m_viewBox);
  }
  if (m_drawWaypoints && layers && m_page && m_page->showWp) {
    std::unique_ptr<CTargetDataBase> target(MakeTargetRecord());
    if (m_waypoints) m_waypoints->Release();
    m_waypoints = CWpEnumMid::InitInRect(GetWpContainer(), CWpRect{m_viewBox[0], m_viewBox[1], m_viewBox[2], m_viewBox[3]});
    if (m_waypoints) {
      m_waypoints->Sort(kSortDistance, true, 0);
      m_drawing = std::make_unique<SWpDrawing>();
      const SWpArea area{m_viewBox[0], m_viewBox[1], m_viewBox[2], m_viewBox[3]};
      CTargetDataBase none;
      PrepareWaypointDrawing(*m_drawing, *m_waypoints, area, m_page, target ? *target : none);
      // Both passes start at the last waypoint and are finished below 0. An empty list gives -1
      // and so skips both.
      m_waypointIndex[0] = m_waypointIndex[1] = m_waypoints->GetCount() - 1;
      m_crowded = m_waypoints->GetCount() > kCrowdedAbove;
    }
  }
}

// Does one branch per message, in a fixed order: terrain, the two waypoint passes, labels,
// airspaces. Waypoints and labels share m_backgroundGrid, so changing their order changes who gets
// a place first.
void CMiniMapCtrl::Step() {
  if (!m_hWnd) return;
  bool more = true;
  const SWpArea area{m_viewBox[0], m_viewBox[1], m_viewBox[2], m_viewBox[3]};
  if (!m_terrain.IsDone()) {
    m_terrain.Resume(kMiniMapTerrainStepMs);
    // The background may be shown once the elevations are done, even while the painter still has
    // work left.
    m_backgroundReady = m_terrain.ElevationsDone();
  } else if (m_waypointIndex[0] >= 0 && m_waypoints) {
    DrawWaypointPass(*m_drawing, *m_waypoints, m_background, area, m_projection, m_waypointIndex[0], true, m_crowded,
                     m_backgroundGrid);
  } else if (m_waypointIndex[1] >= 0 && m_waypoints) {
    DrawWaypointPass(*m_drawing, *m_waypoints, m_background, area, m_projection, m_waypointIndex[1], false, m_crowded,
                     m_backgroundGrid);
  } else if (m_labelStep >= 0) {
    SortMapLabels(m_labels);
    DrawMapLabels(m_background, m_page, m_projection, m_labels, m_backgroundGrid, CMapLabel::kSourceTerrain);
    // All labels are drawn in a single step, so the value serves only as a pending flag.
    m_labelStep = -1;
  } else if (m_airspaceIndex >= 0 && m_airspaces) {
    m_airspaces->Draw(m_background, m_viewBox, m_projection, m_page, m_points, m_airspaceIndex);
  } else {
    m_background.SetFont(nullptr);
    more = false;
  }
  // Posting instead of looping lets the dialog's other messages in between steps. Posted messages
  // come before WM_PAINT, so the explicit update below is what shows the progress of each step.
  if (more) ::PostMessage(m_hWnd, WM_MV_MINIMAP_STEP, 0, 0);
  ::plat::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::plat::UpdateWindow(m_hWnd);
}
