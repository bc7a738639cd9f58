/*
 * Answers the airspace code's questions about terrain and settings from sources that can be
 * swapped at run time. Two atomics hold borrowed pointers; the setters exchange them and each
 * lookup loads them anew, so a swap takes effect at the next call. The other functions copy a map
 * page's switches and a fix's heights into plain structs.
 */
#include "airspace/item/AirspaceEnvironment.h"

#include <atomic>

#include "config/settings/Settings.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"
#include "terrain/Terrain.h"

namespace {

// The program's settings object; before it exists, the defaults of a new profile.
class CProgramSettings : public IAirspaceSettings {
 public:
  double GetQnhCorrection() override { return ::GetQnhCorrection(); }
  double GetHideAirspaceAbove() override {
    if (!g_settings) return -16384.0;
    // Held until the return value has been read, so a writer cannot change it halfway.
    auto lock = g_settings->ReadLock();
    return g_settings->warnings.hideAirspaceAbove;
  }
  bool GetServiceAirspace() override {
    if (!g_settings) return false;
    auto lock = g_settings->ReadLock();
    return g_settings->system.lumafileAirspace;
  }
  bool GetServiceNotams() override {
    if (!g_settings) return false;
    auto lock = g_settings->ReadLock();
    return g_settings->system.lumafileNotams;
  }
};

CProgramSettings g_programSettings;
std::atomic<const ITerrainElevation*> g_terrainSource{nullptr};
std::atomic<IAirspaceSettings*> g_settingsSource{&g_programSettings};

}  // namespace

void SetAirspaceTerrain(const ITerrainElevation* terrain) { g_terrainSource.store(terrain); }

void SetAirspaceSettings(IAirspaceSettings* settings) {
  // Null is replaced here, so AirspaceSettings() can dereference the pointer without a test.
  g_settingsSource.store(settings ? settings : &g_programSettings);
}

double AirspaceTerrainElevation(double lon, double lat) {
  const ITerrainElevation* terrain = g_terrainSource.load();
  // Null is resolved at the lookup, so GetTerrain() is not called while another source is set.
  return terrain ? terrain->GetElevation(lon, lat) : GetTerrain().GetElevation(lon, lat);
}

IAirspaceSettings& AirspaceSettings() { return *g_settingsSource.load(); }

CAirspacePageSettings AirspacePageSettings(const CMapPage& page) {
  CAirspacePageSettings out;
  out.showTriggers = page.showTriggers;
  out.showFirs = page.showFirs;
  out.showAerodromes = page.showAerodromes;
  out.showIrrelevant = page.showIrrelevant;
  out.byMax = page.byMax;
  out.byMin = page.byMin;
  out.maxAlt = page.notamMaxAlt;
  out.minAlt = page.notamMinAlt;
  out.maxSize = page.notamMaxSize;
  out.maxDist = page.notamMaxDist;
  out.distance = page.notamDistance;
  out.hideOffAirspace = page.hideOffAirspace;
  out.hideInactiveAirspace = page.hideInactiveAirspace;
  // The loop copies by index; a category added on one side only must stop the build.
  static_assert(CAirspacePageSettings::kCategories == CMapPage::kAirspaceTypes);
  for (int i = 0; i < CAirspacePageSettings::kCategories; ++i) out.visibleUntil[i] = page.airspaceStyles[i].zoom;
  return out;
}

CAirspaceFixHeights FixHeights(const CGpsFix& fix) {
  // Without a navigation altitude the display altitude is unknown too, whatever the offset.
  const double altitude = fix.GetAltitude();
  // Empty braces leave all three heights at -16384, the height above ground included.
  if (altitude == -16384.0) return {};
  return {altitude, fix.GetDisplayAltitude(), fix.GetHeightAboveGround()};
}
