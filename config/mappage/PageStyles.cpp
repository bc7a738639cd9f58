// Default drawing styles of a map page: map elements, flight, task,
// waypoint labels, airspace and the terrain and traffic switches.
#include "config/mappage/MapPage.h"
#include "config/mappage/PageTables.h"

namespace {

// Gives pen and brush the same colour. With the default of -1 the fill style stays as it was, so a
// caller that wants it reset must pass a value of 0 or more.
void SetPen(CPenBrush& pen, plat::COLORREF colour, uint8_t width, int32_t fillStyle = -1) {
  pen.SetPenColor(colour);
  pen.SetBrushColor(colour);
  pen.SetPenWidth(width);
  if (fillStyle >= 0) pen.SetFillStyle(fillStyle);
}

struct AirspaceLook {
  int type;
  double zoom;
  plat::COLORREF colour;
  int32_t fillStyle;
  double insetZoom;
};
// Types without a row (10, 11, 13, 14 and 17 to 31) keep the grey look that SetAirspaceDefaults
// gives first. A type indexes the page's arrays directly, so it must be below 32. Zoom is a map
// width in metres: type 5 is drawn up to 100 km, type 6 up to 999999 km.
constexpr AirspaceLook kAirspaceLooks[] = {
    {0, 500000, Rgb(255, 0, 0), 0, 50000},      {1, 500000, Rgb(255, 0, 0), 0, 35000},
    {2, 200000, Rgb(0, 255, 0), 0, 20000},      {3, 200000, Rgb(0, 255, 0), 0, 10000},
    {4, 100000, Rgb(255, 0, 0), 0, 5000},       {5, 100000, Rgb(255, 192, 0), 0, 2000},
    {6, 999999000, Rgb(255, 0, 0), 1, 50000},   {7, 500000, Rgb(0, 0, 255), 0, 50000},
    {8, 500000, Rgb(0, 0, 255), 0, 50000},      {9, 500000, Rgb(0, 0, 255), 0, 50000},
    {12, 500000, Rgb(255, 192, 0), 1, 50000},   {15, 500000, Rgb(255, 192, 0), 1, 50000},
    {16, 500000, Rgb(128, 128, 255), 0, 50000},
};

// Waypoint label settings by style number (1-based ranges).
struct LabelRange {
  int first;
  int last;
  double zoom;
  int32_t label1;
  int32_t label2;
  bool column2;
  bool singleLine;
};
// The ranges cover 1 to 22 without gap or overlap, so each waypoint style is set once. A gap would
// leave a style's earlier settings in place when a used page is reset.
constexpr LabelRange kLabelRanges[] = {
    {1, 1, 200000, 1, 0, false, false}, {2, 3, 20000, 1, 0, false, false},
    {4, 7, 200000, 1, 7, true, false},  {8, 8, 20000, 1, 7, false, true},
    {9, 18, 20000, 1, 0, false, false}, {19, 22, 20000, 0, 0, false, false},
};

}  // namespace

void InitDefaultStyles(ZoomStyle* styles, int32_t scheme) {
  for (int i = 0; i < CMapPage::kElementStyles; ++i) {
    const MapElementRow& row = g_mapElementTable[i];
    styles[i].zoom = row.zoom;
    const plat::COLORREF colour = scheme == 11 ? row.streetMapColour : row.colour;
    // Scheme 11 has one colour for both outline and fill; the other schemes take the outline from
    // penColour and the fill from colour.
    styles[i].pen.SetPenColor(scheme == 11 ? colour : row.penColour);
    styles[i].pen.SetBrushColor(colour);
    // Rows that are not filled are passed over, not set to 0, so such an element keeps its fill
    // style when the scheme changes.
    if (row.filled) styles[i].pen.SetFillStyle(1);
  }
}

void ShiftStyleColours(CMapPage& page) {
  const CPenBrush& source = page.flightPens[kOptColor];
  CPenBrush& target = page.flightPens[kTriOptColor];
  target.CopyFrom(source, true, true);
  const plat::COLORREF fill = source.GetBrushColor();
  plat::COLORREF shifted = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = (fill >> shift) & 0xFF;
    // Adding up to 64 and subtracting above it keeps each result between 1 and 191, so nothing
    // carries or borrows into the next channel: 64 becomes 128 and 65 becomes 1. The default
    // OptColor (255, 192, 0) turns into (191, 128, 64).
    shifted |= (channel <= 64 ? channel + 64 : channel - 64) << shift;
  }
  // Both colours come from the source's fill, so a pen colour that differs from it in OptColor has
  // no effect on the result.
  target.SetPenColor(shifted);
  target.SetBrushColor(shifted);
}

