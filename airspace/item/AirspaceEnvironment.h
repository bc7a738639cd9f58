#pragma once
// What an airspace asks of the rest of the program: the terrain elevation,
// the few global settings it reads, and the aircraft heights of a fix. By
// default the program's terrain, its settings object and the QNH correction
// of the input side answer; tests put their own in.
#include "terrain/TerrainElevation.h"

// The global settings the airspace code reads. Called from any thread.
class IAirspaceSettings {
 public:
  virtual ~IAirspaceSettings() = default;
  // Metres added to a standard-pressure altitude to give one above sea level; -16384 unknown.
  virtual double GetQnhCorrection() = 0;
  // "HideAirspaceAbove" in metres; -16384 off.
  virtual double GetHideAirspaceAbove() = 0;
  // "LumafileAirspace" and the service-folder half of "LumafileNOTAMs".
  virtual bool GetServiceAirspace() = 0;
  virtual bool GetServiceNotams() = 0;
};

// Null restores the program's own. The object must outlive every airspace user.
void SetAirspaceTerrain(const ITerrainElevation* terrain);
void SetAirspaceSettings(IAirspaceSettings* settings);
double AirspaceTerrainElevation(double lon, double lat);
IAirspaceSettings& AirspaceSettings();

// The three heights of a fix the vertical tests use (metres, -16384 unknown):
// navigation altitude, display altitude (plus the QNH correction) and height
// above ground.
struct CAirspaceFixHeights {
  double altitude = -16384.0;
  double displayAltitude = -16384.0;
  double heightAboveGround = -16384.0;
};

class CGpsFix;
CAirspaceFixHeights FixHeights(const CGpsFix& fix);

// What an item asks of a map page: its NOTAM filter, its two hiding switches
// and the "Visible until" scale of each display category (AirspacePageSettings
// copies them from a page of the settings).
struct CAirspacePageSettings {
  static constexpr int kCategories = 32;
  bool showTriggers = true;
  bool showFirs = true;
  bool showAerodromes = true;
  bool showIrrelevant = true;
  bool byMax = false;
  bool byMin = false;
  int maxAlt = 0;
  int minAlt = 0;
  int maxSize = 0;
  int maxDist = 0;
  double distance = 0.0;
  bool hideOffAirspace = false;
  bool hideInactiveAirspace = false;
  double visibleUntil[kCategories] = {};
};

class CMapPage;
// The airspace and NOTAM switches of a map page; the caller holds the
// settings' read lock when the page may change meanwhile.
CAirspacePageSettings AirspacePageSettings(const CMapPage& page);
