/*
 * Builds the suffix by trying sources in turn and returning at the first that can answer.
 * Automatic QNH needs no position; the other sources need both launch coordinates, and without
 * them the suffix is empty. Altitudes are formatted through the caller's converter, so they follow
 * its units.
 */
#include "dialogs/app/flight/LaunchLabel.h"

#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "flight/stats/FltStat.h"
#include "terrain/Terrain.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr double kNearMetres = 2000.0;

std::wstring LaunchLabelAltitude(CUnitConverter& units, double metres) {
  std::wstring text;
  return units.FormatAltitude(text, L"%.0f", metres, true);
}

}  // namespace

std::wstring LaunchAltitudeSuffix(bool autoQnh, const SFltStatValues& launch, CUnitConverter& units) {
  constexpr double kUnset = SFltStatValues::kUnset;
  if (autoQnh) return L" : " + (launch.elevationSource.empty() ? std::wstring(L"GPS") : launch.elevationSource);
  if (launch.groundLatitude == kUnset || launch.groundLongitude == kUnset) return {};
  if (CWpContainerBase* container = GetWpContainer()) {
    CWpEnumMid points(container);
    points.Refresh(container);
    const int32_t index = points.FindNearest(launch.groundLongitude, launch.groundLatitude, kNearMetres, true);
    // The item comes back locked and referenced, so name and elevation are copied before both are
    // given up.
    if (CWpItem* wp = index >= 0 ? points.GetItem(index, ITF_LOCK_SHARED) : nullptr) {
      const std::wstring name(wp->GetDisplayName().substr(0, 6));
      const double elevation = wp->elevation;
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
      // A nearest waypoint without an elevation leads on to the terrain, not to the next waypoint.
      if (elevation != CWpBase::kUnset) return L" - " + name + L" " + LaunchLabelAltitude(units, elevation);
    }
  }
  const double ground = GetTerrain().GetElevation(launch.groundLongitude, launch.groundLatitude);
  if (ground <= kUnset) return {};
  return L" - " + TranslatedText(45273, L"GND") + L" " + LaunchLabelAltitude(units, ground);
}
