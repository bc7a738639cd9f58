/*
 * Turns clicks on the tab and recent-target buttons into commands posted to the property sheet,
 * and hands out the object chosen. A pressed recent button leaves its entry in m_held, which then
 * takes precedence over the list in GetSelection.
 */
#include "dialogs/app/cursor/CIPage.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "dialogs/app/cursor/CursorInfoSheet.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"
#include "waypoints/target/RecentTargets.h"

using namespace plat;

bool CCIPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED)
    for (int tab : kCiTabIds)
      if (LOWORD(wParam) == tab) {
        if (CWnd* sheet = GetSheet()) sheet->PostMessage(WM_COMMAND, static_cast<WPARAM>(tab), 0);
        return true;
      }
  return CVtxPropPage::OnCommand(wParam, lParam);
}

CCIRecentPage::~CCIRecentPage() {
  if (m_held) m_held->Release();
}

// Purging comes first, so the buttons are filled from the list that remains.
void CCIRecentPage::SetUpRecentButtons() {
  Recent().PurgeLostTraffic();
  m_recent.Attach(this);
  m_recent.Show(Recent());
}

bool CCIRecentPage::OnRecentButton(int id) {
  CRecentTarget* entry = CRecentTargetButtons::Entry(Recent(), id);
  if (CRecentTargetButtons::IndexOf(id) < 0) return false;
  if (m_held) m_held->Release();
  m_held = entry;
  if (m_held) m_held->AddRef();
  // An empty button clears the earlier choice and counts as handled, but sends no OK.
  if (m_held)
    if (CWnd* sheet = GetSheet()) sheet->PostMessage(WM_COMMAND, IDOK, 0);
  return true;
}

bool CCIRecentPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && OnRecentButton(LOWORD(wParam))) return true;
  return CCIPage::OnCommand(wParam, lParam);
}

CTargetPoint* CCIRecentPage::GetSelection() {
  if (!m_held) return ListSelection();
  // This reference is the caller's, apart from the page's own; it is given back when the lock
  // fails.
  m_held->AddRef();
  if (!m_held->Lock(ITF_LOCK_SHARED)) {
    m_held->Release();
    return nullptr;
  }
  return m_held;
}

double CursorDistance(double longitude, double latitude) {
  constexpr double kUnset = -16384.0;
  CMapView* view = GetMapView();
  if (!view || longitude == kUnset || latitude == kUnset) return kUnset;
  const double lon = view->GetTapLongitude(), lat = view->GetTapLatitude();
  if (lon == kUnset || lat == kUnset) return kUnset;
  // Angles are in radians: the cosine takes the latitude as it is, and the earth's radius turns
  // the result into metres.
  return FlatDistance(lon, lat, longitude, latitude, false, std::cos(lat)) * geo::kEarthRadius;
}
