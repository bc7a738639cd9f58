// The request side of the "Map" thread and its step: which layer to render
// next, when to give up a render, and the hand-over of a finished buffer.
#include "render/mapthread/MapThread.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>

#include "core/thread/TickCount.h"
#include "config/mappage/MapPage.h"
#include "render/canvas/Canvas.h"
#include "render/datalayer/DataLayerManager.h"
#include "render/mapthread/MapRequestState.h"
#include "render/mapthread/MapTerrainPainter.h"
#include "terrain/Terrain.h"

namespace {

constexpr double kSpanTolerance = 99.0;  // metres of view span a layer 0 buffer may be off
constexpr double kAssistantTolerance = 10.0;
// Idle, the data layers' signatures are looked at this often.
constexpr uint32_t kIdleCheckMs = 1000;

}  // namespace

CMapThread::CMapThread(uint32_t parameter, int priority, CTerrain* terrain)
    : CWorkerThread(L"Map", parameter, priority),
      m_map(terrain ? *terrain : GetTerrain()),
      m_request(std::make_unique<RequestState>()),
      m_terrain(std::make_unique<CMapTerrainPainter>()),
      m_page(std::make_unique<CMapPage>()) {}

CMapThread::~CMapThread() { Stop(); }

void CMapThread::SetSettings(const MapThreadSettings& settings) {
  CCritSecLock lock(m_requestLock);
  m_settings = settings;
}

double CMapThread::LayerSpan(int layer) const {
  const double factor = m_settings.distanceFactor != 0 ? m_settings.distanceFactor : 0.001;
  return m_spanTable[layer] / factor;
}

void CMapThread::UpdateTableEntry1() {
  if (!m_settings.useThermalAssistant)
    m_spanTable[1] = 20.0;
  else if (m_settings.thermalAssistantZoom > 0)
    m_spanTable[1] = std::max(1.0, 4.0 * m_settings.thermalAssistantZoom * m_settings.distanceFactor);
}

bool CMapThread::Request(const MapViewRequest& r) {
  if (!r.projection || !r.projection->IsValid()) return false;
  Watchdog(5000);
  CCritSecLock lock(m_requestLock);
  // A kept request (the thermal view) still hands over the changes: they are
  // taken from a request only, and the view may stay kept for a whole climb.
  if (r.keepRequest) {
    if (TakeChanges()) {
      m_request->pending = true;  // the stored view, drawn again
      m_settled = false;
      m_wake.Set();
    }
    return true;
  }
  RequestState& q = *m_request;
  const bool same = q.pending && SameView(q, r);
  q.northUp.CopyFrom(*r.projection);
  q.rotated.CopyFrom(*r.projection);
  q.viewport = r.viewport;
  q.area = r.area;
  q.fixTime = r.fixTime;
  q.fixLon = r.fixLon;
  q.fixLat = r.fixLat;
  q.altitude = r.altitude;
  q.page = r.page;
  q.pending = true;
  m_spanTable[0] = r.projection->GetViewSpan() * m_settings.distanceFactor;
  if (std::fabs(m_settings.thermalAssistantZoom) < 1e-8) m_spanTable[1] = m_spanTable[0];
  const uint32_t changes = TakeChanges();
  // The same view again (a repaint for a blinking symbol, a fix that did not
  // move the map) leaves a thread that found nothing left to draw asleep:
  // idle means no wake-up without a change. The data layers are still looked
  // at on the idle check.
  if (same && m_settled && !changes) return true;
  m_settled = false;
  m_wake.Set();
  return true;
}

// Under the request lock: a bit ORed in meanwhile waits for the next request.
uint32_t CMapThread::TakeChanges() {
  const uint32_t changes = m_pendingChanges.exchange(0);
  if (changes)
    for (uint32_t& word : m_dirty) word = changes;
  return changes;
}

bool CMapThread::SameView(const RequestState& q, const MapViewRequest& r) {
  const CProjection& p = *r.projection;
  double lon = 0, lat = 0, qlon = 0, qlat = 0;
  p.GetCentre(&lon, &lat);
  q.rotated.GetCentre(&qlon, &qlat);
  const plat::POINT c = p.GetCentrePoint(), qc = q.rotated.GetCentrePoint();
  return q.page == r.page && lon == qlon && lat == qlat && c.x == qc.x && c.y == qc.y &&
         p.GetViewSpan() == q.rotated.GetViewSpan() && p.GetRotation() == q.rotated.GetRotation() &&
         p.GetMetresPerPixel() == q.rotated.GetMetresPerPixel() && std::memcmp(&q.viewport, &r.viewport, sizeof q.viewport) == 0 &&
         std::memcmp(&q.area, &r.area, sizeof q.area) == 0;
}

void CMapThread::Invalidate(uint32_t applyMask) {
  m_pendingChanges.fetch_or(applyMask & kBackgroundChangeMask);
  {
    CCritSecLock lock(m_requestLock);
    UpdateTableEntry1();
    m_settled = false;
  }
  m_wake.Set();
}

void CMapThread::SetRun(bool run) {
  CWorkerThread::SetRun(run);
  if (!run) m_wake.Set();
}

void CMapThread::Resume() {
  CWorkerThread::Resume();
  m_wake.Set();
}

