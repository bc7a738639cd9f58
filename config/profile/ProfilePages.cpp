// The sections of one map page.
#include <cstdio>

#include "config/items/MapSym.h"
#include "config/items/ScreenItemFactory.h"
#include "config/mappage/MapPage.h"
#include "config/profile/ProfileIo.h"
#include "config/profile/ProfileSections.h"
#include "core/settings/ProfileArchive.h"
#include "core/text/FormatText.h"

namespace {

// Ties a key of the Fonts section to the slot in CMapPage::fonts that it fills.
struct FontKey {
  const wchar_t* key;
  PageFont font;
};
// The order counts on loading: NavBoxTitle and NavBoxLine1 must stay before NavBoxLine2, because
// ExchangeFonts completes the nav box fonts right after that entry. A font listed later is not
// loaded yet at that moment.
constexpr FontKey kFontKeys[] = {
    {L"Map", kFontMap},       {L"Airspace", kFontAirspace},       {L"Waypoints", kFontWaypoints},
    {L"Radar", kFontRadar},   {L"Task", kFontTask},               {L"NavBoxTitle", kFontNavBoxTitle},
    {L"NavBoxLine1", kFontNavBoxLine1}, {L"NavBoxLine2", kFontNavBoxLine2}, {L"Symbols", kFontSymbols},
    {L"WarnLine1", kFontWarnLine1}, {L"WarnLine2", kFontWarnLine2},
};

// Numbers are appended without padding: ZoomColor and 3 give ZoomColor3. The callers pass the
// array index plus one, so stored keys start at 1.
std::wstring Numbered(const wchar_t* base, int n) {
  return FormattedText(L"%ls%d", base, n);
}

// Covers two sections, Map and Radar; with the suffix 1 they are Map1 and Radar1.
void ExchangeView(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  const std::wstring map = PageSection(L"Map", suffix);
  io.Double(map, L"ScreenDist", page.screenDist);
  io.Int(map, L"ZoomKind", page.zoomKind);
  io.Int(map, L"MapOrientation", page.mapOrientation);
  // Pan mode does not survive a load: a page stored while panning opens north up. Saving leaves
  // the field alone and writes the mode as it is.
  if (!io.Saving() && page.mapOrientation == kPanMode) page.mapOrientation = kNorthUp;
  io.Bool(map, L"MapQuickPan", page.mapQuickPan);
  io.Int(map, L"AutoPlaceNavBoxes", page.autoPlaceNavBoxes);
  io.Bool(map, L"ShowNavBoxes", page.showNavBoxes);
  io.Int(map, L"CurrentScheme", page.currentScheme);
  const std::wstring radar = PageSection(L"Radar", suffix);
  io.Double(radar, L"RadarZoom", page.radarZoom);
  io.Bool(radar, L"ShowRadarTrack", page.showRadarTrack);
  io.Bool(radar, L"ShowRadarLabels", page.showRadarLabels);
  io.Bool(radar, L"RelativeAltitude", page.relativeAltitude);
  io.Byte(radar, L"RadarLabelsAlpha", page.radarLabelsAlpha);
  io.Double(radar, L"KestraSymSize", page.kestraSymSize);
  io.Bool(radar, L"FanetShowWeather", page.fanetShowWeather);
}

void ExchangeFonts(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  const std::wstring fonts = PageSection(L"Fonts", suffix);
  for (const FontKey& f : kFontKeys) {
    io.Font(fonts, f.key, page.fonts[f.font]);
    if (!io.Saving() && f.font == kFontNavBoxLine2) page.CompleteNavBoxFonts();
  }
}

void ExchangeMapPaint(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  const std::wstring paint = PageSection(L"MapPaint", suffix);
  io.Int(paint, L"TerrainResolution", page.terrainResolution);
  io.Bool(paint, L"SurfaceObjects", page.surfaceObjects);
  io.Int(paint, L"ShadowDir", page.shadowDir);
  // Saving writes the size of the style table, whatever the page holds, and the local copy keeps
  // the page itself unwritten. Loading starts from the page's value, so a missing key changes
  // nothing. The number does not steer the loop below, which handles kElementStyles entries both
  // ways.
  int32_t elements = io.Saving() ? CMapPage::kElementStyles : page.mapElements;
  io.Int(paint, L"MapElements", elements);
  if (!io.Saving()) page.mapElements = elements;
  CProfileArchive& a = io.Archive();
  for (int i = 0; i < CMapPage::kElementStyles; ++i) {
    const std::wstring key = Numbered(L"ZoomColor", i + 1);
    ZoomStyle& style = page.elementStyles[i];
    // Zoom and pen share one stored value, for which CProfileIo has no call, so the direction must
    // be chosen here.
    if (io.Saving()) {
      a.SetZoomStyle(paint.c_str(), key.c_str(), style.zoom, style.pen);
    } else {
      bool penUntouched = true, fillUntouched = true;
      a.GetZoomStyle(paint.c_str(), key.c_str(), style.zoom, style.pen, penUntouched, fillUntouched);
    }
  }
  // Int takes a signed 32-bit reference, so each colour travels through a local that starts with
  // the page's value; a missing key therefore gives the same colour back.
  int32_t background = static_cast<int32_t>(page.backgroundColor);
  int32_t noTerrain = static_cast<int32_t>(page.noTerrainBackgroundColor);
  io.Int(paint, L"BackgroundColor", background);
  io.Int(paint, L"NoTerrainBackgroundColor", noTerrain);
  // Written back only on loading: a save runs while the map thread reads the page.
  if (!io.Saving()) {
    page.backgroundColor = static_cast<plat::COLORREF>(background);
    page.noTerrainBackgroundColor = static_cast<plat::COLORREF>(noTerrain);
  }
  io.Bool(paint, L"ShowMap", page.showMap);
}

// Used by the saving branch only. Loading reads the same nine switches one by one between the
// pens.
void FlightSwitches(CProfileIo& io, CMapPage& page, const std::wstring& flight) {
  io.Bool(flight, L"ShowCurTrk", page.showCurTrk);
  io.Bool(flight, L"ShowDistCirc", page.showDistCirc);
  io.Bool(flight, L"ShowTarget", page.showTarget);
  io.Bool(flight, L"ShowTargetTerrain", page.showTargetTerrain);
  io.Bool(flight, L"ShowFai", page.showFai);
  io.Bool(flight, L"ClickFai", page.clickFai);
  io.Bool(flight, L"ShowFaiKm", page.showFaiKm);
  io.Bool(flight, L"ShowFaiTriangle", page.showFaiTriangle);
  io.Bool(flight, L"ShowOpt", page.showOpt);
}

// Both branches cover the same keys of the Flight section but in a different order, so a new key
// has to go into both. In one branch only, the setting would be written and never read back, or
// read and never written.
void ExchangeFlightAndTask(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  const std::wstring flight = PageSection(L"Flight", suffix);
  CPenBrush* pens = page.flightPens;
  if (io.Saving()) {
    // Sets the order in which the pens are written, independent of the FlightPen values that index
    // the array.
    const struct {
      const wchar_t* key;
      FlightPen pen;
    } order[] = {{L"FltColor", kFltColor},       {L"EnlColor", kEnlColor},       {L"OptColor", kOptColor},
                 {L"TriOptColor", kTriOptColor}, {L"TargetColor", kTargetColor}, {L"CurTrkColor", kCurTrkColor},
                 {L"DistCircColor", kDistCircColor}, {L"FaiFill", kFaiFill}};
    for (const auto& p : order) io.Pen(flight, p.key, pens[p.pen]);
    io.Bool(flight, L"FltTrack", page.fltTrack);
    io.Int(flight, L"FltColorKind", page.fltColorKind);
    FlightSwitches(io, page, flight);
    io.Int(flight, L"FltLen", page.fltLen);
  } else {
    io.Bool(flight, L"FltTrack", page.fltTrack);
    io.Int(flight, L"FltColorKind", page.fltColorKind);
    io.Int(flight, L"FltLen", page.fltLen);
    io.Pen(flight, L"FltColor", pens[kFltColor]);
    io.Pen(flight, L"EnlColor", pens[kEnlColor]);
    io.Bool(flight, L"ShowCurTrk", page.showCurTrk);
    io.Pen(flight, L"CurTrkColor", pens[kCurTrkColor]);
    io.Bool(flight, L"ShowDistCirc", page.showDistCirc);
    io.Pen(flight, L"DistCircColor", pens[kDistCircColor]);
    io.Bool(flight, L"ShowTarget", page.showTarget);
    io.Bool(flight, L"ShowTargetTerrain", page.showTargetTerrain);
    io.Pen(flight, L"TargetColor", pens[kTargetColor]);
    io.Bool(flight, L"ShowFai", page.showFai);
    io.Bool(flight, L"ClickFai", page.clickFai);
    io.Bool(flight, L"ShowFaiKm", page.showFaiKm);
    io.Bool(flight, L"ShowFaiTriangle", page.showFaiTriangle);
    io.Pen(flight, L"FaiFill", pens[kFaiFill]);
    io.Bool(flight, L"ShowOpt", page.showOpt);
    io.Pen(flight, L"OptColor", pens[kOptColor]);
    io.Pen(flight, L"TriOptColor", pens[kTriOptColor]);
  }
  const std::wstring task = PageSection(L"Task", suffix);
  io.Bool(task, L"ShowTask", page.showTask);
  io.Bool(task, L"ShowFlownTask", page.showFlownTask);
  // TaskColor goes before FlownTaskColor on saving and after it on loading; the two conditions
  // exclude each other, so it is handled once per pass.
  if (io.Saving()) io.Pen(task, L"TaskColor", page.taskPens[kTaskColor]);
  io.Pen(task, L"FlownTaskColor", page.taskPens[kFlownTaskColor]);
  if (!io.Saving()) io.Pen(task, L"TaskColor", page.taskPens[kTaskColor]);
  io.Pen(task, L"OzFill", page.taskPens[kOzFill]);
}

void ExchangePoints(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  const std::wstring points = PageSection(L"Points", suffix);
  // As with MapElements, the stored number is the table size and the page's own field changes only
  // on loading.
  int32_t types = io.Saving() ? CMapPage::kWaypointStyles : page.waypointTypes;
  io.Int(points, L"WaypointTypes", types);
  if (!io.Saving()) page.waypointTypes = types;
  io.Int(points, L"WaypointMaxVisible", page.waypointMaxVisible);
  CProfileArchive& a = io.Archive();
  for (int i = 0; i < CMapPage::kWaypointStyles; ++i) {
    const std::wstring key = Numbered(L"WaypointSettings", i + 1);
    WaypointLabels& l = page.waypointLabels[i];
    // The archive call exchanges these three flags as bytes. Loading turns a nonzero byte into
    // true, so a 2 reads like a 1.
    uint8_t c1 = l.column1, c2 = l.column2, single = l.singleLine;
    if (io.Saving()) {
      a.SetLabels(points.c_str(), key.c_str(), l.zoom, l.length, l.label1, l.label2, c1, c2, single);
    } else {
      a.GetLabels(points.c_str(), key.c_str(), l.zoom, l.length, l.label1, l.label2, c1, c2, single);
      l.column1 = c1 != 0;
      l.column2 = c2 != 0;
      l.singleLine = single != 0;
    }
  }
  io.Bool(points, L"ShowWp", page.showWp);
  io.Bool(points, L"DeclutterLandables", page.declutterLandables);
  io.Bool(points, L"DeclutterNonlandables", page.declutterNonlandables);
}

void ExchangeAirspace(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  const std::wstring airspace = PageSection(L"Airspace", suffix);
  int32_t types = io.Saving() ? CMapPage::kAirspaceTypes : page.airspaceTypes;
  io.Int(airspace, L"AirspaceTypes", types);
  if (!io.Saving()) page.airspaceTypes = types;
  CProfileArchive& a = io.Archive();
  for (int i = 0; i < CMapPage::kAirspaceTypes; ++i) {
    const std::wstring key = Numbered(L"AirspaceSettings", i + 1);
    // The inset zoom lives in an array of its own but is stored in one value with the style, so
    // both arrays share the index: AirspaceSettings1 holds entry 0 of each.
    ZoomStyle& style = page.airspaceStyles[i];
    if (io.Saving()) {
      a.SetZoomRange(airspace.c_str(), key.c_str(), style.zoom, page.airspaceInsetZoom[i], style.pen);
    } else {
      bool penUntouched = true, fillUntouched = true;
      a.GetZoomRange(airspace.c_str(), key.c_str(), style.zoom, page.airspaceInsetZoom[i], style.pen, penUntouched,
                     fillUntouched);
    }
  }
  io.Bool(airspace, L"ShowAirspace", page.showAirspace);
  io.Bool(airspace, L"ShowAsDistance", page.showAsDistance);
  io.Bool(airspace, L"HideOffAirspace", page.hideOffAirspace);
  io.Bool(airspace, L"HideInactiveAirspace", page.hideInactiveAirspace);
  io.Bool(airspace, L"FillWarnAirspace", page.fillWarnAirspace);
  io.Bool(airspace, L"ShowAsLabels", page.showAsLabels);
  io.Pen(airspace, L"SnapColor", page.snapColor);
}

void ExchangeNotamAndSymbols(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  const std::wstring notam = PageSection(L"Notam", suffix);
  io.Bool(notam, L"ShowTriggers", page.showTriggers);
  io.Int(notam, L"MaxSize", page.notamMaxSize);
  io.Int(notam, L"MaxDist", page.notamMaxDist);
  io.Bool(notam, L"ShowFIRs", page.showFirs);
  io.Bool(notam, L"ShowAerodromes", page.showAerodromes);
  io.Bool(notam, L"ShowIrrelevant", page.showIrrelevant);
  io.Bool(notam, L"ByMax", page.byMax);
  io.Int(notam, L"MaxAlt", page.notamMaxAlt);
  io.Bool(notam, L"ByMin", page.byMin);
  io.Int(notam, L"MinAlt", page.notamMinAlt);
  io.Double(notam, L"Distance", page.notamDistance);
  const std::wstring symbols = PageSection(L"Symbols", suffix);
  io.Text(symbols, L"SymAirplane", page.symAirplane);
  io.Text(symbols, L"SymOrientation", page.symOrientation);
  io.Text(symbols, L"SymWind", page.symWind);
  io.Text(symbols, L"SymFinalGlide", page.symFinalGlide);
  // Each item handles its own settings, and all of them use the one Symbols section. Only items
  // already on the page are visited; the loop itself neither creates nor removes any.
  for (CMapSym* item : page.items) {
    if (io.Saving()) {
      item->WriteXml(&io.Archive(), symbols.c_str());
    } else {
      item->ReadXml(&io.Archive(), symbols.c_str());
    }
  }
  // Comes after the loop, so it works on items that have already read their settings.
  if (!io.Saving()) GetScreenItemFactory().BindOutlines(page);
}

}  // namespace

// Keeps the same order of sections for loading and saving. No lock is taken here: loading writes
// straight into the page, so the caller has to hold the settings' write lock when other threads
// may read it. The functions above assign page fields only when loading, a rule new keys must keep
// because a save can run beside the map thread.
void ExchangePage(CProfileIo& io, CMapPage& page, const std::wstring& suffix) {
  ExchangeView(io, page, suffix);
  ExchangeFonts(io, page, suffix);
  ExchangeMapPaint(io, page, suffix);
  ExchangeFlightAndTask(io, page, suffix);
  ExchangePoints(io, page, suffix);
  ExchangeAirspace(io, page, suffix);
  ExchangeNotamAndSymbols(io, page, suffix);
}
