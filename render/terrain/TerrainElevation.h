#pragma once
// The terrain elevation query other subsystems need, kept apart from the map
// database so they can be tested with a fake. Positions in radians, longitude
// first; elevations in metres; -16384 where nothing is known.
class ITerrainElevation {
 public:
  virtual ~ITerrainElevation() = default;
  // Elevation at a position; spread (when asked) is the height range of the four
  // samples around it, -16384 when unknown.
  virtual double GetElevation(double longitude, double latitude, double* spread = nullptr) const = 0;
};

inline constexpr double kNoElevation = -16384.0;
