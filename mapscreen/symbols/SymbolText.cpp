/*
 * Formats heights, vertical speeds and durations for the symbols, in the active units or in a
 * default converter while none is set.
 */
#include "mapscreen/symbols/SymbolText.h"

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"

namespace mapsymbols {

CUnitConverter& Units() {
  if (g_activeUnits) return *g_activeUnits;
  static CUnitConverter metric;
  return metric;
}

std::wstring AltSigned(double metres) {
  std::wstring text;
  return Units().FormatAltitude(text, L"%+.0f", metres, false);
}

std::wstring VertSpeed(const wchar_t* format, double ms) {
  std::wstring text;
  return Units().FormatVertSpeed(text, format, ms, false);
}

std::wstring DurationLine(double days) {
  const bool negative = days < 0;
  // Rounding to whole seconds comes before the split, so 59.6 seconds become 1'00" and not 0'60".
  // The sign is set aside first, since a negative total would give negative minutes and seconds.
  const long long total = std::llround(std::fabs(days) * 86400.0);
  const long long hours = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
  if (hours != 0) return FormattedText(negative ? L"-%lld:%02lld" : L"%2lld:%02lld", hours, minutes);
  return FormattedText(negative ? L"-%lld'%02lld\"" : L"%2lld'%02lld\"", minutes, seconds);
}

}  // namespace mapsymbols
