/*
 * Paints a see-through square with a cross, three rings and the nearby targets, which the shared
 * traffic layer draws. Update stores the own position, time and rotation, Layout keeps the box
 * square, and Draw combines both. Draw and HitTest ask the same IsWanted, so a radar that is not
 * offered takes no taps either.
 */
#include "mapscreen/symbols/RadarSym.h"

#include <algorithm>

#include "config/mappage/MapPage.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/ItemText.h"
#include "platform/os/thread/sync.h"
#include "render/canvas/Canvas.h"
#include "render/projection/Projection.h"
#include "render/traffic/TrafficLayer.h"

CKestraRadarSym::CKestraRadarSym() : CMapSym(L"KestraRadarSym", kId) {
  anchor = 1;
  visible = 0;
  alpha = 128;
}

bool CKestraRadarSym::IsWanted(const CMapPage* page) const {
  if (!page) return false;
  CRadarContainer& traffic = m_traffic ? *m_traffic : GetRadarContainer();
  if (!traffic.IsTrafficSourceConnected()) return false;
  // The margin keeps the radar away until the map is clearly wider than the display range: with a
  // radarZoom of 5000, a screenDist of 5100 is not enough but 5101 is.
  return page->screenDist > page->radarZoom + 100.0;
}

bool CKestraRadarSym::HitTest(CMapPage* page, plat::POINT point, bool tolerant) {
  return CMapSym::HitTest(page, point, tolerant) && IsWanted(page);
}

void CKestraRadarSym::Update(const CGpsFix* fix, const CFastValue*, const CTargetDataBase*, double rotation) {
  // Without a fix the last known position stays in use.
  if (!fix) return;
  m_longitude = fix->longitude;
  m_latitude = fix->latitude;
  m_altitude = fix->navigationAltitude;
  m_fixTime = fix->time;
  m_rotation = rotation;
}

void CKestraRadarSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  int32_t size = rect.right - rect.left;
  if (mapitems::Unplaced(rect)) {
    // On an 800 x 480 view this gives 240, placed at left 560 and top 0. A placed radar keeps its
    // width, and its height follows from that.
    size = std::min(width / 2, height / 2);
    rect.top = 0;
    rect.left = width - size;
    anchor = 1;
    UpdateAnchorOffsets(rect.left, rect.top, width, height);
  }
  rect.right = rect.left + size;
  rect.bottom = rect.top + size;
  CMapSym::Layout(canvas, page, width, height);
}

void CKestraRadarSym::Draw(CCanvas* canvas, CMapPage* page, bool force) {
  if (!canvas) return;
  if (!force && page && !IsWanted(page)) return;
  CRadarContainer& traffic = m_traffic ? *m_traffic : GetRadarContainer();
  int transparency = alpha;
  const uint32_t alarm = traffic.GetLastNoticeTick();
  // Opaque for a while after a traffic alarm, so the pilot sees it at once.
  if (!force && alarm != 0 && plat::GetTickCount() - alarm < kAlarmOpaqueMs) transparency = 0;
  canvas->SelectStockObject(8);
  canvas->SelectStockObject(5);
  canvas->FillRectTransparent(rect, 0xFFFFFF, transparency);
  plat::POINT c{0, 0};
  GetCenter(c);
  canvas->SelectStockObject(7);
  canvas->SelectStockObject(5);
  // A 240 pixel box gives r = 40, so the third ring (120) just touches the edges.
  const int32_t r = ((rect.right - rect.left) / 2) / 3, half = r / 2;
  canvas->MoveTo(c.x - half, c.y);
  canvas->LineTo(c.x + half, c.y);
  canvas->MoveTo(c.x, c.y - half);
  canvas->LineTo(c.x, c.y + half);
  for (int ring = 1; ring <= 3; ++ring) {
    canvas->Ellipse(c.x - ring * r, c.y - ring * r, c.x + ring * r, c.y + ring * r, true);
  }
  // A forced draw shows the empty dial, without targets.
  if (!force && page) DrawTraffic(*canvas, *page);
}

void CKestraRadarSym::DrawTraffic(CCanvas& canvas, CMapPage& page) {
  if (m_longitude == fix::kUnset || m_latitude == fix::kUnset) return;
  CRadarContainer& traffic = m_traffic ? *m_traffic : GetRadarContainer();
  CRadarEnum targets(&traffic);
  if (targets.GetCount() == 0) return;
  plat::POINT c{0, 0};
  GetCenter(c);
  CRotatedProjection projection;
  // The span covers the box width around the rings' centre, so 240 pixels for 6000 m put a target
  // 1 km away on the first ring. The lower limit of 1 keeps an empty box from giving a zero width.
  projection.SetView(c.x, c.y, m_longitude, m_latitude, kSpanM, std::max<int32_t>(rect.right - rect.left, 1),
                     m_rotation);
  STrafficView view;
  view.page = &page;
  view.fixTime = m_fixTime;
  view.ownLongitude = m_longitude;
  view.ownLatitude = m_latitude;
  view.mainMap = false;
  DrawTrafficLayer(canvas, rect, projection, targets, view);
}
