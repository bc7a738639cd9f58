#pragma once
// Everything one map page shows and how: zoom and orientation, its fonts,
// the styles of the map elements, the terrain scheme, the flight-track, task,
// waypoint, airspace and NOTAM switches, the traffic display and the page's
// screen items. The settings hold two pages and never move them, so pointers
// to a page stay valid. The UI thread writes a page; the map screen and the
// "Map" thread read it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/style/FontDesc.h"
#include "core/style/PenBrush.h"

class CMapSym;

// Map orientations (values of "MapOrientation").
enum MapOrientation : int32_t {
  kNorthUp = 1,
  kSouthUp = 2,
  kEastUp = 3,
  kWestUp = 4,
  kTrackUp = 5,
  kGoalUp = 6,
  kHeadingUp = 7,
  kCirclingNorth = 8,
  kPanMode = 9,
};

// Font roles of a page, in stored order; each navbox role holds three sizes.
enum PageFont : int32_t {
  kFontMap,
  kFontAirspace,
  kFontWaypoints,
  kFontRadar,
  kFontTask,
  kFontNavBoxTitle,                      // three sizes
  kFontNavBoxLine1 = kFontNavBoxTitle + 3,  // three sizes
  kFontNavBoxLine2 = kFontNavBoxLine1 + 3,  // three sizes
  kFontSymbols = kFontNavBoxLine2 + 3,
  kFontWarnLine1,
  kFontWarnLine2,
  kPageFontCount,
};

// The drawing styles of the flight group, in stored order.
enum FlightPen : int32_t {
  kFltColor,
  kEnlColor,
  kOptColor,
  kTriOptColor,
  kFaiFill,
  kTargetColor,
  kCurTrkColor,
  kDistCircColor,
  kFlightPenCount,
};

enum TaskPen : int32_t { kFlownTaskColor, kTaskColor, kOzFill, kTaskSpare, kTaskPenCount };

struct ZoomStyle {
  double zoom = 0;  // the largest map width (m) at which the element is drawn
  CPenBrush pen;
};

struct WaypointLabels {
  double zoom = 0;
  int32_t length = 0;
  int32_t label1 = 0;
  int32_t label2 = 0;
  bool column1 = false;
  bool column2 = false;
  bool singleLine = false;
};

// What a page draws: its switches and styles, without its fonts (they hold
// drawing handles), its symbols' names, its view (zoom, orientation, pan: the
// UI thread's own, changed on every fix), its screen items and its
// colour-table cache. Another thread may copy it whole: the "Map" thread
// does, under the settings' shared lock, before each render (it takes its
// view from the request and draws no text).
struct CMapPageValues {
  static constexpr int kElementStyles = 18;
  static constexpr int kWaypointStyles = 22;
  static constexpr int kAirspaceTypes = 32;
  static constexpr double kNoValue = -16384.0;

  // Map paint
  int32_t terrainResolution = 0;
  int32_t shadowDir = 0;
  int32_t mapElements = 0;
  bool surfaceObjects = false;
  plat::COLORREF backgroundColor = 0;
  plat::COLORREF noTerrainBackgroundColor = 0;
  ZoomStyle elementStyles[kElementStyles];
  bool showMap = false;

  // Traffic
  double radarZoom = 0;
  bool showRadarTrack = false;
  bool showRadarLabels = false;
  bool relativeAltitude = false;
  uint8_t radarLabelsAlpha = 0;
  double kestraSymSize = 0;
  bool fanetShowWeather = false;

  // Flight
  CPenBrush flightPens[kFlightPenCount];
  int32_t fltColorKind = 0;
  bool fltTrack = false;
  bool showOpt = false;
  bool showFai = false;
  bool clickFai = false;
  bool showFaiKm = false;
  bool showFaiTriangle = false;
  bool showTarget = false;
  bool showTargetTerrain = false;
  bool showCurTrk = false;
  bool showDistCirc = false;
  int32_t fltLen = 0;

  // Task
  bool showTask = false;
  bool showFlownTask = false;
  CPenBrush taskPens[kTaskPenCount];

  // Waypoints
  int32_t waypointTypes = 0;
  int32_t waypointMaxVisible = 0;
  WaypointLabels waypointLabels[kWaypointStyles];
  bool showWp = false;
  bool declutterLandables = false;
  bool declutterNonlandables = false;

