/*
 * Scans the whole snapshot, one locked point at a time, and leaves name and elevation untouched
 * when nothing fits.
 */
#include "waypoints/select/LandableNear.h"

#include "core/geo/Geodesy.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/point/WpItem.h"

bool FindLandableNear(CWpEnumMid& snapshot, double latitude, double longitude, double radius, std::wstring& name,
                      double& elevation) {
  if (latitude == geo::kNoValue || longitude == geo::kNoValue) return false;
  double best = radius;
  bool found = false;
  const int32_t count = snapshot.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* wp = snapshot.GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    if (wp->IsLandable() && wp->HasPosition()) {
      double d = 0, bearing = 0;
      DistanceBearing(d, bearing, longitude, latitude, wp->longitude, wp->latitude);
      // Starting at the radius, best serves as limit and record in one: within 2000, distances
      // 1500, 1800 and 900 take the first, pass the second and take the third. On a tie the later
      // point wins.
      if (d <= best) {
        best = d;
        found = true;
        name = std::wstring(wp->GetName());
        elevation = wp->elevation;
      }
    }
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  return found;
}