void CMapPage::SetMapPaintDefaults() {
  terrainResolution = 2;
  shadowDir = 135;
  panLat = panLon = 0;
  panExtra[0] = panExtra[1] = 0;
  panScale = 0;
  orientationBeforePan = kNorthUp;
  panSymX = panSymY = 0;
  showMap = true;
  currentScheme = 2;
  paletteGeneration = 256;
  backgroundColor = Rgb(55, 131, 181);
  noTerrainBackgroundColor = Rgb(255, 255, 255);
  surfaceObjects = false;
  // Must name the same scheme as currentScheme above. The palette table is not touched here;
  // SelectTerrainPalette asks the renderer for it.
  InitDefaultStyles(elementStyles, 2);
}

void CMapPage::SetTrafficDefaults() {
  radarZoom = 10000.0;
  showRadarTrack = true;
  showRadarLabels = true;
  relativeAltitude = false;
  radarLabelsAlpha = 128;
  kestraSymSize = 1.0;
  fanetShowWeather = true;
}

void CMapPage::SetWaypointDefaults() {
  waypointTypes = kWaypointStyles;
  for (const LabelRange& range : kLabelRanges) {
    for (int style = range.first; style <= range.last; ++style) {
      // Styles count from 1 and the array from 0, so the range 4 to 7 fills entries 3 to 6.
      waypointLabels[style - 1] = {range.zoom, 0, range.label1, range.label2, false, range.column2, range.singleLine};
    }
  }
  waypointMaxVisible = 150;
  showWp = true;
  declutterLandables = false;
  declutterNonlandables = true;
}

void CMapPage::SetAirspaceDefaults() {
  airspaceTypes = kAirspaceTypes;
  // The grey look goes to all 32 types before the table overrides some; in the other order the
  // table's looks would be lost. Fill style 0 is passed explicitly, so a reset also clears an
  // earlier fill.
  for (int i = 0; i < kAirspaceTypes; ++i) {
    airspaceStyles[i].zoom = 500000.0;
    SetPen(airspaceStyles[i].pen, Rgb(192, 192, 192), 2, 0);
    airspaceInsetZoom[i] = 50000.0;
  }
  for (const AirspaceLook& look : kAirspaceLooks) {
    airspaceStyles[look.type].zoom = look.zoom;
    SetPen(airspaceStyles[look.type].pen, look.colour, 2, look.fillStyle);
    airspaceInsetZoom[look.type] = look.insetZoom;
  }
  showAirspace = true;
  showAsDistance = true;
  hideOffAirspace = true;
  hideInactiveAirspace = true;
  fillWarnAirspace = true;
  showAsLabels = false;
}

void CMapPage::SetFlightDefaults() {
  SetPen(flightPens[kFltColor], Rgb(128, 128, 128), 2);
  SetPen(flightPens[kEnlColor], Rgb(97, 55, 94), 3);
  SetPen(flightPens[kOptColor], Rgb(255, 192, 0), 2);
  SetPen(flightPens[kFaiFill], Rgb(128, 128, 255), 1, 1);
  SetPen(flightPens[kTargetColor], Rgb(255, 0, 255), 2);
  SetPen(flightPens[kCurTrkColor], Rgb(128, 128, 128), 2);
  SetPen(flightPens[kDistCircColor], 0, 1);
  // Must follow the SetPen for kOptColor: kTriOptColor has no SetPen of its own here and is
  // derived from that style.
  ShiftStyleColours(*this);
  fltColorKind = 2;
  fltTrack = true;
  showOpt = false;
  showFai = false;
  clickFai = true;
  showFaiKm = true;
  showFaiTriangle = true;
  showTarget = true;
  showTargetTerrain = true;
  showCurTrk = false;
  showDistCirc = false;
  fltLen = 300;
}

void CMapPage::SetTaskDefaults() {
  showTask = true;
  showFlownTask = true;
  SetPen(taskPens[kFlownTaskColor], Rgb(128, 128, 255), 2);
  SetPen(taskPens[kTaskColor], Rgb(0, 0, 255), 2);
  SetPen(taskPens[kOzFill], Rgb(255, 128, 128), 2, 1);
  // A fresh style replaces whatever the slot held, so resetting a used page does not carry it
  // over.
  taskPens[kTaskSpare] = CPenBrush();
}

void CMapPage::SetNotamDefaults() {
  showTriggers = false;
  showFirs = false;
  showAerodromes = false;
  showIrrelevant = false;
  byMax = true;
  byMin = false;
  notamMaxAlt = 4500;
  // Filled in although byMin starts off, so turning byMin on later finds 30 and not a leftover
  // value.
  notamMinAlt = 30;
  notamDistance = 450000.0;
  notamMaxSize = 200000;
  notamMaxDist = 200000;
}
