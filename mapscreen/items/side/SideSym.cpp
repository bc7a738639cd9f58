/*
 * Keeps the position, scale and target of the side view and decides when its picture is drawn
 * anew. Update passes the fix to RenderThrottled, which stores the values and calls Render when
 * the last picture is old enough; Draw only copies the finished picture. Layout has to come first,
 * since Render needs both the box's size and the page kept there.
 */
#include "mapscreen/items/side/SideSym.h"

#include <cmath>

#include "config/mappage/MapPage.h"
#include "core/thread/TickCount.h"
#include "input/fix/GpsFix.h"
#include "render/canvas/Canvas.h"
#include "waypoints/target/TargetData.h"

CSideSym::CSideSym() : CMapSym(L"SideSym", kId), m_target(std::make_unique<CTargetDataBase>()) {
  anchor = 1;
  visible = 0;
  alpha = 0;
  terrainStyle.SetPenWidth(1);
  terrainStyle.SetPenColor(0x004080);
  terrainStyle.SetBrushColor(0x8B98BD);
}

CSideSym::~CSideSym() = default;

void CSideSym::Layout(CCanvas* canvas, CMapPage* page, int32_t width, int32_t height) {
  if (!page) return;
  // Kept for Render, which runs from Update and gets no page of its own.
  m_page = page;
  if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) UpdateAnchorOffsets(0, 0, width, height);
  rect.right = rect.left + width;
  // A screen of 800 by 480 gives a band 160 high, one of 480 by 800 a band of 200.
  rect.bottom = rect.top + (height < width ? height / 3 : height / 4);
  CMapSym::Layout(canvas, page, width, height);
}

void CSideSym::Draw(CCanvas* canvas, CMapPage*, bool) {
  if (!canvas || !m_canvas || !m_rendered) return;
  canvas->Blit(rect.left, rect.top, m_canvas->GetWidth(), m_canvas->GetHeight(), *m_canvas, 0, 0, 0xCC0020);
}

void CSideSym::SetScale(double metresPerPixel) {
  if (std::fabs(metresPerPixel - scale) > 1e-8) scale = metresPerPixel;
}

void CSideSym::Update(const CGpsFix* fix, const CFastValue*, const CTargetDataBase* target, double) {
  if (!fix) return;
  if (target) m_target->CopyFrom(*target);
  else m_target->Clear();
  const double bearing = m_target->bearing;
  // Without a bearing to the target the cut follows the track flown.
  const double heading = bearing != CTargetDataBase::kUnset ? bearing : fix->track;
  RenderThrottled(fix->longitude, fix->latitude, fix->GetDisplayAltitude(), heading);
}

bool CSideSym::RenderThrottled(double lon, double lat, double alt, double heading) {
  uint32_t now = 0;
  // The period counts only once there is a picture, so the first one is drawn at once, and a
  // Render that had no size or page yet is tried again on the next call.
  if (TicksSince(renderTick, &now) < kRenderPeriodMs && m_rendered) return false;
  renderTick = now;
  longitude = lon;
  latitude = lat;
  // A fix without altitude keeps the last known one.
  if (alt != -16384.0) altitude = alt;
  course = heading;
  Render();
  return true;
}

void CSideSym::CopyFrom(const CMapSym& other) {
  CMapSym::CopyFrom(other);
  const auto* side = dynamic_cast<const CSideSym*>(&other);
  if (!side) return;
  scale = side->scale;
  longitude = side->longitude;
  latitude = side->latitude;
  altitude = side->altitude;
  course = side->course;
  // The target's data is copied into this item's own object, so the two items share none. The
  // picture and its tick are not copied either.
  m_target->CopyFrom(*side->m_target);
  m_page = side->m_page;
  skyColor = side->skyColor;
  horizonColor = side->horizonColor;
  gridColor = side->gridColor;
  terrainStyle.CopyFrom(side->terrainStyle, true, true);
  airspaceLabels = side->airspaceLabels;
}
