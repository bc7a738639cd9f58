#pragma once
// What a navigation target asks of subsystems built after it: the terrain
// (elevation and the glide-path check) and the mean wind between two
// altitudes of the wind profile. Start-up registers them; without a terrain
// no elevation is known and nothing obstructs, without a wind profile the
// fix's own wind counts.
class ITerrainElevation;

class ITargetWind {
 public:
  virtual ~ITargetWind() = default;
  // The mean wind between two altitudes (m): speed m/s, direction (from) in
  // radians; false when nothing is known.
  virtual bool GetWindBetween(double altitude1, double altitude2, double& speed, double& direction) = 0;
};

// The objects must outlive every target; null removes them.
void SetTargetTerrain(const ITerrainElevation* terrain);
void SetTargetWind(ITargetWind* wind);
const ITerrainElevation* GetTargetTerrain();
ITargetWind* GetTargetWind();
