/*
 * Turns a settings object into a flat list of "key=value" lines, so that two objects, or an object
 * and a stored text, can be compared as strings. DumpSettings walks the setting groups in a fixed
 * order and ends with a DumpPage block for each map page; DumpPage in turn calls DumpItem for the
 * page's items. The lines go through the Put overloads of Dump, which pick the text form by the
 * value's type and append to one vector. DiffLines compares two such lists index by index, so the
 * order of the calls is as much a part of the result as the text.
 */
#include "tests/config/support/settings_dump.h"

#include <cstdio>
#include <algorithm>
#include <iterator>
#include <string>

#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "platform/os/text/text.h"

namespace mvtest {
namespace {

// Holds the output vector by reference, so that vector must outlive it; both users declare it on
// the line before. The overloads for single values all end in the std::string one, which leaves
// one place where the list grows.
class Dump {
 public:
  explicit Dump(std::vector<std::string>& out) : m_out(out) {}
  // Nothing is escaped here. A value with a line break stays one entry in the list, but becomes
  // two once the list is written to a text file and read back line by line.
  void Put(const std::string& key, const std::string& value) { m_out.push_back(key + "=" + value); }
  // Needed for literals. Without it a const char* would convert to bool before it converted to
  // std::string, so text would print as "true", and the bool overload below would call itself
  // without end.
  void Put(const std::string& key, const char* value) { Put(key, std::string(value)); }
  // A null pointer prints as "(null)" and an empty string as nothing after the "=", so the two
  // stay distinct.
  void Put(const std::string& key, const wchar_t* value) { Put(key, plat::WideToUtf8(value ? value : L"(null)")); }
  void Put(const std::string& key, const std::wstring& value) { Put(key, plat::WideToUtf8(value)); }
  // The declared type of a field decides its text: a bool prints "true" where an int32_t holding
  // the same switch prints "1". Changing a field's type can therefore change the dump although the
  // value is the same.
  void Put(const std::string& key, bool value) { Put(key, value ? "true" : "false"); }
  void Put(const std::string& key, int32_t value) { Put(key, std::to_string(value)); }
  // Unsigned 32-bit values print in hex and signed ones in decimal: 255 gives "0x0000FF" here and
  // "255" in the overload above.
  void Put(const std::string& key, uint32_t value) { Put(key, Hex(value)); }
  // std::to_string promotes the byte to int, so 65 prints as "65" and not as the letter A.
  void Put(const std::string& key, uint8_t value) { Put(key, std::to_string(value)); }
  void Put(const std::string& key, uint16_t value) { Put(key, std::to_string(value)); }
  // Twelve significant digits: 35000.0 prints as "35000" and 0.1 as "0.1", without the noise of
  // the last binary digits. Values that differ only beyond the twelfth digit print alike and count
  // as equal. The longest result, such as "-1.23456789012e-308", has 19 characters and fits the
  // buffer.
  void Put(const std::string& key, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    Put(key, text);
  }
  // Puts the whole pen and brush on one line, for example "pen 0x0000FF w2 brush 0xFFFFFF fill 1",
  // so a change to any part shows as one differing line.
  void Put(const std::string& key, const CPenBrush& pen) {
    Put(key, "pen " + Hex(pen.GetPenColor()) + " w" + std::to_string(pen.GetPenWidth()) + " brush " +
                 Hex(pen.GetBrushColor()) + " fill " + std::to_string(pen.GetFillStyle()));
  }
  // Here "w" is the font's width and "weight" its boldness. The height is the one GetLogFont
  // reports, which for the default font is already scaled to the screen, so dumps match only
  // between runs with the same screen scale.
  void Put(const std::string& key, const CFontDesc& font) {
    plat::LOGFONTW f;
    font.GetLogFont(&f);
    Put(key, "h" + std::to_string(f.lfHeight) + " w" + std::to_string(f.lfWidth) + " weight " +
                 std::to_string(f.lfWeight) + " '" + plat::WideToUtf8(f.lfFaceName) + "' colour " +
                 Hex(font.GetColor()));
  }
  // Writes a whole vector as one line, each number followed by a space: {1, 2} gives "[1 2 ]" and
  // an empty vector "[]". A change of length thus alters one line and does not shift those after
  // it. T can be any type that std::to_string takes.
  template <class T>
  void PutBytes(const std::string& key, const std::vector<T>& bytes) {
    std::string text;
    for (T b : bytes) text += std::to_string(b) + " ";
    Put(key, "[" + text + "]");
  }

 private:
  // Pads to six digits but does not cut at six: 0xFF gives "0x0000FF" and 0xFFFFFFFF keeps its
  // eight digits. That is at most ten characters and the terminator, within the 16.
  static std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value);
    return text;
  }
  std::vector<std::string>& m_out;
};

