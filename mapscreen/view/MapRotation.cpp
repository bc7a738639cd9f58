/*
 * Works out how far the map is turned and how its scale must change to bring the target into view.
 * The rotation, in radians, comes from the page's orientation, the fix and the target, with the
 * caller's fallback where the needed value is unset. The zoom factor is a multiplier for the
 * screen distance, which a last step applies and clamps. No state is kept between calls.
 */
#include "mapscreen/view/MapRotation.h"

#include <algorithm>
#include <numbers>

#include "config/mappage/MapPage.h"
#include "input/fix/GpsFix.h"
#include "render/projection/Projection.h"
#include "waypoints/target/TargetData.h"

namespace {

constexpr double kMapRotationUnset = -16384.0;

bool Flying(const CGpsFix& fix) { return (fix.flags & fix::kFlying) != 0; }

// Heading up: the heading, else a good fix's track.
double HeadingOrTrack(const CGpsFix& fix, double fallback) {
  if (!Flying(fix)) return fallback;
  if (fix.heading != kMapRotationUnset) return fix.heading;
  if (fix.track != kMapRotationUnset && fix.quality >= 4) return fix.track;
  return fallback;
}

// The factor on one axis: how far the target lies beyond the room on its side.
double AxisFactor(double aircraft, double target, int32_t extent, double margin) {
  if (target < aircraft) return (aircraft - margin) / (aircraft - target);
  // With the aircraft at 400, the target at 1000, an extent of 800 and a margin of 100, the factor
  // is 300 / 600 = 0.5.
  if (target > aircraft) return (extent - aircraft - margin) / (target - aircraft);
  return 0.0;
}

}  // namespace

double GetMapRotation(const CGpsFix& fix, const CTargetDataBase& target, int32_t orientation, double fallback) {
  constexpr double pi = std::numbers::pi;
  switch (orientation) {
    case kNorthUp: return 0.0;
    case kSouthUp: return pi;
    case kEastUp: return pi / 2;
    case kWestUp: return 3 * pi / 2;
    case kTrackUp: return (fix.quality >= 4 && Flying(fix) && fix.track != kMapRotationUnset) ? fix.track : fallback;
    case kGoalUp:
      if (target.bearing != kMapRotationUnset) return target.bearing;
      return HeadingOrTrack(fix, fallback);
    case kHeadingUp: return HeadingOrTrack(fix, fallback);
    case kCirclingNorth: {
      // The unset marker serves as the fallback here, so a missing heading can be told from a real
      // one.
      const double heading = HeadingOrTrack(fix, kMapRotationUnset);
      if (heading == kMapRotationUnset) return fallback;
      return fix.IsCircling() ? 0.0 : heading;
    }
    default: return fallback;
  }
}

double AutoZoomFactor(const CProjection& projection, const CGpsFix& fix, const CTargetDataBase& target,
                      int32_t orientation, int32_t width, int32_t height, double metresPerPixel) {
  // Without a target position there is nothing to bring into view: the
  // scale stays (the unset marker would make a far-off point of it).
  if (target.latitude == kMapRotationUnset || target.longitude == kMapRotationUnset) return 1.0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  projection.WorldToScreenD(fix.longitude, fix.latitude, &x1, &y1);
  projection.WorldToScreenD(target.longitude, target.latitude, &x2, &y2);
  double g = 0.0;
  if (orientation >= kTrackUp && orientation <= kCirclingNorth) {
    if (target.distance == kMapRotationUnset || metresPerPixel <= 0) return 1.0;
    const double need = target.distance / metresPerPixel;
    // The room runs from the aircraft up to a sixth of the height below the top edge: 400 - 100
    // over a need of 600 pixels gives 0.5.
    g = need > 0 ? (y1 - height / 6) / need : 0.0;
  } else {
    const double margin = width / 8;
    g = std::min(AxisFactor(x1, x2, width, margin), AxisFactor(y1, y2, height, margin));
  }
  // A factor of 0.5 doubles the screen distance.
  return g > 0 ? 1.0 / g : 1.0;
}

double AutoZoomedDistance(double screenDist, double factor, double minZoom, double maxZoom) {
  double zoomed = factor * screenDist;
  zoomed = std::min(zoomed, maxZoom);
  // The minimum is applied last and wins if the limits cross.
  return std::max(zoomed, minZoom);
}
