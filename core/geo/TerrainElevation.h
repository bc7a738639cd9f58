#pragma once
// The terrain queries other subsystems need, kept apart from the map database
// so that code built before it can ask and tests can put a fake in. Positions
// in radians, longitude first; elevations in metres; -16384 where nothing is
// known.

struct GeoPoint {
  double longitude = -16384.0;
  double latitude = -16384.0;
};

class ITerrainElevation {
 public:
  virtual ~ITerrainElevation() = default;
  // Elevation at a position; spread (when asked) is the height range of the four
  // samples around it, -16384 when unknown.
  virtual double GetElevation(double longitude, double latitude, double* spread = nullptr) const = 0;
  // The point of least clearance on the straight path between two positions
  // at two altitudes: clearance 0 when nothing obstructs, negative below the
  // terrain; an unset point when nothing is known.
  virtual GeoPoint FindLowestClearance(double lon1, double lat1, double alt1, double lon2, double lat2, double alt2,
                                       double* clearance, double* elevation) const {
    return GeoPoint();
  }
};

inline constexpr double kNoElevation = -16384.0;