// Uses the index as given, so the caller decides whether keys count from 0 or from 1:
// At("page1.item", 0) gives "page1.item[0]".
std::string At(const std::string& key, int index) { return key + "[" + std::to_string(index) + "]"; }

// Writes the fields that all symbols share, then those of a navbox if the item is one. The prefix
// p names the item and comes without a dot, which is added here for each key.
void DumpItem(Dump& d, const CMapSym& item, const std::string& p) {
  d.Put(p + ".name", item.name);
  d.Put(p + ".id", item.id);
  d.Put(p + ".kind", item.GetKind());
  d.Put(p + ".anchor", item.anchor);
  d.Put(p + ".autoAnchor", item.autoAnchor);
  d.Put(p + ".anchorXY", std::to_string(item.anchorX) + "," + std::to_string(item.anchorY));
  d.Put(p + ".rect", std::to_string(item.rect.left) + "," + std::to_string(item.rect.top) + "," +
                         std::to_string(item.rect.right) + "," + std::to_string(item.rect.bottom));
  // The six values share a line, each with its name before it. std::to_string prints a bool as 0
  // or 1, so the text does not follow the "true" and "false" of the bool overload.
  d.Put(p + ".flags", "visible " + std::to_string(item.visible) + " outline " + std::to_string(item.outline) +
                          " alpha " + std::to_string(item.alpha) + " clickable " + std::to_string(item.clickable) +
                          " persistent " + std::to_string(item.persistent) + " fast " +
                          std::to_string(item.fastRefresh));
  // This check is what makes the cast below valid: static_cast does not test the type at run time,
  // and the fields after it exist only in CNavBox.
  if (item.GetKind() != CMapSym::kNavBox) return;
  const CNavBox& box = static_cast<const CNavBox&>(item);
  d.Put(p + ".groupBits", box.groupBits);
  d.Put(p + ".longName", box.longName);
  d.Put(p + ".longNameTextId", box.longNameTextId);
  d.Put(p + ".layout", "lines " + std::to_string(box.numLines) + " width " + std::to_string(box.width) + " font " +
                           std::to_string(box.fontIdx) + " action " + std::to_string(box.actionId) + " align " +
                           std::to_string(box.alignment));
  d.Put(p + ".fillStyle", box.fillStyle);
  d.Put(p + ".titleStyle", box.titleStyle);
  // std::to_string gives decimal numbers, so these three colours do not have the hex form used for
  // pens and fonts.
  d.Put(p + ".textColours", std::to_string(box.titleTextColor) + " " + std::to_string(box.line1Color) + " " +
                                std::to_string(box.line2Color));
  d.Put(p + ".line1", box.line1Text);
  d.Put(p + ".line2", box.line2Text);
}

// Packs the record into one line with "|" between its four parts: flag, ints, doubles and tail. A
// flag of 1, ints 2 and 3, one double 0.5 and a tail of 4 read "1 | 2 3 | 0.5 | 4".
void DumpLx1600(Dump& d, const CLx1600Record& r) {
  std::string text = std::to_string(r.flag) + " |";
  for (int32_t v : r.ints) text += " " + std::to_string(v);
  text += " |";
  for (double v : r.doubles) {
    char number[32];
    // The format brings its own leading space, as the separator. std::to_string would print six
    // fixed decimals and turn 0.0000001 into "0.000000"; "%.12g" keeps such small values.
    std::snprintf(number, sizeof number, " %.12g", v);
    text += number;
  }
  text += " |";
  for (int32_t v : r.tail) text += " " + std::to_string(v);
  d.Put("hardware.lx1600", text);
}

}  // namespace