  // Airspace
  int32_t airspaceTypes = 0;
  ZoomStyle airspaceStyles[kAirspaceTypes];
  double airspaceInsetZoom[kAirspaceTypes] = {};
  bool showAirspace = false;
  bool showAsDistance = false;
  bool hideOffAirspace = false;
  bool hideInactiveAirspace = false;
  bool fillWarnAirspace = false;
  bool showAsLabels = false;
  CPenBrush snapColor;

  // NOTAM
  bool showTriggers = false;
  bool showFirs = false;
  bool showAerodromes = false;
  bool showIrrelevant = false;
  bool byMax = false;
  bool byMin = false;
  int32_t notamMaxAlt = 0;
  int32_t notamMinAlt = 0;
  double notamDistance = 0;
  int32_t notamMaxSize = 0;
  int32_t notamMaxDist = 0;

  // Terrain scheme: the palette is a static table of the renderer.
  const void* paletteTable = nullptr;
  int32_t currentScheme = 2;
  int32_t paletteGeneration = 0;
  int32_t paletteEntryCount = 0;
  int32_t elevationStep = 0;
};

class CMapPage : public CMapPageValues {
 public:
  CMapPage();
  ~CMapPage();
  CMapPage(const CMapPage&) = delete;
  CMapPage& operator=(const CMapPage&) = delete;

  // The first item of that id (symbol kind or navbox value), or null.
  CMapSym* FindSym(int32_t id) const;
  // Appends an owned item and its place in the drawing order.
  void AddItem(CMapSym* item);
  // Releases every item and empties the drawing order.
  void ReleaseItems();

  // The page fonts from the settings' default font, then the navbox sizes.
  void SetDefaultFonts(const CFontDesc& defaultFont);
  // Second and third navbox sizes from each base size.
  void CompleteNavBoxFonts();
  void SetMapPaintDefaults();
  void SetTrafficDefaults();
  void SetWaypointDefaults();
  void SetAirspaceDefaults();
  void SetFlightDefaults();
  void SetTaskDefaults();
  void SetNotamDefaults();

  // Frees the cached terrain colour table; it is rebuilt before next use.
  void FreeTerrainColours();
  // Takes the renderer's palette for "CurrentScheme" and marks the colour
  // table for rebuilding.
  void SelectTerrainPalette();

  // Takes another page's values; keeps its own view, fonts, items and colour table.
  void CopyValuesFrom(const CMapPage& from) { static_cast<CMapPageValues&>(*this) = from; }

  // Symbol names
  std::wstring symAirplane;
  std::wstring symOrientation;
  std::wstring symWind;
  std::wstring symFinalGlide;

  // View and pan
  double screenDist = 35000.0;
  double viewExtra = kNoValue;
  int32_t zoomKind = 0;
  int32_t mapOrientation = kNorthUp;
  bool mapQuickPan = false;
  int32_t autoPlaceNavBoxes = 1;
  bool showNavBoxes = true;
  double panLat = 0;
  double panLon = 0;
  double panExtra[2] = {0, 0};
  double panScale = 0;
  int32_t orientationBeforePan = kNorthUp;
  int32_t panSymX = 0;
  int32_t panSymY = 0;

  CFontDesc fonts[kPageFontCount];

  // Screen items: owned, in creation order; the drawing order indexes them,
  // symbols first (symbolCount of them), navboxes after.
  std::vector<CMapSym*> items;
  std::vector<uint16_t> order;
  uint16_t symbolCount = 0;

  // The page's own cache of terrain colours (the renderer's).
  void* colourTable = nullptr;

  // The renderer frees a page's colour table (it allocates it).
  using ColourTableFree = void (*)(void* table);
  static void SetColourTableFree(ColourTableFree free);
  // The renderer's palette selection (palette table, entry count, step).
  using PaletteSelector = void (*)(CMapPage& page);
  static void SetPaletteSelector(PaletteSelector select);
};

// The 18 map-element styles for a terrain scheme (scheme 11 has its own
// colours); pen widths and unmarked fill styles stay as they are.
void InitDefaultStyles(ZoomStyle* styles, int32_t scheme);
// The page's "TriOptColor" from its "OptColor", each channel moved by 64.
void ShiftStyleColours(CMapPage& page);
// Copies the source description (the display's font when null), scales its
// height (half away from zero), width 0, weight 700 or 400, and its colour.
void DeriveFont(CFontDesc& target, const CFontDesc* source, double factor, bool bold);
