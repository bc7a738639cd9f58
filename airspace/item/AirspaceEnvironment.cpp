#include "airspace/item/AirspaceEnvironment.h"

#include <atomic>

namespace {

class CNoTerrain : public IAirspaceTerrain {
 public:
  double GetElevation(double, double) override { return -16384.0; }
};

class CNoSettings : public IAirspaceSettings {
 public:
  double GetQnhCorrection() override { return -16384.0; }
  double GetHideAirspaceAbove() override { return -16384.0; }
  bool GetServiceAirspace() override { return true; }
  bool GetServiceNotams() override { return true; }
};

CNoTerrain g_noTerrain;
CNoSettings g_noSettings;
std::atomic<IAirspaceTerrain*> g_terrain{&g_noTerrain};
std::atomic<IAirspaceSettings*> g_settings{&g_noSettings};

}  // namespace

void SetAirspaceTerrain(IAirspaceTerrain* terrain) { g_terrain.store(terrain ? terrain : &g_noTerrain); }

void SetAirspaceSettings(IAirspaceSettings* settings) {
  g_settings.store(settings ? settings : &g_noSettings);
}

double AirspaceTerrainElevation(double lon, double lat) { return g_terrain.load()->GetElevation(lon, lat); }

IAirspaceSettings& AirspaceSettings() { return *g_settings.load(); }
