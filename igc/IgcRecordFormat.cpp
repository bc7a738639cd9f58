#include "igc/IgcRecordFormat.h"

#include <cmath>
#include <cstdio>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "core/text/NumberText.h"
#include "core/text/FormatText.h"

namespace {

double OrZero(double value) { return value == kNoValue ? 0.0 : value; }

int WholeMetres(double value) {
  value = OrZero(value);
  if (!(std::fabs(value) < 99999.0)) return value < 0 ? -9999 : 99999;  // keeps the field 5 wide
  return static_cast<int>(std::trunc(value));
}

}  // namespace

bool FormatIgcBRecord(std::wstring& out, CUnitConverter& units, bool valid, double time, double longitude,
                      double latitude, double pressureAltitude, double gnssAltitude, wchar_t zeroLatitudeLetter,
                      wchar_t zeroLongitudeLetter, const std::wstring& extension) {
  longitude = OrZero(longitude);
  latitude = OrZero(latitude);
  int hours, minutes, seconds;
  SplitTimeRounded(time, hours, minutes, seconds);
  std::wstring lat, lon;
  FormatLatitudeDdmm(lat, latitude, false, false, zeroLatitudeLetter);
  FormatLongitudeDdmm(lon, longitude, false, false, zeroLongitudeLetter);
  out = FormattedText(L"B%02d%02d%02d%ls%ls%lc%05d%05d", hours, minutes, seconds, lat.c_str(), lon.c_str(),
                      valid ? L'A' : L'V', WholeMetres(pressureAltitude), WholeMetres(gnssAltitude));
  out += extension;
  return std::fabs(longitude) <= geo::kPi && std::fabs(latitude) <= geo::kPi / 2;
}
