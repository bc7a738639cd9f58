/*
 * Opens the modal menus that change the current map page and carries the pilot's choice back into
 * it. The orientation and zoom choosers run CMenuDlg in mode 1 with the present value marked, turn
 * the returned row index into a page value and store it under the settings' write lock, or leave
 * pan mode to the map view. The display options run in mode 2 on a private copy of the switches,
 * filled through ReadDisplayToggle and, after OK, written back through WriteDisplayToggle. The
 * lock taken here is released before apply passes the change bits on.
 */
#include "dialogs/app/menu/BuiltInMenus.h"

#include <cmath>
#include <string>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "config/zoom/ZoomScales.h"
#include "dialogs/app/menu/MenuDlg.h"
#include "flight/traffic/RadarContainer.h"
#include "mapscreen/view/MapView.h"
#include "render/datalayer/DataLayerManager.h"
#include "terrain/Terrain.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"

namespace {

constexpr int32_t kTargetRow = 45216;
constexpr int32_t kSideViewItem = 5;  // the page's side-view screen item
constexpr int32_t kVarioItem = 9;     // the page's vario screen item
constexpr uint32_t kZoomBits = 1;
constexpr uint32_t kOrientationBits = 2;
constexpr uint32_t kDisplayBits = 0x88220;

// Not const because CMenuDlg takes a writable table, though in mode 1 it writes nothing into it.
// The last column is what lands in the page's mapOrientation; the row order is free, since the
// chosen index is looked up here again.
ComboTableRow kOrientations[] = {
    {0, 45594, L"Circling north", kCirclingNorth}, {1, 45231, L"North up", kNorthUp},   {2, 45613, L"Pan mode", kPanMode},
    {3, 45232, L"West up", kWestUp},               {4, 45234, L"South up", kSouthUp},   {5, 45233, L"East up", kEastUp},
    {6, 45236, L"Track up", kTrackUp},             {7, 45595, L"Heading up", kHeadingUp}, {8, 45235, L"Goal up", kGoalUp},
    {-1, 0, nullptr, 0}};

// A new row needs its text id in both ReadDisplayToggle and WriteDisplayToggle: without a case it
// reads as off and its new state is dropped on OK.
constexpr DisplayToggle kToggles[] = {
    {45639, L"Map"},           {45640, L"Air- space"},     {45641, L"Way- points"},     {45647, L"Terrain"},
    {45643, L"Nav- boxes"},    {45648, L"Radar"},          {46128, L"Move navboxes"},   {45642, L"Task"},
    {46036, L"Side view"},     {45644, L"Track"},          {45651, L"Heading vector"},  {45714, L"Thermal assistant"},
    {45652, L"Target Line"},   {45653, L"Terrain collision"}, {45657, L"Radar labels"}, {45915, L"Radar traces"},
    {46027, L"Distance circles"}, {45646, L"FAI Area"},    {45654, L"Command bar"},     {46079, L"Quick pan"},
    {45645, L"Optimi- zation"}, {45820, L"Distance to airspace"}, {45649, L"Triangle optimization"}, {46082, L"Vario"},
    {45650, L"Task bar"},
};

CMapPage* CurrentPage() {
  CMapPage* page = nullptr;
  return g_settings && g_settings->GetCurrentPage(page) ? page : nullptr;
}

}  // namespace

// While the page is in pan mode a call only ends it: no menu opens, the requested orientation is
// ignored, and 2 is returned although the bits went out. Otherwise a negative argument asks the
// pilot and any other value is taken as given.
int32_t SelectMapOrientation(CWnd* parent, int32_t orientation, const ApplyBits& apply) {
  CMapPage* page = CurrentPage();
  if (!page) return 2;
  CMapView* view = GetMapView();
  if (page->mapOrientation == kPanMode) {
    if (view) {
      view->LeavePanMode(*page);
    } else {
      auto lock = g_settings->WriteLock();
      page->mapOrientation = page->orientationBeforePan;
    }
    apply(kOrientationBits);
    return 2;
  }
  if (orientation < 0) {
    CMenuDlg menu(parent, kOrientations, page->mapOrientation, 1);
    if (menu.DoModal() != 1 || menu.GetSelectedIndex() < 0) return 2;
    orientation = static_cast<int32_t>(kOrientations[menu.GetSelectedIndex()].value);
  }
  // The circling display keeps the aircraft in its middle: no panning away from it.
  if (orientation == kPanMode && view && view->InThermalView()) return 2;
  if (orientation == kPanMode && view) {
    view->EnterPanMode(*page);
  } else {
    auto lock = g_settings->WriteLock();
    // The old orientation must be saved before the next line overwrites it; leaving pan mode
    // without a view puts this one back.
    if (orientation == kPanMode) page->orientationBeforePan = page->mapOrientation;
    page->mapOrientation = orientation;
  }
  apply(kOrientationBits);
  return 1;
}

