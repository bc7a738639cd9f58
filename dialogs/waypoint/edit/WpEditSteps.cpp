/*
 * Moves the text of a numeric waypoint field by one step and gives back the new text.
 * StepWpEditField chooses by field id: coordinates and runway sizes go through the unit
 * converter's parsers and formatters, while elevation, runway direction and frequency are split
 * into number and suffix, changed and joined again. Nothing is kept between calls, and a text that
 * cannot be read gives false.
 */
#include "dialogs/waypoint/edit/WpEditSteps.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"

namespace {

// One arc second in radians, the unit in which the coordinates are stepped.
constexpr double kArcSecond = M_PI / 180.0 / 3600.0;

struct SNumberText {
  double value = 0;
  std::wstring suffix;
  bool ok = false;
};

// The number up to the text's last digit, sign or decimal point, and the rest.
SNumberText SplitNumber(const std::wstring& text) {
  SNumberText split;
  size_t end = text.size();
  // Walks back over the unit: "450 ft" splits into "450" and " ft", with the blank kept in the
  // suffix so that it returns unchanged.
  while (end > 0) {
    const wchar_t c = text[end - 1];
    if (std::iswdigit(static_cast<wint_t>(c)) || c == L'-' || c == L'+' || c == L'.') break;
    --end;
  }
  const std::wstring number = text.substr(0, end);
  split.suffix = text.substr(end);
  wchar_t* stop = nullptr;
  split.value = std::wcstod(number.c_str(), &stop);
  // The whole number part must be used up: "12a3" stops at the "a" and "---" at its first dash, so
  // neither is stepped.
  split.ok = !number.empty() && stop && *stop == 0 && std::isfinite(split.value);
  return split;
}

std::wstring Fixed(double value, int decimals) { return FormattedText(L"%.*f", decimals, value); }

double Sign(int step) { return step == kStepLargeUp || step == kStepSmallUp ? 1 : -1; }
bool Large(int step) { return step == kStepLargeUp || step == kStepLargeDown; }

bool StepCoordinate(bool latitude, const std::wstring& text, int step, CUnitConverter& units, std::wstring& out) {
  bool bad = false;
  double value = latitude ? units.ParseLatitude(text, &bad) : units.ParseLongitude(text, &bad);
  if (bad) return false;
  // The range ends at 90 or 180 degrees without wrapping. A small step is 10 seconds and a large
  // one 600, that is 10 minutes, so a large step up from 179 degrees 55 minutes stops at 180.
  const double limit = latitude ? M_PI / 2 : M_PI;
  value = std::clamp(value + Sign(step) * (Large(step) ? 600 : 10) * kArcSecond, -limit, limit);
  if (latitude) units.FormatLatitude(out, value);
  else units.FormatLongitude(out, value);
  return true;
}

bool StepRunwaySize(const std::wstring& text, int step, CUnitConverter& units, std::wstring& out) {
  SNumberText n = SplitNumber(text);
  if (!n.ok) return false;
  // A runway size may be shown in the altitude unit or in the distance unit, and the suffix tells
  // which. The first steps by 10 or 100, the second by 0.01 or 0.1.
  const bool inAltitudeUnit = n.suffix == units.Quantity(EQuantity::Altitude).unitName;
  const double small = inAltitudeUnit ? 10 : 0.01, large = inAltitudeUnit ? 100 : 0.1;
  const double value = std::clamp(n.value + Sign(step) * (Large(step) ? large : small), 0.0, 1e10);
  bool bad = false;
  // The stepped text is parsed and formatted anew, so the formatter can change the unit when the
  // size calls for it. The decimals match the small step.
  const double metres =
      units.ParseDistance(Fixed(value, inAltitudeUnit ? 0 : 2) + n.suffix, units.Quantity(EQuantity::Distance).factor, &bad);
  if (bad) return false;
  units.FormatDistanceAuto(out, metres, true);
  return true;
}

}  // namespace

bool StepWpEditField(int field, const std::wstring& text, int step, CUnitConverter& units, std::wstring& out) {
  if (field == kWpEditLongitudeId || field == kWpEditLatitudeId)
    return StepCoordinate(field == kWpEditLatitudeId, text, step, units, out);
  if (field == kWpEditRunwayLengthId || field == kWpEditRunwayWidthId) return StepRunwaySize(text, step, units, out);
  SNumberText n = SplitNumber(text);
  if (!n.ok) return false;
  switch (field) {
    case kWpEditElevationId: {
      const CUnitQuantity& altitude = units.Quantity(EQuantity::Altitude);
      const double large = altitude.smallIncrement < 0 ? 10 * altitude.smallIncrement : altitude.largeIncrement;
      // The elevation stops at 0 going down, and the text is rounded to whole units.
      const double value = std::clamp(n.value + Sign(step) * (Large(step) ? large : altitude.smallIncrement), 0.0, 1e10);
      out = Fixed(value, 0) + n.suffix;
      return true;
    }
    case kWpEditRunwayDirectionId: {
      double value = n.value + Sign(step) * (Large(step) ? 10 : 1);
      // Keeps the direction in 1 to 360, with north as 360: 355 + 10 gives 5, and 1 - 1 gives 360.
      if (value > 360) value -= 360;
      if (value < 1) value += 360;
      out = Fixed(value, 0) + n.suffix;
      return true;
    }
    case kWpEditFrequencyId: {
      // Steps by 0.025 or 1 within 118 to 136, so 135.5 with a large step up ends at 136.000. A
      // number outside the range lands on the nearer end.
      const double value = std::clamp(n.value + Sign(step) * (Large(step) ? 1 : 0.025), 118.0, 136.0);
      // A step of 0.025 needs the third decimal: 123.450 becomes 123.475.
      out = Fixed(value, 3) + n.suffix;
      return true;
    }
    default: return false;
  }
}
