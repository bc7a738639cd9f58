#include <cmath>
#include <cwctype>

#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"

double ParseDmsCoordinate(CUnitConverter& units, std::wstring_view text, bool* error) {
  text = TrimBlanks(text);
  double sign = 1.0;
  // Only a letter is the hemisphere: a coordinate without one keeps its last digit.
  if (!text.empty() && std::iswalpha(static_cast<wint_t>(text.back()))) {
    const wchar_t hemisphere = UpperAt(text, text.size() - 1);
    if (hemisphere == L'S' || hemisphere == L'W') sign = -1.0;
    text.remove_suffix(1);
  }
  if (TrimBlanks(text).empty() && error) *error = true;
  double parts[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    const size_t colon = i < 2 ? text.find(L':') : std::wstring_view::npos;
    parts[i] = TextDouble(units, text.substr(0, colon), error);
    if (colon == std::wstring_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  // "-32:39" is minus 32 degrees 39 minutes, not minus 32 plus 39 minutes.
  if (std::signbit(parts[0])) {
    sign = -sign;
    parts[0] = -parts[0];
  }
  return sign * DmsToRadians(parts[0], parts[1], parts[2]);
}
