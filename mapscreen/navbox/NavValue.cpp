/*
 * Turns a navbox id into its two text lines. FormatNavBoxValue looks the id up in the group
 * tables, builds a Value around the box and the context, lets the found row fill line1 and line2,
 * then moves both into the box. Rows set a title, where they have one, directly on the box. The
 * Value formatters share the context's units, and times are in days.
 */
#include "mapscreen/navbox/NavValue.h"

#include <cmath>

#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "mapscreen/navbox/NavBoxLines.h"

namespace navbox {

const wchar_t* const kNa = L"N/A";
std::wstring TrueText() { return TranslatedText(45274, L"true"); }
std::wstring MagText() { return TranslatedText(45660, L"mag"); }

std::wstring Value::Alt(double v) const {
  std::wstring out;
  return c.units.FormatAltitude(out, L"%.0f", v, false);
}
std::wstring Value::AltSigned(double v) const {
  std::wstring out;
  return c.units.FormatAltitude(out, L"%+.0f", v, false);
}
// A value in the unit of a quantity by one of the units' automatic formats.
std::wstring Value::Auto(AutoFormat format, double v) const {
  std::wstring out;
  return (c.units.*format)(out, v, false);
}
std::wstring Value::Dist(double v) const { return Auto(&CUnitConverter::FormatDistanceAuto, v); }
std::wstring Value::Speed(double v) const { return Auto(&CUnitConverter::FormatSpeedAuto, v); }
std::wstring Value::Xc(double v) const { return Auto(&CUnitConverter::FormatXcSpeedAuto, v); }
std::wstring Value::Vario(double v) const { return Auto(&CUnitConverter::FormatVario, v); }
std::wstring Value::Brg(double rad, bool northAs360, bool magnetic) const {
  std::wstring out;
  return c.units.FormatBearing(out, rad, true, northAs360, magnetic);
}
std::wstring Value::Glide(double v) const {
  std::wstring out;
  return CUnitConverter::FormatGlideRatioValue(out, v);
}
// The sign becomes an arrow, so the number is formatted from the magnitude. Exactly 0 gets no
// arrow. An unset angle would count as negative, so callers test it first.
std::wstring Value::Steer(double rad) const {
  std::wstring text = rad < 0 ? L"\u00ab" : L"";
  text += Brg(std::fabs(rad), false, false);
  if (rad > 0) text += L"\u00bb";
  return text;
}

void Value::DurationAs(int32_t numLines, double value, double reference) {
  FormatDurationLines(line1, line2, numLines, box.width, value, reference);
}
void Value::Clock(double time) { FormatClockLines(line1, line2, box.numLines, box.width, time); }

std::wstring Value::LocalTime(double time) const {
  std::wstring out;
  FormatTime(out, LocalOffset() + time, false);
  return out;
}

}  // namespace navbox

bool FormatNavBoxValue(CMapNavBox& box, const NavBoxContext& context) {
  using namespace navbox;
  Row row = TargetRow(box.id);
  // Without a target the box is not touched, so its old lines stay.
  if (row && !context.target) return false;
  for (Row (*group)(int32_t) : {FlightRow, PlaceRow, TaskRow, StatusRow}) {
    if (!row) row = group(box.id);
  }
  if (!row) return false;
  // Both lines start empty, so whatever a row leaves unwritten blanks that line of the box.
  Value v{box, context, {}, {}};
  row(v);
  box.line1Text = std::move(v.line1);
  box.line2Text = std::move(v.line2);
  return true;
}
