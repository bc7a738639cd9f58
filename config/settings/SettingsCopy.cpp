// Copying map pages and whole settings: the settings sheet's undo.
#include "config/items/MapSym.h"
#include "config/mappage/PageDefaults.h"
#include "config/settings/Settings.h"

namespace {

// CopyFonts copies these before it calls CompleteNavBoxFonts and the kCopiedLaterFonts after it.
// Moving a font from one list to the other changes whether that call sees the source's font or the
// target's earlier one.
constexpr PageFont kCopiedBaseFonts[] = {kFontMap, kFontAirspace, kFontWaypoints, kFontRadar, kFontTask,
                                         kFontNavBoxTitle, kFontNavBoxLine1, kFontNavBoxLine2};
constexpr PageFont kCopiedLaterFonts[] = {kFontSymbols, kFontWarnLine1, kFontWarnLine2};

void CopyView(CMapPage& t, const CMapPage& s) {
  t.screenDist = s.screenDist;
  t.viewExtra = s.viewExtra;
  t.zoomKind = s.zoomKind;
  t.mapOrientation = s.mapOrientation;
  t.mapQuickPan = s.mapQuickPan;
  t.autoPlaceNavBoxes = s.autoPlaceNavBoxes;
  t.showNavBoxes = s.showNavBoxes;
}

void CopyTraffic(CMapPage& t, const CMapPage& s) {
  t.radarZoom = s.radarZoom;
  t.showRadarTrack = s.showRadarTrack;
  t.showRadarLabels = s.showRadarLabels;
  t.relativeAltitude = s.relativeAltitude;
  t.radarLabelsAlpha = s.radarLabelsAlpha;
  t.kestraSymSize = s.kestraSymSize;
  t.fanetShowWeather = s.fanetShowWeather;
}

void CopyFonts(CMapPage& t, const CMapPage& s) {
  for (PageFont font : kCopiedBaseFonts) t.fonts[font].Copy(s.fonts[font]);
  t.CompleteNavBoxFonts();
  // Copied after the completion step, so whatever that step may have put into these three fonts
  // gives way to the source's values.
  for (PageFont font : kCopiedLaterFonts) t.fonts[font].Copy(s.fonts[font]);
}

void CopyMapPaint(CMapPage& t, const CMapPage& s) {
  t.terrainResolution = s.terrainResolution;
  t.shadowDir = s.shadowDir;
  t.mapElements = s.mapElements;
  t.surfaceObjects = s.surfaceObjects;
  t.backgroundColor = s.backgroundColor;
  t.noTerrainBackgroundColor = s.noTerrainBackgroundColor;
  CopyStyleTable(t.elementStyles, s.elementStyles);
  t.showMap = s.showMap;
  t.panLat = s.panLat;
  t.panLon = s.panLon;
  t.panExtra[0] = s.panExtra[0];
  t.panExtra[1] = s.panExtra[1];
  t.panScale = s.panScale;
  t.orientationBeforePan = s.orientationBeforePan;
  t.panSymX = s.panSymX;
  t.panSymY = s.panSymY;
}

void CopyFlightAndTask(CMapPage& t, const CMapPage& s) {
  for (int i = 0; i < kFlightPenCount; ++i) t.flightPens[i] = s.flightPens[i];
  t.showDistCirc = s.showDistCirc;
  t.fltTrack = s.fltTrack;
  t.fltColorKind = s.fltColorKind;
  t.showOpt = s.showOpt;
  t.showFai = s.showFai;
  t.clickFai = s.clickFai;
  t.showFaiKm = s.showFaiKm;
  t.showFaiTriangle = s.showFaiTriangle;
  t.showTarget = s.showTarget;
  t.showTargetTerrain = s.showTargetTerrain;
  t.showCurTrk = s.showCurTrk;
  t.fltLen = s.fltLen;
  t.showTask = s.showTask;
  t.showFlownTask = s.showFlownTask;
  for (int i = 0; i < kTaskPenCount; ++i) t.taskPens[i] = s.taskPens[i];
}

void CopyPointsAirspaceNotam(CMapPage& t, const CMapPage& s) {
  t.waypointTypes = s.waypointTypes;
  t.waypointMaxVisible = s.waypointMaxVisible;
  CopyWaypointLabels(t, s);
  t.showWp = s.showWp;
  t.declutterLandables = s.declutterLandables;
  t.declutterNonlandables = s.declutterNonlandables;
  t.airspaceTypes = s.airspaceTypes;
  CopyAirspaceStyles(t, s);
  t.showAirspace = s.showAirspace;
  t.showAsDistance = s.showAsDistance;
  t.hideOffAirspace = s.hideOffAirspace;
  t.hideInactiveAirspace = s.hideInactiveAirspace;
  t.fillWarnAirspace = s.fillWarnAirspace;
  t.showAsLabels = s.showAsLabels;
  t.snapColor = s.snapColor;
  t.showTriggers = s.showTriggers;
  t.showFirs = s.showFirs;
  t.showAerodromes = s.showAerodromes;
  t.showIrrelevant = s.showIrrelevant;
  t.byMax = s.byMax;
  t.byMin = s.byMin;
  t.notamMaxAlt = s.notamMaxAlt;
  t.notamMinAlt = s.notamMinAlt;
  t.notamDistance = s.notamDistance;
  t.notamMaxSize = s.notamMaxSize;
  t.notamMaxDist = s.notamMaxDist;
}

void CopyItems(CMapPage& t, const CMapPage& s) {
  // Matching goes by id, not by position. An item the target lacks is skipped and none is created
  // here, so the target must already have its items when this runs.
  for (const CMapSym* item : s.items) {
    if (CMapSym* counterpart = t.FindSym(item->id)) counterpart->CopyFrom(*item);
  }
  // Order and symbolCount belong together and are taken over as a pair. If the sizes differ, say
  // 40 entries against 41, the target keeps both of its own, because a foreign order would leave
  // out an entry or hold one too many.
  if (t.order.size() == s.order.size()) {
    t.order = s.order;
    t.symbolCount = s.symbolCount;
  }
}

}  // namespace

