// Rendering one layer into the work buffer and handing it over.
#include <SDL2/SDL.h>

#include <cmath>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"
#include "render/canvas/Canvas.h"
#include "render/datalayer/DataLayerManager.h"
#include "render/mapthread/MapRequestState.h"
#include "render/mapthread/MapTerrainPainter.h"
#include "render/mapthread/MapThread.h"
#include "terrain/Terrain.h"

namespace {

// Draws one layer from start to finish on the thread. SetUpWork takes what it needs from the
// request and sizes the work buffer; RenderLayer then paints terrain, data layers, waypoints and
// airspaces into it, asking between pieces whether to give up. Only a completed picture reaches
// FinishRender, which swaps it into the ready slot, so painters never see a half-drawn or aborted
// one. The request lock and the buffer lock are taken in turn, each for a short stretch.
constexpr int kInnerInset = 10;  // pixels of a buffer's edge that do not count as covered

GeoRect BoundsOf(const CProjection& projection, const plat::RECT& rect) {
  double box[4];
  GetWorldBounds(projection, box, rect);
  return GeoRect{box[0], box[1], box[2], box[3]};
}

}  // namespace

bool CMapThread::SetUpWork(int layer, int* side, GeoRect* dataView, int64_t* minutes) {
  CCritSecLock lock(m_requestLock);
  RequestState& q = *m_request;
  if (!q.page) return false;
  const plat::POINT centre = q.northUp.GetCentrePoint();
  const double dx = std::max(std::abs(centre.x - q.viewport.left), std::abs(q.viewport.right - centre.x));
  const double dy = std::max(std::abs(centre.y - q.viewport.top), std::abs(q.viewport.bottom - centre.y));
  // Distance to the farthest viewport corner, so the north-up square covers the view at any
  // rotation. An 800 by 480 viewport centred at (400, 240) gives radius 466 and a side of 1032, a
  // multiple of 8.
  const int radius = static_cast<int>(std::sqrt(dx * dx + dy * dy));
  *side = ((radius + 50) * 2 / 8) * 8;
  if (!m_work.Resize(*side, *side)) return false;
  if (layer == 0) {
    AssignProjection(m_work.projection, q.northUp);
  } else {
    CMapProjection view;
    double lon, lat;
    q.northUp.GetCentre(&lon, &lat);
    const double mpp = q.northUp.GetMetresPerPixel();
    const int width = mpp > 0 ? static_cast<int>(q.northUp.GetViewSpan() / mpp) : 0;
    view.SetView(centre.x, centre.y, lon, lat, LayerSpan(layer), width);
    AssignProjection(m_work.projection, view);
  }
  m_work.projection->Offset(*side / 2 - centre.x, *side / 2 - centre.y);
  *dataView = NeedArea(layer);
  *minutes = DataLayerMinutes(q.fixTime);
  // NeedsRender refuses every layer until Request sets this again, so one posted view starts at
  // most one render.
  q.pending = false;
  // The change bits must be copied before the dirty word is cleared: 0x200 here ends as a render
  // state of 0x210.
  if (layer == 0) m_renderState = m_dirty[0];
  m_dirty[layer] = 0;
  if (layer == 0) m_renderState |= 0x10;
  return true;
}