int32_t SelectMapZoom(CWnd* parent, const ApplyBits& apply) {
  CMapPage* page = CurrentPage();
  if (!page) return 2;
  ZoomScaleRow* zoom = GetZoomScaleTable();
  // Kinds 1 and 2 are not plain distances, so a fixed negative number takes the distance's place
  // in the search for the row to mark.
  const double distance = page->zoomKind == 1 ? -102000 : page->zoomKind == 2 ? -101000 : page->screenDist;
  int32_t nearest = -1;
  UpdateZoomScaleTexts(false, distance, nearest, zoom);
  // The rows keep bare pointers into these strings, so the list must be complete before the first
  // c_str() is taken: a later push_back could move the strings. It must also outlive the menu.
  std::vector<std::wstring> texts;
  for (int i = 0; zoom && zoom[i].id >= 0; ++i) texts.push_back(ZoomScaleRowText(zoom[i]));
  std::vector<ComboTableRow> rows;
  for (size_t i = 0; i < texts.size(); ++i)
    rows.push_back(ComboTableRow{static_cast<int32_t>(i), 0, texts[i].c_str(), zoom[i].value});
  rows.push_back(ComboTableRow{-1, 0, nullptr, 0});
  const double current = nearest >= 0 ? zoom[nearest].value : 0;
  CMenuDlg menu(parent, rows.data(), current, 1);
  if (menu.DoModal() != 1 || menu.GetSelectedIndex() < 0) return 2;
  const ZoomScaleRow& row = zoom[menu.GetSelectedIndex()];
  // The new distance is stored first and checked afterwards, so both old fields are kept for
  // putting back.
  const double oldDist = page->screenDist;
  const int32_t oldKind = page->zoomKind;
  {
    auto lock = g_settings->WriteLock();
    // The target row changes only the kind and leaves screenDist as it was; a row with text id 0
    // and a value from 0 up sets the distance and returns the page to kind 0.
    if (row.textId == kTargetRow) {
      page->zoomKind = 1;
    } else if (row.textId == 0 && row.value >= 0) {
      page->screenDist = ZoomScaleRowDistance(row);
      page->zoomKind = 0;
    }
  }
  // Every row of the tables lies within 999 of the pilot's unit; a distance that could not be read is refused.
  if (page->screenDist <= 0) {
    auto lock = g_settings->WriteLock();
    page->screenDist = oldDist;
    page->zoomKind = oldKind;
    return 2;
  }
  apply(kZoomBits);
  return 1;
}

const DisplayToggle* DisplayToggles(int32_t& count) {
  count = static_cast<int32_t>(std::size(kToggles));
  return kToggles;
}

bool ReadDisplayToggle(int32_t textId) {
  CMapPage* page = CurrentPage();
  if (!page) return false;
  const CSettings& s = *g_settings;
  switch (textId) {
    case 45639: return page->showMap;
    case 45640: return page->showAirspace;
    case 45641: return page->showWp;
    case 45642: return page->showTask;
    case 45643: return page->showNavBoxes;
    case 45644: return page->fltTrack;
    // The sign is the switch and the size the setting: 3 reads as on, -3 and 0 as off.
    case 45648: return page->radarZoom > 0;
    case 46128: return s.system.allowSymDrag;
    case 45652: return page->showTarget;
    case 45647: return page->terrainResolution > 0;
    case 45651: return page->showCurTrk;
    case 45653: return page->showTargetTerrain;
    case 45650: return s.system.showTaskBar;
    case 45657: return page->showRadarLabels;
    case 45915: return page->showRadarTrack;
    case 45714: return s.thermalAssistant.useTa;
    case 45820: return page->showAsDistance;
    case 45646: return page->showFai;
    case 45645: return page->showOpt;
    case 45649: return page->showFaiTriangle;
    case 46079: return page->mapQuickPan;
    case 46082: {
      // The vario is heard, or seen on this page.
      const CMapSym* vario = page->FindSym(kVarioItem);
      return !s.hardware.varioMute || (vario && vario->visible);
    }
    case 45654: return s.system.showCommandBar;
    case 46027: return page->showDistCirc;
    case 46036: {
      const CMapSym* side = page->FindSym(kSideViewItem);
      return side && side->visible;
    }
    default: return false;
  }
}