// Plain pointers carry no length: both tables must have at least CMapPage::kElementStyles entries.
void CopyStyleTable(ZoomStyle* target, const ZoomStyle* source) {
  for (int i = 0; i < CMapPage::kElementStyles; ++i) target[i] = source[i];
}

void CopyAirspaceStyles(CMapPage& target, const CMapPage& source) {
  for (int i = 0; i < CMapPage::kAirspaceTypes; ++i) {
    target.airspaceStyles[i] = source.airspaceStyles[i];
    target.airspaceInsetZoom[i] = source.airspaceInsetZoom[i];
  }
}

void CopyWaypointLabels(CMapPage& target, const CMapPage& source) {
  for (int i = 0; i < CMapPage::kWaypointStyles; ++i) target.waypointLabels[i] = source.waypointLabels[i];
}

// Rebuilds the target from defaults and then lays the source's values over them, so a field that
// none of the copy steps names ends up with its default and not with the target's old value.
void CopyPage(CMapPage& target, const CMapPage& source) {
  // Without this test, copying a page onto itself would release the very items that CopyItems
  // reads at the end.
  if (&target == &source) return;
  target.ReleaseItems();
  // Has to come before all the copy steps, since defaults set later would overwrite copied values.
  // The symbol font is handed over from the source because the target's own fonts are not copied
  // until CopyFonts.
  SetPageDefaults(target, 0, source.fonts[kFontSymbols]);
  CopyView(target, source);
  // SelectTerrainPalette takes no argument and can go only by what the target already holds, so
  // the scheme is set first.
  target.currentScheme = source.currentScheme;
  target.SelectTerrainPalette();
  CopyTraffic(target, source);
  CopyFonts(target, source);
  CopyMapPaint(target, source);
  CopyFlightAndTask(target, source);
  CopyPointsAirspaceNotam(target, source);
  target.symAirplane = source.symAirplane;
  target.symOrientation = source.symOrientation;
  target.symWind = source.symWind;
  target.symFinalGlide = source.symFinalGlide;
  CopyItems(target, source);
}

void CSettings::AssignFrom(const CSettings& source) {
  // Must stay ahead of the locking: one thread that asks for both the write and the read lock of
  // the same std::shared_mutex can block itself for good.
  if (&source == this) return;
  // The source may be the running settings, which instruments write meanwhile.
  // Copies go both ways between two objects: the locks in one order always.
  std::unique_lock<std::shared_mutex> lock;
  // Both locks start out empty, so either branch can fill them in its own order; they are then
  // held until the function returns.
  std::shared_lock<std::shared_mutex> sourceLock;
  // The object at the lower address is locked first, whichever role it has. With A below B,
  // A.AssignFrom(B) write-locks A and then read-locks B, while B.AssignFrom(A) read-locks A and
  // then write-locks B. Both begin with A, so neither can hold one lock while waiting for the
  // other's.
  if (this < &source) {
    lock = WriteLock();
    sourceLock = source.ReadLock();
  } else {
    sourceLock = source.ReadLock();
    lock = WriteLock();
  }
  // CopyPage calls ReleaseItems again for each page, so that method has to cope with a page
  // already released.
  for (CMapPage& page : m_pages) page.ReleaseItems();
  // SetPageIndices stores the pair as it is, with no wrapping and no PageChanged call. The getters
  // have let go of the page lock before it takes that lock itself.
  SetPageIndices(source.GetPageIndex(), source.GetPreviousPageIndex());
  defaultFont.Copy(source.defaultFont);
  styles[0] = source.styles[0];
  system = source.system;
  polar.CopyFrom(source.polar);
  warnings = source.warnings;
  lcid = source.lcid;
  input = source.input;
  for (int i = 0; i < kSettingsFontCount; ++i) fonts[i].Copy(source.fonts[i]);
  fileHeight = source.fileHeight;
  flightProps = source.flightProps;
  taskOptions = source.taskOptions;
  for (int i = 0; i < kZoneCount; ++i) zones[i] = source.zones[i];
  acro = source.acro;
  logger = source.logger;
  team = source.team;
  radar = source.radar;
  fanet = source.fanet;
  hardware = source.hardware;
  dialogs = source.dialogs;
  thermalAssistant = source.thermalAssistant;
  for (int i = 0; i < kPageCount; ++i) CopyPage(m_pages[i], source.m_pages[i]);
}
