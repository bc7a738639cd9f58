/*
 * Fills a page group by group and builds its screen items through the current factory. Symbols go
 * in first, then navboxes, and the symbol count is read in between, so the drawing order splits at
 * that index. Outlines are bound last, when the symbols that take them exist. Unit names and shell
 * presence are read while the boxes are made, so this code does not carry later changes to them
 * into existing boxes.
 */
#include "config/mappage/PageDefaults.h"

#include "config/items/NavBox.h"
#include "config/items/NavBoxTable.h"
#include "config/items/ScreenItemFactory.h"
#include "config/mappage/MapPage.h"
#include "config/mappage/PageTables.h"
#include "core/geo/UnitConverter.h"
#include "core/style/ShellPresence.h"

namespace {

constexpr int32_t kVarioSymId = 9;

void SetViewDefaults(CMapPage& page, int32_t flavour) {
  page.screenDist = flavour == 0 ? 35000.0 : 5000.0;
  page.viewExtra = CMapPage::kNoValue;
  page.zoomKind = 0;
  page.mapOrientation = kNorthUp;
  page.mapQuickPan = false;
  page.autoPlaceNavBoxes = 1;
  page.showNavBoxes = true;
  page.mapElements = CMapPage::kElementStyles;
}

std::wstring UnitName(EQuantity quantity) {
  return g_activeUnits ? g_activeUnits->Quantity(quantity).unitName : std::wstring();
}

std::wstring UnitText(const NavBoxRow& row) {
  switch (row.unit) {
    case NavBoxRow::kText:
      return row.text;
    case NavBoxRow::kDistance:
      return UnitName(EQuantity::Distance);
    case NavBoxRow::kXcDistance: {
      double factor = 1.0;
      // The factor is discarded; the label needs just the returned name.
      return GetXcDistanceUnit(UnitName(EQuantity::Distance), factor);
    }
    case NavBoxRow::kAltitude:
      return UnitName(EQuantity::Altitude);
    case NavBoxRow::kSpeed:
      return UnitName(EQuantity::Speed);
    case NavBoxRow::kVertSpeed:
      return UnitName(EQuantity::VertSpeed);
    default:
      return std::wstring();
  }
}

bool Visible(const NavBoxRow& row, int32_t flavour) {
  switch (row.visibility) {
    case NavBoxRow::kShown:
      return true;
    case NavBoxRow::kPage2:
      return flavour == 1;
    case NavBoxRow::kNoShell:
      return !IsShellLoaded();
    default:
      return false;
  }
}

void AddSymbols(CMapPage& page) {
  IScreenItemFactory& factory = GetScreenItemFactory();
  // The vario symbol is made first but takes its place in the order below.
  CMapSym* vario = factory.CreateSymbol(L"VarioSym", kVarioSymId);
  vario->fastRefresh = 1;
  for (const MapSymbolRow& row : g_mapSymbolTable) {
    // The table holds id 9 exactly once, so the vario made above is appended once and the page
    // owns it. Without that row nothing would own it; with a second one ReleaseItems would release
    // it twice.
    page.AddItem(row.id == kVarioSymId ? vario : factory.CreateSymbol(row.typeName, row.id));
  }
  // Must be read before AddNavBoxes appends to the same order: on an empty page it is 14 here, and
  // the first navbox then sits at index 14.
  page.symbolCount = static_cast<uint16_t>(page.order.size());
}

void AddNavBoxes(CMapPage& page, int32_t flavour) {
  IScreenItemFactory& factory = GetScreenItemFactory();
  for (const NavBoxRow& row : g_navBoxTable) {
    CNavBox* box = factory.CreateNavBox(row.groupBits, row.shortName, row.valueId, row.longName, row.textId,
                                        Visible(row, flavour));
    if (row.unit == NavBoxRow::kValueText) {
      box->SetLine1(row.text);
    } else {
      box->SetLine2(UnitText(row));
    }
    box->SetWidth(row.width);
    // Zero is a real alignment, used by Target, so -1 marks it as unset and the test is >= 0. For
    // the action and the line count below, 0 itself means unset.
    if (row.alignment >= 0) box->alignment = row.alignment;
    if (row.actionId) box->actionId = row.actionId;
    if (row.numLines) box->numLines = row.numLines;
    if (row.fastVario) box->fastRefresh = 1;
    page.AddItem(box);
  }
}

}  // namespace

const MapSymbolRow g_mapSymbolTable[14] = {
    {L"AirplaneSym", 10},    {L"FileSym", 11},        {L"TaskSym", 15},  {L"WarnSym", 18},
    {L"SideSym", 5},         {L"ZoomSym", 16},        {L"StfSym", 17},   {L"SimArrowSym", 1},
    {L"KestraRadarSym", 19}, {L"OrientationSym", 12}, {L"VarioSym", 9},  {L"WindSym", 13},
    {L"DragSym", 2},         {L"FinalGlideSym", 14},
};

void SetPageDefaults(CMapPage& page, int32_t flavour, const CFontDesc& defaultFont) {
  SetViewDefaults(page, flavour);
  page.SetMapPaintDefaults();
  page.SetTrafficDefaults();
  page.SetDefaultFonts(defaultFont);
  page.symAirplane = L"Glider 2";
  page.symOrientation.clear();
  page.symWind.clear();
  page.symFinalGlide.clear();
  AddSymbols(page);
  AddNavBoxes(page, flavour);
  page.SetFlightDefaults();
  page.SetTaskDefaults();
  page.SetWaypointDefaults();
  page.SetAirspaceDefaults();
  // Set here because SetAirspaceDefaults leaves snapColor alone.
  page.snapColor.SetPenColor(Rgb(85, 85, 85));
  page.snapColor.SetBrushColor(Rgb(85, 85, 85));
  page.snapColor.SetPenWidth(2);
  page.SetNotamDefaults();
  GetScreenItemFactory().BindOutlines(page);
}
