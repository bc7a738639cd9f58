#include "programs/mventora/FlightLines.h"

#include <cmath>
#include <cstdio>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "input/fix/GpsFix.h"

namespace {
using Format = std::wstring& (CUnitConverter::*)(std::wstring&, const wchar_t*, double, bool);

// The value in the unit of the quantity, then the unit's name.
std::wstring Value(CUnitConverter& units, Format format, EQuantity quantity, const wchar_t* printf, double value) {
  std::wstring text;
  (units.*format)(text, printf, value, false);
  return text + L" " + units.Quantity(quantity).unitName;
}

bool IsSet(double value) { return value != fix::kUnset; }
}  // namespace

std::wstring FixTimeText(const CGpsFix& fix) {
  int h = 0, m = 0, s = 0;
  SplitTimeRounded(fix.time, h, m, s);
  wchar_t text[32];
  std::swprintf(text, 32, L"%02d:%02d:%02d UTC", h, m, s);
  return text;
}

std::wstring FixLine(const CGpsFix& fix) {
  CUnitConverter fallback;
  CUnitConverter& units = g_activeUnits ? *g_activeUnits : fallback;
  std::wstring latitude, longitude;
  units.FormatLatitude(latitude, fix.latitude);
  units.FormatLongitude(longitude, fix.longitude);
  const double altitude = IsSet(fix.navigationAltitude) ? fix.GetDisplayAltitude() : fix.gpsAltitude;
  std::wstring line = FixTimeText(fix) + L"  " + latitude + L" " + longitude;
  line += L"  alt " + Value(units, &CUnitConverter::FormatAltitude, EQuantity::Altitude, L"%.0f", altitude);
  line += L"  ground speed " + Value(units, &CUnitConverter::FormatSpeed, EQuantity::Speed, L"%.0f", fix.groundSpeed);
  line += L"  vario " + Value(units, &CUnitConverter::FormatVertSpeed, EQuantity::VertSpeed, L"%.1f", fix.vario);
  if (fix.IsCircling()) line += L"  circling";
  if (IsSet(fix.windSpeed) && IsSet(fix.windDirection)) {
    std::wstring direction;
    units.FormatBearing(direction, fix.windDirection, true, true, false);
    line += L"  wind " + direction + L" " +
            Value(units, &CUnitConverter::FormatWind, EQuantity::Wind, L"%.0f", fix.windSpeed);
  }
  return line;
}