CMapThread::RenderResult CMapThread::RenderLayer(int layer) {
  // ShouldAbort gives up layer 0 for a changed span only while this is below 3, so during steady
  // zooming the third start in a row is carried through.
  ++m_startedSinceDone;
  const uint32_t start = plat::GetTickCount();
  int side = 0;
  GeoRect dataView{};
  int64_t minutes = 0;
  if (!SetUpWork(layer, &side, &dataView, &minutes)) return RenderResult::kNotStarted;
  const CMapPage* source;
  {
    CCritSecLock lock(m_requestLock);
    source = m_request->page;
    m_terrain->SetAutomaticLight(AutomaticShadowDir(m_request->fixLon, m_request->fixLat, m_request->fixTime));
  }
  const CMapPage* page = CopyPage(*source);
  CCanvas canvas(m_work.surface.get());
  const plat::RECT all{0, 0, side, side};
  m_work.outer = BoundsOf(*m_work.projection, all);
  m_work.inner = BoundsOf(*m_work.projection, plat::RECT{kInnerInset, kInnerInset, side - kInnerInset, side - kInnerInset});
  // The work buffer came back from an earlier swap and still holds that picture's labels.
  m_work.labels.clear();
  const CMapTerrainPainter::AbortCheck abort = [&] {
    if (ShouldAbort(start, layer)) return true;
    OnRenderProgress(layer);
    return false;
  };
  if (page->showMap) {
    canvas.FillRect(all, 0);  // elevation code 0: no terrain
    if (!m_terrain->Paint(m_map, canvas, *m_work.projection, *page, m_work.outer, m_work.labels, abort))
      return RenderResult::kAborted;
  } else {
    canvas.FillRect(all, page->backgroundColor);
    canvas.FillRect(plat::RECT{kInnerInset, kInnerInset, side - kInnerInset, side - kInnerInset}, 0xFFFFFF);
  }
  // The buffer keeps the texts of what the data layers drew into it.
  static const std::wstring kNone[3];
  CDataLayerManager& data = GetDataLayerManager();
  // Taken for the same area and minutes as the drawing below; IsAreaStale later hands these texts
  // back to see whether the data has changed.
  data.GetSignatures(dataView, minutes, kNone, m_work.signatures);
  if (!data.DrawView(canvas, *m_work.projection, dataView, minutes, abort)) return RenderResult::kAborted;
  m_work.waypoints.reset();
  if (IMapWaypointSelector* selector = GetMapWaypointSelector()) {
    BoostPriority();
    m_work.waypoints = selector->SelectInRect(m_work.outer);
  }
  if (IMapAirspaceLayer* airspaces = GetMapAirspaceLayer(); airspaces && page->showAirspace) {
    // DrawAirspaces returns the index to go on from, negative when done, which leaves room for an
    // abort test after each batch.
    for (int index = 0; index >= 0;) {
      index = airspaces->DrawAirspaces(canvas, *m_work.projection, *page, m_work.outer, index, m_work.labels);
      if (abort()) return RenderResult::kAborted;
    }
  }
  SortMapLabels(m_work.labels);
  FinishRender(layer, start);
  return RenderResult::kDone;
}

// The page is the settings' own and the UI thread changes it under their
// write lock: a render draws a copy taken under their shared lock.
const CMapPage* CMapThread::CopyPage(const CMapPage& source) {
  // Held only for the copy, so a long render does not keep the settings from being written. The
  // result is valid until the next call.
  std::shared_lock<std::shared_mutex> lock;
  if (g_settings) lock = g_settings->ReadLock();
  m_page->CopyValuesFrom(source);
  return m_page.get();
}

void CMapThread::FinishRender(int layer, uint32_t start) {
  {
    CCritSecLock lock(m_bufferLock);
    m_work.Swap(m_ready[layer]);
  }
  const CMapLayerBuffer& ready = m_ready[layer];  // only this thread changes it
  {
    CCritSecLock lock(m_requestLock);
    // A copy of the buffer's key facts under the request lock, so NeedsRender and ShouldAbort can
    // judge coverage without the buffer lock.
    RequestState::Ready& info = m_request->ready[layer];
    info.has = ready.projection != nullptr;
    info.span = ready.projection ? ready.projection->GetViewSpan() : 0.0;
    info.inner = ready.inner;
    if (layer == 0) m_renderState = 0;
  }
  const int completed = m_completed.load();
  m_startedSinceDone = 0;
  // Running mean over all finished renders: an average of 200 after 4, then one of 300, gives 1100
  // / 5 = 220.
  m_averageMs = static_cast<int>((static_cast<unsigned>(m_averageMs) * completed + TicksSince(start)) /
                                 static_cast<unsigned>(completed + 1));
  m_completed.store(completed + 1);
  // If layer 0 already needs work again, AfterStep sets m_abort to end the step, and a raised
  // priority stays for the next render.
  if (AfterStep(1)) RestorePriority();
}
