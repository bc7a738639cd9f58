// The thermal view: the map zoomed to the thermal assistant's scale around
// the aircraft at the screen's centre, the current climb drawn as a wide tail
// and the assistant's circle overlay; opened by the pilot (command 30120) or
// by the assistant after a third of a circle, and closed again when an
// automatic one finds the glider gliding away from the thermal.
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "flight/assist/ThermalAssistant.h"
#include "flight/stats/ThermalList.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/view/MapView.h"

namespace {
constexpr int kThermalViewAirplaneSymId = 10;
// About 500 m of arc: farther from the newest thermal, the glider has left it.
constexpr double kLeftThermal = 7.848338678464667e-05;
constexpr double kThermalViewUnset = -16384.0;
}  // namespace

void CMapView::EnterThermalView(bool automatic) {
  CMapPage* page = nullptr;
  if (m_thermalView || !g_settings || !g_settings->GetCurrentOrFirstPage(page) || !page ||
      page->mapOrientation == kPanMode)
    return;
  m_thermalView = true;
  GetThermalAssistant().SetAutoClose(automatic);
  Refresh(1);
}

void CMapView::LeaveThermalView() {
  if (!m_thermalView) return;
  m_thermalView = false;
  GetThermalAssistant().SetAutoClose(false);
  Refresh(1);
}

bool CMapView::ThermalViewHidesMap() const {
  return m_thermalView && g_settings && g_settings->thermalAssistant.hideMap;
}

double CMapView::ThermalTailStart() const {
  ThermalRecord newest;
  return m_thermalView && GetThermalList().GetAt(0, newest) ? newest.startTime : kThermalViewUnset;
}

void CMapView::UpdateThermalZoom(CMapPage& page) {
  CMapSym* plane = page.FindSym(kThermalViewAirplaneSymId);
  if (m_thermalView && m_savedScale == kThermalViewUnset && g_settings && g_settings->thermalAssistant.zoom > 1.0) {
    m_savedAirplane = {m_clientWidth / 2, m_clientHeight / 2};
    if (plane) {
      plane->GetCenter(m_savedAirplane);
      plane->CenterOn({m_clientWidth / 2, m_clientHeight / 2}, m_clientWidth, m_clientHeight);
    }
    m_savedScale = page.screenDist;
    m_thermalPage = &page;
    page.screenDist = g_settings->thermalAssistant.zoom;
  } else if (!m_thermalView && m_savedScale != kThermalViewUnset) {
    // Back as the pilot had it, on the page the view zoomed.
    CMapPage& zoomed = m_thermalPage ? *m_thermalPage : page;
    if (CMapSym* saved = zoomed.FindSym(kThermalViewAirplaneSymId))
      saved->CenterOn(m_savedAirplane, m_clientWidth, m_clientHeight);
    zoomed.screenDist = m_savedScale;
    m_savedScale = kThermalViewUnset;
    m_thermalPage = nullptr;
  }
}

void CMapView::CheckThermalAutoClose() {
  if (!m_thermalView || !GetThermalAssistant().GetState().autoClose) return;
  if (m_currentFix.flags & (fix::kCirclingLeft | fix::kCirclingRight)) return;
  ThermalRecord newest;
  if (GetThermalList().GetAt(0, newest) &&
      FlatDistance(m_currentFix.longitude, m_currentFix.latitude, newest.longitude, newest.latitude, false, 0) <=
          kLeftThermal)
    return;
  m_thermalView = false;
  GetThermalAssistant().SetAutoClose(false);
}