void WriteDisplayToggle(int32_t textId, bool on) {
  CMapPage* page = CurrentPage();
  if (!page) return;
  CSettings& s = *g_settings;
  auto lock = s.WriteLock();
  switch (textId) {
    case 45639: page->showMap = on; break;
    case 45640: page->showAirspace = on; break;
    case 45641: page->showWp = on; break;
    case 45642: page->showTask = on; break;
    case 45643: page->showNavBoxes = on; break;
    case 45644: page->fltTrack = on; break;
    // Only the sign changes, so the size survives being switched off: 3 becomes -3 and later 3
    // again. A 0 stays 0 either way, which is why DisplayToggleEnabled does not offer such a row.
    case 45648: page->radarZoom = on ? std::fabs(page->radarZoom) : -std::fabs(page->radarZoom); break;
    case 46128: s.system.allowSymDrag = on; break;
    case 45652: page->showTarget = on; break;
    case 45647:
      page->terrainResolution = on ? std::abs(page->terrainResolution) : -std::abs(page->terrainResolution);
      break;
    case 45651: page->showCurTrk = on; break;
    case 45653: page->showTargetTerrain = on; break;
    case 45650: s.system.showTaskBar = on; break;
    case 45657: page->showRadarLabels = on; break;
    case 45915: page->showRadarTrack = on; break;
    case 45714: s.thermalAssistant.useTa = on; break;
    case 45820: page->showAsDistance = on; break;
    case 45646: page->showFai = on; break;
    case 45645: page->showOpt = on; break;
    case 45649: page->showFaiTriangle = on; break;
    case 46079: page->mapQuickPan = on; break;
    case 45654: s.system.showCommandBar = on; break;
    case 46027: page->showDistCirc = on; break;
    case 46036:
      if (CMapSym* side = page->FindSym(kSideViewItem)) side->SetVisible(on);
      break;
    default: break;  // "Vario" is never written
  }
}

namespace {
// A map to show: the terrain file's tiles or a tiled data layer.
bool MapTilesLoaded() { return GetTerrain().IsOpen() || GetDataLayerManager().GetContainerCount() > 0; }

// A row is offered only when there is something for it to show; "Vario" never is.
bool DisplayToggleEnabled(int32_t textId) {
  switch (textId) {
    case 46082: return false;
    case 45639:
    case 45653: return MapTilesLoaded();
    case 45647: {
      const CMapPage* page = CurrentPage();
      return MapTilesLoaded() && page && page->terrainResolution != 0;
    }
    case 45640:
    case 45820: return GetAirspaceDatabase().GetCount() > 0;
    case 45641: return GetWpContainer() && GetWpContainer()->GetCount() > 0;
    case 45648:
    case 45657:
    case 45915: {
      const CMapPage* page = CurrentPage();
      // fabs keeps a switched-off radar, whose zoom is negative, on offer; a zoom of practically 0
      // or a missing traffic source disables the rows.
      return page && std::fabs(page->radarZoom) > 0.001 && GetRadarContainer().IsTrafficSourceConnected();
    }
    default: return true;
  }
}
}  // namespace

// Taps change only the local rows; the page and settings are written after OK, so leaving by ESC
// drops the changes.
int32_t SelectDisplayOptions(CWnd* parent, const ApplyBits& apply) {
  if (!CurrentPage()) return 2;
  std::vector<ComboTableRow> rows;
  for (size_t i = 0; i < std::size(kToggles); ++i)
    rows.push_back(ComboTableRow{static_cast<int32_t>(i), kToggles[i].textId, kToggles[i].text,
                                 ReadDisplayToggle(kToggles[i].textId) ? 1.0 : 0.0});
  rows.push_back(ComboTableRow{-1, 0, nullptr, 0});
  auto index = [&rows](int32_t textId) {
    for (size_t i = 0; i + 1 < rows.size(); ++i)
      if (rows[i].textId == textId) return static_cast<int>(i);
    return -1;
  };
  // The callback needs the menu and the menu needs the callback, so it reaches the menu through
  // this pointer, captured by reference and set once the menu exists.
  CMenuDlg* shown = nullptr;
  auto callback = [&](int32_t code, int32_t row) {
    const int32_t id = rows[static_cast<size_t>(row)].textId;
    if (code == kMenuEnabled) return DisplayToggleEnabled(id);
    if (code != kMenuToggled) return true;
    // Map and terrain go together: no terrain without the map.
    const int map = index(45639), terrain = index(45647);
    // Turning the map off clears terrain, and turning terrain on sets the map; the two opposite
    // taps leave the other row alone. The value tested is the new one, as CMenuDlg writes it
    // before calling.
    if (id == 45639 && rows[static_cast<size_t>(row)].value == 0) rows[static_cast<size_t>(terrain)].value = 0;
    if (id == 45647 && rows[static_cast<size_t>(row)].value > 0) rows[static_cast<size_t>(map)].value = 1;
    if (shown) shown->RefreshChecks();
    return true;
  };
  CMenuDlg menu(parent, rows.data(), 0, 2, 0, callback);
  shown = &menu;
  if (menu.DoModal() != 1) return 2;
  // Untouched and disabled rows are passed on too, which gives them back the state they were read
  // with; the vario row ends in the default case.
  for (size_t i = 0; i + 1 < rows.size(); ++i) WriteDisplayToggle(rows[i].textId, rows[i].value > 0);
  apply(kDisplayBits);
  return 1;
}
