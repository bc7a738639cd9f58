// The traffic and the weather stations on the map: snapshots of their
// containers kept while a traffic source is connected (the traffic networks
// that report stations come through such a source), drawn over the map.
#include "config/mappage/MapPage.h"
#include "core/objects/ItfArray.h"
#include "core/objects/ItfBase.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "flight/traffic/Rp.h"
#include "flight/traffic/WeatherContainer.h"
#include "mapscreen/view/MapView.h"
#include "render/traffic/TrafficLayer.h"
#include "render/traffic/WeatherEnum.h"

namespace {
constexpr uint32_t kFollowLockMs = 100;

// Taken when missing, taken again when its container changed.
template <typename Enum>
void KeepSnapshot(Enum*& snapshot, CItfContainer& container) {
  if (!snapshot) snapshot = new Enum(&container);
  else if (!snapshot->IsUpToDate(&container)) snapshot->Snapshot(&container);
}

template <typename Enum>
void DropSnapshot(Enum*& snapshot) {
  if (snapshot) ItfSafeRelease(snapshot);
  snapshot = nullptr;
}
}  // namespace

void CMapView::UpdateTrafficEnums() {
  CRadarContainer& traffic = GetRadarContainer();
  if (traffic.IsTrafficSourceConnected()) {
    KeepSnapshot(m_trafficEnum, traffic);
    KeepSnapshot(m_weatherEnum, GetWeatherContainer());
    return;
  }
  DropSnapshot(m_trafficEnum);
  DropSnapshot(m_weatherEnum);
}

void CMapView::FollowTrafficTarget() {
  if (m_target.kind != kTargetTraffic) return;
  CRp* found = m_trafficEnum ? m_trafficEnum->FindById(m_target.code) : nullptr;
  if (!found) {
    m_target.Clear();
    return;
  }
  // The Reader moves the targets: read one under its lock (kept as it was when busy).
  if (!ItfLockReferenced(found, ITF_LOCK_SHARED, kFollowLockMs, "CItfEnum")) return;
  m_target.SetFrom(found, false);
  found->Unlock(ITF_LOCK_SHARED);
  found->Release();
}

void CMapView::DrawTraffic(CMapPage& page, const plat::RECT& rect) {
  if (!m_trafficEnum || m_trafficEnum->GetCount() == 0) return;
  STrafficView view;
  view.page = &page;
  view.fixTime = m_currentFix.time;
  view.ownLongitude = m_currentFix.longitude;
  view.ownLatitude = m_currentFix.latitude;
  // Beyond the radar's zoom the traffic radar symbol shows the traffic; the map only the buddies.
  view.buddiesOnly = page.screenDist > page.radarZoom + 100;
  DrawTrafficLayer(m_backBuffer, rect, m_projection, *m_trafficEnum, view);
}

void CMapView::DrawWeatherStations(CMapPage& page, const plat::RECT& rect) {
  if (!page.fanetShowWeather || !m_weatherEnum) return;
  m_weatherEnum->PrepareDraw(&page);
  m_weatherEnum->Draw(m_backBuffer, rect, m_projection);
}