// The prefix p is joined to the names as it stands, so it must bring its own dot: "page1." gives
// "page1.ScreenDist". The block is built in a list of its own, so a page can also be dumped
// without the rest of the settings.
std::vector<std::string> DumpPage(const CMapPage& page, const std::string& p) {
  std::vector<std::string> out;
  Dump d(out);
  d.Put(p + "ScreenDist", page.screenDist);
  d.Put(p + "viewExtra", page.viewExtra);
  d.Put(p + "ZoomKind", page.zoomKind);
  d.Put(p + "MapOrientation", page.mapOrientation);
  d.Put(p + "MapQuickPan", page.mapQuickPan);
  d.Put(p + "AutoPlaceNavBoxes", page.autoPlaceNavBoxes);
  d.Put(p + "ShowNavBoxes", page.showNavBoxes);
  for (int i = 0; i < kPageFontCount; ++i) d.Put(At(p + "font", i), page.fonts[i]);
  d.Put(p + "SymAirplane", page.symAirplane);
  d.Put(p + "SymOrientation", page.symOrientation);
  d.Put(p + "SymWind", page.symWind);
  d.Put(p + "SymFinalGlide", page.symFinalGlide);
  d.Put(p + "symbolCount", page.symbolCount);
  // The order is kept on one line, each index followed by a space: 2, 0, 1 gives "2 0 1 ". The
  // trailing space is part of the compared text.
  std::string order;
  for (uint16_t index : page.order) order += std::to_string(index) + " ";
  d.Put(p + "order", order);
  // Items come in the sequence in which the page stores them, not in that of page.order, so a
  // change of order alone leaves these lines as they are. The pointers are followed without a test
  // and must not be null.
  for (size_t i = 0; i < page.items.size(); ++i) DumpItem(d, *page.items[i], At(p + "item", static_cast<int>(i)));
  d.Put(p + "TerrainResolution", page.terrainResolution);
  d.Put(p + "ShadowDir", page.shadowDir);
  d.Put(p + "MapElements", page.mapElements);
  d.Put(p + "SurfaceObjects", page.surfaceObjects);
  d.Put(p + "BackgroundColor", page.backgroundColor);
  d.Put(p + "NoTerrainBackgroundColor", page.noTerrainBackgroundColor);
  // The array counts from 0 but the keys from 1: elementStyles[0] is written as
  // "ZoomColor.zoom[1]" and "ZoomColor.pen[1]".
  for (int i = 0; i < CMapPage::kElementStyles; ++i) {
    d.Put(At(p + "ZoomColor.zoom", i + 1), page.elementStyles[i].zoom);
    d.Put(At(p + "ZoomColor.pen", i + 1), page.elementStyles[i].pen);
  }
  d.Put(p + "ShowMap", page.showMap);
  // Eight values of the pan state go on one line without names, so the position tells them apart:
  // the latitude and longitude first, the symbol's x and y last.
  d.Put(p + "pan", std::to_string(page.panLat) + " " + std::to_string(page.panLon) + " " +
                       std::to_string(page.panExtra[0]) + " " + std::to_string(page.panExtra[1]) + " " +
                       std::to_string(page.panScale) + " " + std::to_string(page.orientationBeforePan) + " " +
                       std::to_string(page.panSymX) + " " + std::to_string(page.panSymY));
  d.Put(p + "RadarZoom", page.radarZoom);
  d.Put(p + "ShowRadarTrack", page.showRadarTrack);
  d.Put(p + "ShowRadarLabels", page.showRadarLabels);
  d.Put(p + "RelativeAltitude", page.relativeAltitude);
  d.Put(p + "RadarLabelsAlpha", page.radarLabelsAlpha);
  d.Put(p + "KestraSymSize", page.kestraSymSize);
  d.Put(p + "FanetShowWeather", page.fanetShowWeather);
  for (int i = 0; i < kFlightPenCount; ++i) d.Put(At(p + "flightPen", i), page.flightPens[i]);
  d.Put(p + "FltColorKind", page.fltColorKind);
  // Ten switches are run together without a separator, so a digit is identified by its place:
  // "1010000000" means that fltTrack and showFai are on. This stays readable only while each value
  // is a single digit; a 10 would push the later ones along.
  d.Put(p + "flightSwitches", std::to_string(page.fltTrack) + std::to_string(page.showOpt) +
                                  std::to_string(page.showFai) + std::to_string(page.clickFai) +
                                  std::to_string(page.showFaiKm) + std::to_string(page.showFaiTriangle) +
                                  std::to_string(page.showTarget) + std::to_string(page.showTargetTerrain) +
                                  std::to_string(page.showCurTrk) + std::to_string(page.showDistCirc));
  d.Put(p + "FltLen", page.fltLen);
  d.Put(p + "ShowTask", page.showTask);
  d.Put(p + "ShowFlownTask", page.showFlownTask);
  for (int i = 0; i < kTaskPenCount; ++i) d.Put(At(p + "taskPen", i), page.taskPens[i]);
  d.Put(p + "WaypointTypes", page.waypointTypes);
  d.Put(p + "WaypointMaxVisible", page.waypointMaxVisible);
  for (int i = 0; i < CMapPage::kWaypointStyles; ++i) {
    const WaypointLabels& l = page.waypointLabels[i];
    char text[128];
    // The format must follow the field types: "%d" takes int or anything promoted to it, such as
    // bool, while a field changed to double would need another specifier. snprintf stops at the
    // buffer's size, so longer text would be cut rather than overrun.
    std::snprintf(text, sizeof text, "%.12g len %d labels %d %d cols %d %d single %d", l.zoom, l.length, l.label1,
                  l.label2, l.column1, l.column2, l.singleLine);
    d.Put(At(p + "WaypointSettings", i + 1), text);
  }
  d.Put(p + "ShowWp", page.showWp);
  d.Put(p + "DeclutterLandables", page.declutterLandables);
  d.Put(p + "DeclutterNonlandables", page.declutterNonlandables);
  d.Put(p + "AirspaceTypes", page.airspaceTypes);
  // Each airspace type gives three lines. The inset zoom lives in an array of its own beside
  // airspaceStyles, and both are read with the same index, so entry 0 of each ends up under key 1.
  for (int i = 0; i < CMapPage::kAirspaceTypes; ++i) {
    d.Put(At(p + "AirspaceSettings.zoom", i + 1), page.airspaceStyles[i].zoom);
    d.Put(At(p + "AirspaceSettings.pen", i + 1), page.airspaceStyles[i].pen);
    d.Put(At(p + "AirspaceSettings.inset", i + 1), page.airspaceInsetZoom[i]);
  }
  // Six switches by position, as in flightSwitches: showAirspace is the first digit and
  // showAsLabels the last. The notamSwitches line below follows the same scheme.
  d.Put(p + "airspaceSwitches", std::to_string(page.showAirspace) + std::to_string(page.showAsDistance) +
                                    std::to_string(page.hideOffAirspace) + std::to_string(page.hideInactiveAirspace) +
                                    std::to_string(page.fillWarnAirspace) + std::to_string(page.showAsLabels));
  d.Put(p + "SnapColor", page.snapColor);
  d.Put(p + "notamSwitches", std::to_string(page.showTriggers) + std::to_string(page.showFirs) +
                                 std::to_string(page.showAerodromes) + std::to_string(page.showIrrelevant) +
                                 std::to_string(page.byMax) + std::to_string(page.byMin));
  d.Put(p + "Notam.MaxAlt", page.notamMaxAlt);
  d.Put(p + "Notam.MinAlt", page.notamMinAlt);
  d.Put(p + "Notam.Distance", page.notamDistance);
  d.Put(p + "Notam.MaxSize", page.notamMaxSize);
  d.Put(p + "Notam.MaxDist", page.notamMaxDist);
  d.Put(p + "CurrentScheme", page.currentScheme);
  // For the colour table only its presence is recorded, not its contents, so two pages with
  // different tables but the same three numbers give the same line.
  d.Put(p + "palette", std::to_string(page.paletteGeneration) + " " + std::to_string(page.paletteEntryCount) + " " +
                           std::to_string(page.elevationStep) + (page.colourTable ? " table" : " no table"));
  return out;
}

