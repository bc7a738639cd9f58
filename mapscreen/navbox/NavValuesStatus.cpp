// The values of the flight record and the devices: optimised distances,
// flight and engine times, GPS and logger state, airspace, MacCready and
// volume buttons, battery and traffic.
#include <cmath>

#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/text/FormatText.h"
#include "input/fix/FixStatusText.h"
#include "mapscreen/navbox/NavValue.h"
#include "polar/GliderPolar.h"

namespace navbox {
namespace {

void Optimized(Value& v) {
  v.line1 = v.Dist(v.Source().OptimizedDistance(v.c.settings.system.optLegs));
  v.line2 = v.Unit(EQuantity::Distance);
}
// The distance shown never shrinks while the optimiser has a route; the
// largest is kept as a number, never read back from the shown text.
void Triangle(Value& v) {
  double value = 0;
  // A length of 0 or less for argument 0 means no route; value then stays 0, which also resets the
  // stored maximum below.
  if (v.Source().OptimizedDistance(0) > 0) {
    value = v.box.shownTriangle;
    double distance = 0;
    bool fai = false;
    // The comparison includes equality, so an unchanged triangle still refreshes the title. With
    // 50 km stored, a new 45 km leaves number and title alone, while 52 km replaces both.
    if (v.Source().BestTriangle(distance, fai) && distance >= value) {
      v.box.name = fai ? TranslatedText(45275, L"TriFAI") : TranslatedText(45276, L"Tri");
      value = distance;
    }
  }
  v.box.shownTriangle = value;
  v.line1 = v.Dist(value);
  v.line2 = v.Unit(EQuantity::Distance);
}
void ClosedOptimized(Value& v) {
  v.line1 = v.Dist(v.Source().ClosedDistance());
  v.line2 = v.Unit(EQuantity::Distance);
}
void EngineTime(Value& v) { v.Duration(v.Source().EngineTime(), kUnset); }
// Counts only while the fix is flagged as flying, so after landing the box goes back to dashes.
void FlightTime(Value& v) {
  const double takeOff = v.Source().TakeOffTime();
  if (!(v.Fix().flags & fix::kFlying) || !Set(takeOff) || !Set(v.Fix().time)) return v.None();
  v.Duration(v.Fix().time - takeOff, kUnset);
}
void GpsStatus(Value& v) {
  INavBoxSource& s = v.Source();
  // The title carries two flags: F for a nonzero logger state, S once a soaring start time exists.
  v.box.name = FormattedText(L"GPS %c%c", s.LoggerState() != 0 ? L'F' : L'-', s.SoaringStart() > 0 ? L'S' : L'-');
  const int32_t mode = s.InputMode();
  v.line1 = FormatShortFixStatus(v.Fix(), mode);
  v.line2 = L"-";
  if (mode == 1) v.line2 = s.UsingBackupSource() ? L"secondary" : L"primary";
  // A negative progress means there is none to show and leaves the dash from above.
  if ((mode == 3 || mode == 4) && s.ReplayProgress() >= 0) v.line2 = FormattedText(L"%d%%", s.ReplayProgress());
}

std::wstring InsideText() { return TranslatedText(45046, L"Inside"); }
void NoAirspace(Value& v) {
  v.line1 = kNa;
  v.line2 = L"-";
}
// The acrobatic box's height: how far inside (+) or outside (-) it.
void AcroHeight(Value& v) {
  v.box.name = L"H_Acro";
  double height = kUnset;
  int32_t state = 0;
  double value = kUnset;
  if (v.Source().AcroBox(height, state) && Set(height)) {
    const double limit = v.c.settings.acro.boxDist;
    // Heights beyond ten times the box distance show no value; an unset distance disables that
    // cut-off. Bit 0 of state means inside and keeps the sign: with a distance of 50, 400 outside
    // shows -400 and 600 shows nothing.
    value = Set(limit) && height > 10 * limit ? kUnset : ((state & 1) ? height : -height);
  }
  v.line1 = v.Alt(value);
  v.line2 = v.Unit(EQuantity::Altitude);
}
void AirspaceHorizontal(Value& v) {
  // With the acrobatic mode enabled this box shows the acro height and no airspace at all.
  if (v.c.settings.acro.enabled) return AcroHeight(v);
  NavAirspace a;
  if (!v.Source().NearestAirspace(false, a)) {
    v.box.name = L"Near AS.H";
    return NoAirspace(v);
  }
  v.box.name = a.notam ? L"NOTAM" : a.name;
  if (a.insideHorizontally) {
    v.line1 = InsideText();
    return;
  }
  v.line1 = v.Dist(a.distance);
  if (Set(a.bearing)) v.line1 += L"/" + v.Brg(a.bearing, false, false);
  v.line2 = v.Unit(EQuantity::Distance);
}
// Vertical distance of an airspace; false without one.
bool VerticalLines(Value& v, bool byVertical, double& vertical) {
  NavAirspace a;
  vertical = kUnset;
  if (!v.Source().NearestAirspace(byVertical, a)) {
    NoAirspace(v);
    return false;
  }
  if (a.insideVertically) {
    // With 0 no altitude limit can be nearer, so the inside text is never replaced.
    vertical = 0;
    v.line1 = InsideText();
    return true;
  }
  vertical = a.vertical;
  v.line1 = v.AltSigned(a.vertical);
  v.line2 = v.Unit(EQuantity::Altitude);
  return true;
}
void AirspaceAltitude(Value& v) {
  double vertical = kUnset;
  VerticalLines(v, false, vertical);
}
// The nearer of the airspace above or below and the pilot's own altitude limit.
void AirspaceVertical(Value& v) {
  double vertical = kUnset;
  // The airspace lines are written first and stay unless the limit below turns out nearer.
  VerticalLines(v, true, vertical);
  const CWarningSettings& w = v.c.settings.warnings;
  const CGpsFix& f = v.Fix();
  if (!w.altitudeShowWarnings || !Set(f.navigationAltitude)) return;
  // Negative while below the limit, and only then does it compete. At 1400 with a limit of 1500
  // the margin is -100: it replaces an airspace 250 away but not one 60 away.
  const double margin = f.GetDisplayAltitude() - w.altWarnMeAlt;
  if (margin < 0 && (!Set(vertical) || std::fabs(margin) < std::fabs(vertical))) {
    v.line1 = v.AltSigned(margin);
    v.line2 = v.Unit(EQuantity::Altitude);
  }
}
void McButton(Value& v) {
  // The label is copied from the box because FormatNavBoxValue overwrites line1Text after the row;
  // without the copy it would be blanked.
  v.line1 = v.box.line1Text;
  v.Units().FormatVertSpeed(v.line2, L"%.1f", v.Source().Polar().mc, true);
}
void VolumeButton(Value& v) {
  v.line1 = v.box.line1Text;
  const int32_t volume = GetSpeakerVolumeSetting();
  // The volume is an integer, so its no-value marker is compared directly instead of through
  // Set().
  v.line2 = volume == -16384 ? TranslatedText(45206, L"N/A") : FormattedText(L"%d%%", volume);
}
void Battery(Value& v) { v.Source().PowerTexts(v.line1, v.line2); }
void Radar(Value& v) {
  const NavTraffic t = v.Source().Traffic();
  v.box.name = L"Radar -";
  v.line1 = v.line2 = L"---";
  // With no traffic source at all the title keeps its dash and both lines their placeholders.
  if (!t.deviceConnected && !t.transceiver && !t.fanet && !t.ogn) return;
  CMapPage* page = nullptr;
  v.c.settings.GetCurrentPage(page);
  // The page pointer may still be null after the call, in which case the title gets the o.
  const bool near = page && page->screenDist <= page->radarZoom + 100;
  v.box.name = FormattedText(L"Radar %c", near ? L'+' : L'o');
  v.line1 = FormattedText(L"%d/%d", t.targets, t.stations);
  // Several sources can be present at once; the first match in this order names the line.
  if (t.transceiver) v.line2 = L"FLR/TRX";
  else if (t.deviceConnected) v.line2 = L"FLR";
  else if (t.fanet) v.line2 = L"FANET";
  else v.line2 = L"OGN";
}
// Values no device of this system delivers: the lines stay empty.
void Empty(Value&) {}
void UserValue(Value& v) { v.line1 = L"---"; }

// Ids mapped to Empty still count as handled: FormatNavBoxValue returns true and clears both
// lines, whereas an id found in no table returns false and keeps its label.
constexpr Entry kNavValuesStatusRows[] = {
    {32, Optimized},          {33, Triangle},         {52, GpsStatus},   {54, AirspaceHorizontal},
    {65, McButton},           {66, McButton},         {67, VolumeButton}, {68, VolumeButton},
    {73, Battery},            {76, AirspaceAltitude}, {77, AirspaceVertical}, {82, ClosedOptimized},
    {83, EngineTime},         {88, FlightTime},       {100, Empty},      {102, Empty},
    {110, Empty},             {112, Radar},           {113, McButton},   {115, UserValue},
    {116, UserValue},
};

}  // namespace

Row StatusRow(int32_t id) { return FindRow(kNavValuesStatusRows, id); }

}  // namespace navbox