// Woken early by a request, a change, a resume or the stop.
void CMapThread::WaitIdle() {
  if (IsRunning()) m_wake.Wait(kIdleCheckMs);
}

uint32_t CMapThread::GetRenderState() {
  CCritSecLock lock(m_requestLock);
  return m_renderState;
}

int CMapThread::GetCompletedRenders() { return m_completed.load(); }

bool CMapThread::IsSettled() {
  CCritSecLock lock(m_requestLock);
  return m_settled && m_pendingChanges.load() == 0;
}

GeoRect CMapThread::NeedArea(int layer) const {
  const RequestState& q = *m_request;
  if (layer == 0) return q.area;
  CRotatedProjection view;
  const plat::POINT centre = q.rotated.GetCentrePoint();
  double lon, lat;
  q.rotated.GetCentre(&lon, &lat);
  const double mpp = q.rotated.GetMetresPerPixel();
  const int width = mpp > 0 ? static_cast<int>(q.rotated.GetViewSpan() / mpp) : 0;
  view.SetView(centre.x, centre.y, lon, lat, LayerSpan(layer), width, q.rotated.GetRotation());
  double box[4];
  GetWorldBounds(view, box, q.viewport);
  return GeoRect{box[0], box[1], box[2], box[3]};
}

bool CMapThread::IsAreaStale(int layer, bool dataCheck) {
  RequestState& q = *m_request;
  const GeoRect need = NeedArea(layer);
  if (!GeoRectContains(q.ready[layer].inner, need)) return true;
  // Only the thread checks data: it alone touches the buffers' texts.
  return dataCheck && GetDataLayerManager().GetSignatures(need, DataLayerMinutes(q.fixTime), m_ready[layer].signatures,
                                                          m_work.signatures);
}

bool CMapThread::NeedsRender(int& layer, bool dataCheck) {
  CCritSecLock lock(m_requestLock);
  RequestState& q = *m_request;
  if (!q.pending || !q.page || !q.northUp.IsValid()) return false;
  bool needed = false;
  if (layer == 0 && q.ready[0].has) {
    needed = std::fabs(q.ready[0].span - q.northUp.GetViewSpan()) > kSpanTolerance;
  } else if (layer == 1 && m_settings.useThermalAssistant && q.ready[1].has) {
    needed = std::fabs(q.ready[1].span - LayerSpan(1)) > kAssistantTolerance;
  } else if (m_dirty[layer] != 0) {
    needed = true;
    if (m_dirty[0] != 0) {
      for (auto& ready : q.ready) ready.inner = EmptyGeoRect();
      layer = 0;
    }
  }
  return IsAreaStale(layer, dataCheck) || needed;
}

bool CMapThread::ShouldAbort(uint32_t startTick, int layer) {
  bool abort = false;
  {
    CCritSecLock lock(m_requestLock);
    RequestState& q = *m_request;
    const int firstOwnLayer = m_settings.useThermalAssistant ? 1 : 0;
    // A stop ends the render: the program unloads what it draws next.
    if (!q.page || IsStopRequested()) {
      abort = true;
    } else if (layer > firstOwnLayer) {
      abort = IsAreaStale(0, false) ||
              (q.ready[0].has && std::fabs(q.ready[0].span - q.northUp.GetViewSpan()) > kSpanTolerance);
    }
    if (!abort && m_startedSinceDone < 3 && layer == 0 &&
        TicksSince(startTick) <= static_cast<uint32_t>(m_averageMs / 2) && m_work.projection &&
        std::fabs(m_work.projection->GetViewSpan() - q.northUp.GetViewSpan()) > kSpanTolerance)
      abort = true;
  }
  if (abort) m_abort = true;
  SleepWhileRunning(this, 1);
  return abort;
}

void CMapThread::OnRenderProgress(int) {}

void CMapThread::Step() {
  if (IsPaused()) {
    WaitIdle();
    return;
  }
  bool rendered = false;
  for (int layer = 0; layer < kLayers; ++layer) {
    if (m_abort) {
      m_abort = false;
      return;
    }
    if (!NeedsRender(layer, true)) continue;
    const RenderResult result = RenderLayer(layer);
    rendered = rendered || result == RenderResult::kDone;
    if (result == RenderResult::kNotStarted) {
      {
        CCritSecLock lock(m_requestLock);
        m_settled = !rendered;
      }
      WaitIdle();
      return;
    }
    if (result == RenderResult::kAborted) {
      SleepWhileRunning(this, 10);
      return;
    }
  }
  {
    CCritSecLock lock(m_requestLock);
    m_renderState = 0;
    m_settled = !rendered;
  }
  WaitIdle();
}

bool CMapThread::CanBoost() {
  int layer = 0;
  if (NeedsRender(layer, false)) return true;
  bool assistant;
  {
    CCritSecLock lock(m_requestLock);
    assistant = m_settings.useThermalAssistant;
  }
  layer = 1;
  return assistant && NeedsRender(layer, false);
}

// withAbort: after a render, a layer 0 that needs work again ends the step.
bool CMapThread::AfterStep(int withAbort) {
  int layer = 0;
  if (!NeedsRender(layer, false)) return true;
  if (withAbort) m_abort = true;
  return false;
}