// Reads the object and changes nothing. A field is compared only if it has a line here, so a new
// setting needs its own Put call, and a stored dump must then be renewed because the lines after
// it move. The function takes no lock itself, so no other thread may write to the settings during
// the call. IsMain() has no line, which lets a main and a non-main object give equal dumps.
std::vector<std::string> DumpSettings(const CSettings& s) {
  std::vector<std::string> out;
  Dump d(out);
  d.Put("header.pageIndex", s.GetPageIndex());
  d.Put("header.previousPageIndex", s.GetPreviousPageIndex());
  d.Put("header.defaultFont", s.defaultFont);
  for (int i = 0; i < kGeneralStyleCount; ++i) d.Put(At("header.style", i), s.styles[i]);
  const CGliderPolar& p = s.polar;
  d.Put("polar.name", p.name);
  d.Put("polar.values", std::to_string(p.eteCalc) + " " + std::to_string(p.eteUseAlt) + " class " +
                            std::to_string(p.gliderClass));
  // Fourteen figures share one key and are told apart by their index alone: polar.value[0] is a,
  // polar.value[10] is mc and polar.value[13] is stall. Inserting one in the middle renumbers
  // those after it.
  const double polarValues[] = {p.a, p.b, p.c, p.wingArea, p.minLoad, p.minWeight, p.maxWeight, p.empty,
                                p.pilotWeight, p.copilotWeight, p.mc, p.bugs, p.overload, p.stall};
  for (size_t i = 0; i < std::size(polarValues); ++i) d.Put(At("polar.value", static_cast<int>(i)), polarValues[i]);
  for (int i = 0; i < 4; ++i) d.Put(At("polar.climbFill", i), p.climbFills[i]);
  // A calculated figure rather than a stored setting. It depends on mc and on the recalculated
  // curve, so a change to a polar value above can alter this line too.
  d.Put("polar.stf", p.Figures().stf.speed);
  d.Put("units.LCID", s.lcid);
  for (int i = 0; i < kSettingsFontCount; ++i) d.Put(At("fonts.font", i), s.fonts[i]);
  d.Put("fonts.FileHeight", s.fileHeight);
  for (int i = 0; i < kZoneCount; ++i) {
    char text[96];
    // Gives text such as "style 1 speed 0 r1 500 a1 45": r1 is an integer, while a1 is a double
    // with up to twelve digits.
    std::snprintf(text, sizeof text, "style %d speed %d r1 %d a1 %.12g", s.zones[i].style, s.zones[i].speedStyle,
                  s.zones[i].r1, s.zones[i].a1);
    d.Put(At("zones", i), text);
  }
  // From here on most fields have a line of their own, with the group and member name as the key,
  // so a differing line leads straight to the member.
  d.Put("system.dblClickX", s.system.dblClickX);
  d.Put("system.dblClickXKey", s.system.dblClickXKey);
  d.Put("system.dblClickY", s.system.dblClickY);
  d.Put("system.dblClickYKey", s.system.dblClickYKey);
  d.Put("system.dblClickTime", s.system.dblClickTime);
  d.Put("system.dblClickTimeKey", s.system.dblClickTimeKey);
  d.Put("system.batteryLevelCritical", s.system.batteryLevelCritical);
  d.Put("system.batteryLevelLow", s.system.batteryLevelLow);
  d.Put("system.pageTransitionDelay", s.system.pageTransitionDelay);
  d.Put("system.enlThreshold", s.system.enlThreshold);
  d.Put("system.wpByCode", s.system.wpByCode);
  d.Put("system.allowSymDrag", s.system.allowSymDrag);
  d.Put("system.dlgFont", s.system.dlgFont);
  d.Put("system.dlgFontSize", s.system.dlgFontSize);
  d.Put("system.pageFont", s.system.pageFont);
  d.Put("system.pageFontSize", s.system.pageFontSize);
  d.Put("system.dragLimit", s.system.dragLimit);
  d.Put("system.snapPix", s.system.snapPix);
  d.Put("system.dialogTimeout", s.system.dialogTimeout);
  d.Put("system.dialogFullScreen", s.system.dialogFullScreen);
  d.Put("system.preventSleep", s.system.preventSleep);
  d.Put("system.alwaysShowDeviceSettings", s.system.alwaysShowDeviceSettings);
  d.Put("system.reader", s.system.reader);
  // In milliseconds: the default of 60 s prints as 60000.
  d.Put("system.recoveryInterval", s.system.recoveryInterval);
  // This is the field of the object, not the live volume, which is a global behind
  // GetSpeakerVolumeSetting(). A fresh object prints -16384 here while that global is 60.
  d.Put("system.speakerVolume", s.system.speakerVolume);
  d.Put("system.audioVolumeStep", s.system.audioVolumeStep);
  d.Put("system.autoPopupFlightProps", s.system.autoPopupFlightProps);
  d.Put("system.clockSync", s.system.clockSync);
  d.Put("system.showCommandBar", s.system.showCommandBar);
  d.Put("system.showTaskBar", s.system.showTaskBar);
  d.Put("system.commandBarScale", s.system.commandBarScale);
  d.Put("system.recoverFolder", s.system.recoverFolder);
  d.Put("system.recovery", s.system.recovery);
  d.Put("system.radarFolder", s.system.radarFolder);
  d.Put("system.fileTerrain", s.system.fileTerrain);
  d.Put("system.fileWaypoints", s.system.fileWaypoints);
  d.Put("system.fileAirspace", s.system.fileAirspace);
  d.Put("system.lumafileAirspace", s.system.lumafileAirspace);
  d.Put("system.lumafileNotams", s.system.lumafileNotams);
  d.Put("system.lumafileNotams2", s.system.lumafileNotams2);
  d.Put("system.registerToday", s.system.registerToday);
  d.Put("system.tapHoldActivation", s.system.tapHoldActivation);
  d.Put("system.defaultInfoTimeout", s.system.defaultInfoTimeout);
  d.Put("system.dsaFlags", s.system.dsaFlags);
  d.Put("system.autoMinZoom", s.system.autoMinZoom);
  d.Put("system.autoMaxZoom", s.system.autoMaxZoom);
  d.Put("system.colorizeWpList", s.system.colorizeWpList);
  d.Put("system.filterLogbook", s.system.filterLogbook);
  d.Put("system.optLegs", s.system.optLegs);
  d.Put("system.statTime", s.system.statTime);
  d.Put("system.stat25Time", s.system.stat25Time);
  d.Put("system.statPage", s.system.statPage);
  d.Put("system.windFromDevice", s.system.windFromDevice);
  d.Put("system.wind1", s.system.wind1);
  d.Put("system.wind2", s.system.wind2);
  d.Put("system.wind3", s.system.wind3);
  // One line for each sound, and an empty name leaves nothing after the "=", as in
  // "system.sounds[0]=". The length has no line of its own: one entry more or less shifts all the
  // lines that follow.
  for (size_t i = 0; i < s.system.sounds.size(); ++i) d.Put(At("system.sounds", static_cast<int>(i)), s.system.sounds[i]);
  d.PutBytes("system.menu", s.system.menu);
  d.Put("system.menuVersion", s.system.menuVersion);
  d.Put("system.mapOvershoot", s.system.mapOvershoot);
  d.Put("system.mapDrawMode", s.system.mapDrawMode);
  // Again the object's own field; the value that GetDistCalcMethod() returns is held apart from it
  // and does not appear in the dump.
  d.Put("system.distCalcMethod", s.system.distCalcMethod);
  d.Put("system.glideRatioSecs", s.system.glideRatioSecs);
  for (size_t i = 0; i < s.warnings.asWarnings.size(); ++i) d.Put(At("warnings.asWarnings", static_cast<int>(i)), s.warnings.asWarnings[i]);
  d.Put("warnings.asWarnMinutesOff", s.warnings.asWarnMinutesOff);
  d.Put("warnings.asWarnTime", s.warnings.asWarnTime);
  d.Put("warnings.asWarnAlt", s.warnings.asWarnAlt);
  d.Put("warnings.asWarnDis", s.warnings.asWarnDis);
  d.Put("warnings.airspaceWarnFill", s.warnings.airspaceWarnFill);
  d.Put("warnings.airspaceShowWarnings", s.warnings.airspaceShowWarnings);
  d.Put("warnings.altWarnMeAlt", s.warnings.altWarnMeAlt);
  d.Put("warnings.hideAirspaceAbove", s.warnings.hideAirspaceAbove);
  d.Put("warnings.altWarnMeTime", s.warnings.altWarnMeTime);
  d.Put("warnings.altitudeShowWarnings", s.warnings.altitudeShowWarnings);
  d.Put("warnings.radarInfo", s.warnings.radarInfo);
  d.Put("warnings.radarEnableAudio", s.warnings.radarEnableAudio);
  d.Put("warnings.radarShowConnectMsg", s.warnings.radarShowConnectMsg);
  d.Put("warnings.showGearAltWarning", s.warnings.showGearAltWarning);
  d.Put("warnings.gearWarningAlt", s.warnings.gearWarningAlt);
  d.Put("warnings.showGearTakeoffWarning", s.warnings.showGearTakeoffWarning);
  d.Put("input.comParams", s.input.comParams);
  for (size_t i = 0; i < s.input.comInit.size(); ++i) d.Put(At("input.comInit", static_cast<int>(i)), s.input.comInit[i]);
  d.Put("input.lastInBlock", s.input.lastInBlock);
  d.Put("input.ignoreNmeaChecksum", s.input.ignoreNmeaChecksum);
  d.Put("input.staleFixTimeout", s.input.staleFixTimeout);
  d.Put("input.checkGpsDateRollover", s.input.checkGpsDateRollover);
  d.Put("input.simLat", s.input.simLat);
  d.Put("input.simLon", s.input.simLon);
  d.Put("input.simAlt", s.input.simAlt);
  d.Put("input.simTrk", s.input.simTrk);
  d.Put("input.simSpeed", s.input.simSpeed);
  d.Put("input.simDataRate", s.input.simDataRate);
  d.Put("input.simMovablePlane", s.input.simMovablePlane);
  d.Put("input.replayDataRate", s.input.replayDataRate);
  d.Put("input.replayFileName", s.input.replayFileName);
  d.Put("input.repeat", s.input.repeat);
  d.Put("input.nmeaFileName", s.input.nmeaFileName);
  d.Put("input.nmeaCps", s.input.nmeaCps);
  d.Put("flightProps.altOffset", s.flightProps.altOffset);
  d.Put("flightProps.qnh", s.flightProps.qnh);
  d.Put("flightProps.altRes", s.flightProps.altRes);
  d.Put("flightProps.altLinked", s.flightProps.altLinked);
  d.Put("flightProps.autoQnh", s.flightProps.autoQnh);
  d.Put("flightProps.shadowSpeedFactor", s.flightProps.shadowSpeedFactor);
  d.Put("flightProps.mcStep", s.flightProps.mcStep);
  d.Put("taskOptions.faiDist", s.taskOptions.faiDist);
  d.Put("taskOptions.fac28", s.taskOptions.fac28);
  d.Put("taskOptions.fac25", s.taskOptions.fac25);
  d.Put("taskOptions.fac45", s.taskOptions.fac45);
  d.Put("taskOptions.faiAreaIndex1", s.taskOptions.faiAreaIndex1);
  d.Put("taskOptions.faiAreaIndex2", s.taskOptions.faiAreaIndex2);
  d.Put("taskOptions.openMapTaskEdit", s.taskOptions.openMapTaskEdit);
  d.Put("taskOptions.taskButtonSecs", s.taskOptions.taskButtonSecs);
  // Days since 1899, or kSettingsNoValue while no gate time is set. Twelve digits leave seven
  // decimals beside a five-digit day count, a step of about 9 ms. A profile save with
  // gateSetPending on fills in the time, so dumps taken before and after it differ.
  d.Put("taskOptions.gateSet", s.taskOptions.gateSet);
  d.Put("taskOptions.gateSetPending", s.taskOptions.gateSetPending);
  d.Put("acro.enabled", s.acro.enabled);
  d.Put("acro.boxValid", s.acro.boxValid);
  d.Put("acro.boxLon", s.acro.boxLon);
  d.Put("acro.boxLat", s.acro.boxLat);
  d.Put("acro.boxCrs", s.acro.boxCrs);
  d.Put("acro.boxDist", s.acro.boxDist);
  d.Put("acro.boxLine", s.acro.boxLine);
  d.Put("acro.horzBorder", s.acro.horzBorder);
  d.Put("acro.minAlt", s.acro.minAlt);
  d.Put("acro.maxAlt", s.acro.maxAlt);
  d.Put("acro.vertBorder", s.acro.vertBorder);
  d.Put("logger.permanentOn", s.logger.permanentOn);
  d.Put("logger.autoStop", s.logger.autoStop);
  d.Put("logger.autoEnl", s.logger.autoEnl);
  d.Put("logger.loggingInterval", s.logger.loggingInterval);
  d.Put("logger.logStopMsgTime", s.logger.logStopMsgTime);
  d.Put("logger.logStopTime", s.logger.logStopTime);
  d.Put("logger.logStopSound", s.logger.logStopSound);
  d.Put("logger.logWindContainer", s.logger.logWindContainer);
  d.Put("logger.logRadar", s.logger.logRadar);
  d.Put("logger.tasStartLimit", s.logger.tasStartLimit);
  d.Put("logger.tasFinishLimit", s.logger.tasFinishLimit);
  d.Put("logger.gspStartLimit", s.logger.gspStartLimit);
  d.Put("logger.gspFinishLimit", s.logger.gspFinishLimit);
  d.Put("logger.varioStartLimit", s.logger.varioStartLimit);
  d.Put("logger.varioFinishLimit", s.logger.varioFinishLimit);
  d.Put("logger.folderFlights", s.logger.folderFlights);
  d.Put("logger.fastOzDist", s.logger.fastOzDist);
  d.Put("logger.pilot", s.logger.pilot);
  d.Put("logger.copilot", s.logger.copilot);
  d.Put("logger.cid", s.logger.cid);
  d.Put("logger.regNum", s.logger.regNum);
  d.Put("logger.ccl", s.logger.ccl);
  d.Put("logger.startType", s.logger.startType);
  d.Put("team.origLon", s.team.origLon);
  d.Put("team.origLat", s.team.origLat);
  d.Put("team.pwd", s.team.pwd);
  d.Put("radar.targetLostSecs", s.radar.targetLostSecs);
  d.Put("radar.trackSecs", s.radar.trackSecs);
  d.Put("radar.radarAboveFill", s.radar.radarAboveFill);
  d.Put("radar.radarBelowFill", s.radar.radarBelowFill);
  d.Put("radar.radarInsideFill", s.radar.radarInsideFill);
  d.Put("fanet.enable", s.fanet.enable);
  d.Put("fanet.type", s.fanet.type);
  d.Put("fanet.groundType", s.fanet.groundType);
  d.Put("fanet.doFanet", s.fanet.doFanet);
  d.Put("fanet.doKestra", s.fanet.doKestra);
  d.Put("fanet.enableTracking", s.fanet.enableTracking);
  d.Put("fanet.broadcastName", s.fanet.broadcastName);
  d.Put("hardware.displayStatOnFlightFinish", s.hardware.displayStatOnFlightFinish);
  d.Put("hardware.dlFlightOnFlightFinish", s.hardware.dlFlightOnFlightFinish);
  d.Put("hardware.deviceToPocket", s.hardware.deviceToPocket);
  d.Put("hardware.pocketToDevice", s.hardware.pocketToDevice);
  d.Put("hardware.devPlaySound", s.hardware.devPlaySound);
  d.Put("hardware.hwIndex", s.hardware.hwIndex);
  d.Put("hardware.enumPortsFast", s.hardware.enumPortsFast);
  d.Put("hardware.autoCloseUpload", s.hardware.autoCloseUpload);
  d.Put("hardware.resetAfterUpload", s.hardware.resetAfterUpload);
  d.Put("hardware.enumPortsLast", s.hardware.enumPortsLast);
  d.Put("hardware.devDefDevice", s.hardware.devDefDevice);
  d.Put("hardware.devBufSize", s.hardware.devBufSize);
  d.Put("hardware.vario", s.hardware.vario);
  // No Put overload takes this record, so it has a function of its own, which also supplies the
  // key.
  DumpLx1600(d, s.hardware.lx1600);
  d.Put("hardware.gpsDelta", s.hardware.gpsDelta);
  d.Put("hardware.varioAvgSeconds", s.hardware.varioAvgSeconds);
  d.Put("hardware.varioFilter", s.hardware.varioFilter);
  d.Put("hardware.varioFreqMin", s.hardware.varioFreqMin);
  d.Put("hardware.varioFreqZero", s.hardware.varioFreqZero);
  d.Put("hardware.varioFreqMax", s.hardware.varioFreqMax);
  d.Put("hardware.varioSilenceThresholdMin", s.hardware.varioSilenceThresholdMin);
  d.Put("hardware.varioSilenceThresholdMax", s.hardware.varioSilenceThresholdMax);
  d.Put("hardware.varioSilenceThresholdMaxGround", s.hardware.varioSilenceThresholdMaxGround);
  d.Put("hardware.varioUseSilenceThreshold", s.hardware.varioUseSilenceThreshold);
  d.Put("hardware.stfFreqMin", s.hardware.stfFreqMin);
  d.Put("hardware.stfFreqZero", s.hardware.stfFreqZero);
  d.Put("hardware.stfFreqMax", s.hardware.stfFreqMax);
  d.Put("hardware.stfSilenceThresholdMin", s.hardware.stfSilenceThresholdMin);
  d.Put("hardware.stfSilenceThresholdMax", s.hardware.stfSilenceThresholdMax);
  d.Put("hardware.stfUseSilenceThreshold", s.hardware.stfUseSilenceThreshold);
  d.Put("hardware.varioMute", s.hardware.varioMute);
  d.Put("hardware.audioStf", s.hardware.audioStf);
  d.Put("hardware.varioInertial", s.hardware.varioInertial);
  d.Put("dialogs.gotoSort", s.dialogs.gotoSort);
  // The template works out the element type for each of these vectors, so columns of different
  // integer types need no overloads of their own.
  d.PutBytes("dialogs.gotoOrder", s.dialogs.gotoOrder);
  d.PutBytes("dialogs.gotoWidth", s.dialogs.gotoWidth);
  d.Put("dialogs.gotoPrevNextSort", s.dialogs.gotoPrevNextSort);
  d.Put("dialogs.radarSort", s.dialogs.radarSort);
  d.PutBytes("dialogs.radarColOrder", s.dialogs.radarColOrder);
  d.PutBytes("dialogs.radarColWidth", s.dialogs.radarColWidth);
  d.PutBytes("dialogs.fileWidth", s.dialogs.fileWidth);
  d.PutBytes("dialogs.assignments", s.dialogs.assignments);
  d.PutBytes("dialogs.kbdMap", s.dialogs.kbdMap);
  d.Put("dialogs.propSheetCursors", s.dialogs.propSheetCursors);
  d.Put("dialogs.alternateHwKey", s.dialogs.alternateHwKey);
  d.Put("thermalAssistant.useTa", s.thermalAssistant.useTa);
  d.Put("thermalAssistant.varioAutoPopup", s.thermalAssistant.varioAutoPopup);
  d.Put("thermalAssistant.varioSound", s.thermalAssistant.varioSound);
  d.Put("thermalAssistant.sound", s.thermalAssistant.sound);
  d.Put("thermalAssistant.soundSec", s.thermalAssistant.soundSec);
  d.Put("thermalAssistant.soundAngle", s.thermalAssistant.soundAngle);
  d.Put("thermalAssistant.zoom", s.thermalAssistant.zoom);
  d.Put("thermalAssistant.hideMap", s.thermalAssistant.hideMap);
  // The pages come last, so a change in the number of their items does not move the lines of the
  // groups above. Pages count from 0 in the code and from 1 in the keys: GetPage(0) is written
  // under "page1.".
  for (int page = 0; page < CSettings::kPageCount; ++page) {
    // Kept in a named variable because insert needs begin and end of the same vector; two calls to
    // DumpPage would give iterators into two different ones.
    const std::vector<std::string> lines = DumpPage(s.GetPage(page), "page" + std::to_string(page + 1) + ".");
    out.insert(out.end(), lines.begin(), lines.end());
  }
  return out;
}

// Compares by position and does not realign: after one inserted line nearly all later pairs
// differ. Each differing pair gives the entry of a after "-" and that of b after "+", so "y=2"
// against "y=3" yields "-y=2" and "+y=3" on two lines. The limit counts pairs, not lines, and the
// output simply stops there. Equal lists give an empty string.
std::string DiffLines(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t limit) {
  std::string diff;
  size_t shown = 0;
  // Runs to the end of the longer list. Where the shorter one has run out, "(none)" stands in; a
  // dump entry contains a "=" and so cannot be equal to it, which makes each surplus entry show up
  // as a difference.
  for (size_t i = 0; i < std::max(a.size(), b.size()) && shown < limit; ++i) {
    const std::string left = i < a.size() ? a[i] : "(none)";
    const std::string right = i < b.size() ? b[i] : "(none)";
    if (left == right) continue;
    diff += "-" + left + "\n+" + right + "\n";
    ++shown;
  }
  return diff;
}

}  // namespace mvtest
