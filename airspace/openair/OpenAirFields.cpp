/*
 * Reads numbers, coordinates, class and type words and height limits out of pieces of a line. A
 * coordinate pair is split into two coordinates and each of those into plain numbers; a failure at
 * any level fails the whole, and the outputs are written only after everything has parsed. Class,
 * type and limit words are searched for anywhere in the text, so the order of the tests decides
 * when several occur. Limits are worked out on copies for the same all-or-nothing result.
 */
#include "airspace/openair/OpenAirFields.h"

#include <cmath>
#include <string>

#include "airspace/item/AirspaceTypes.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/geo/UnitNames.h"
#include "core/text/CheckedInt.h"

using namespace airspace;

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring_view Trim(std::wstring_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

std::wstring Upper(std::wstring_view t) {
  std::wstring out(t);
  for (wchar_t& c : out) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  }
  return out;
}

bool Contains(std::wstring_view text, const wchar_t* word) { return text.find(word) != std::wstring_view::npos; }

}  // namespace

bool ParsePlainNumber(std::wstring_view text, double& value) {
  text = Trim(text);
  size_t i = 0;
  bool negative = false;
  // One sign is taken here; a second one reaches the loop and is refused there.
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  double v = 0.0, scale = 0.0;
  int digits = 0;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= L'0' && c <= L'9') {
      // scale is 0 until the point is seen and then holds the weight of the next digit: "12.5"
      // gives 12, then 5 * 0.1. A second point finds scale set and fails.
      if (scale == 0.0) {
        v = v * 10 + (c - L'0');
      } else {
        v += (c - L'0') * scale;
        scale /= 10;
      }
      ++digits;
    } else if (c == L'.' && scale == 0.0) {
      scale = 0.1;
    } else {
      return false;
    }
  }
  // A lone sign or point has no digit and is no number; value stays as it was.
  if (!digits) return false;
  value = negative ? -v : v;
  return true;
}

bool ParseDmsCoordinate(std::wstring_view text, double& radians) {
  text = Trim(text);
  if (text.empty()) return false;
  // Clearing this bit upper-cases an ASCII letter, so "n" and "N" both pass.
  const wchar_t hemisphere = static_cast<wchar_t>(text.back() & ~0x20);
  if (hemisphere != L'N' && hemisphere != L'S' && hemisphere != L'E' && hemisphere != L'W') return false;
  text.remove_suffix(1);
  double degrees = 0.0, divisor = 1.0;
  for (int part = 0; part < 3; ++part) {
    const size_t colon = text.find(L':');
    double v;
    // Without a colon substr takes the rest of the text. Negative parts are refused because the
    // sign comes from the hemisphere letter.
    if (!ParsePlainNumber(text.substr(0, colon), v) || v < 0) return false;
    // "47:30:36N" adds up as 47 + 30/60 + 36/3600 = 47.51 degrees.
    degrees += v / divisor;
    divisor *= 60.0;
    if (colon == std::wstring_view::npos) break;
    text.remove_prefix(colon + 1);
    // A colon after the third part announces a fourth, which no coordinate has.
    if (part == 2) return false;
  }
  if (hemisphere == L'W' || hemisphere == L'S') degrees = -degrees;
  radians = degrees * geo::kDegToRad;
  return true;
}

bool ParseCoordinatePair(std::wstring_view t, double& lon, double& lat) {
  // These searches see capitals only, so the text must be upper case already.
  size_t lonAt = t.find(L'E');
  if (lonAt == std::wstring_view::npos) lonAt = t.find(L'W');
  size_t latAt = t.find(L'N');
  if (latAt == std::wstring_view::npos) latAt = t.find(L'S');
  if (lonAt == std::wstring_view::npos || latAt == std::wstring_view::npos) return false;
  std::wstring_view lonText, latText;
  // Each letter ends its own coordinate, so the earlier letter is where the text is split. Text
  // after the later letter is ignored.
  if (lonAt < latAt) {
    lonText = t.substr(0, lonAt + 1);
    latText = t.substr(lonAt + 1, latAt - lonAt);
  } else {
    latText = t.substr(0, latAt + 1);
    lonText = t.substr(latAt + 1, lonAt - latAt);
  }
  double x, y;
  if (!ParseDmsCoordinate(lonText, x) || !ParseDmsCoordinate(latText, y)) return false;
  // Checked in radians, ends included: 90 degrees of latitude and 180 of longitude still pass.
  if (std::fabs(y) > geo::kPi / 2 || std::fabs(x) > geo::kPi) return false;
  lon = x;
  lat = y;
  return true;
}

namespace {

// The first table row whose word occurs anywhere wins: "DANGER" contains "DA" and gives 5. Without
// a hit type is left alone, and the callers fall back to the first letter.
bool TypeFromKeywords(std::wstring_view text, int& type) {
  static const struct {
    const wchar_t* word;
    int type;
  } kWords[] = {{L"CTR", 2}, {L"TMZ", 12}, {L"RMZ", 14}, {L"GAW", 5}, {L"TRA", 6}, {L"AWY", 9},
                {L"GSEC", 11}, {L"DA", 5}, {L"SV", 7},   {L"GP", 4},  {L"BLIP", 1}};
  for (const auto& w : kWords) {
    if (Contains(text, w.word)) {
      type = w.type;
      return true;
    }
  }
  return false;
}

int TypeFromLetter(wchar_t c) {
  switch (c) {
    case L'P': return kTypeProhibited;
    case L'Q': return kTypeDanger;
    case L'R': return kTypeRestricted;
    case L'W': return kTypeGliderSector;
    default: return kTypeUnknown;
  }
}

}  // namespace

void ParseOpenAirClass(std::wstring_view text, int& type, int& airspaceClass) {
  type = 0;
  if (text.empty() || TypeFromKeywords(text, type)) return;
  // "A" gives class 1 and "F" gives 6, with type left at 0. Otherwise airspaceClass keeps the
  // caller's value and the letter decides the type.
  if (text[0] >= L'A' && text[0] <= L'F') airspaceClass = text[0] - L'A' + 1;
  else type = TypeFromLetter(text[0]);
}

void ParseOpenAirType(std::wstring_view text, int& type) {
  // An empty text keeps the type the item already has; any other text replaces it, if need be with
  // the unknown type.
  if (text.empty() || TypeFromKeywords(text, type)) return;
  type = TypeFromLetter(text[0]);
}

namespace {

// "1000ft/305m AGL/AGL" reads as "1000ft AGL".
std::wstring DropDualNotation(std::wstring_view text) {
  const size_t slash = text.find(L'/');
  const size_t blank = text.find(L' ');
  // Only a slash inside the first word marks the dual notation; any other text is returned whole.
  if (slash == std::wstring_view::npos || slash == 0 || blank == std::wstring_view::npos || blank < slash)
    return std::wstring(text);
  std::wstring_view rest = text.substr(blank + 1);
  const size_t restSlash = rest.find(L'/');
  if (restSlash != std::wstring_view::npos && restSlash > 0) rest = Trim(rest.substr(0, restSlash));
  else rest = Trim(rest);
  return std::wstring(Trim(text.substr(0, slash))) + L" " + std::wstring(rest);
}

constexpr double kFeet = 0.3048;

// The units' nautical mile is an old 1853.181 m; airspace lengths use 1852 m.
double InNauticalMiles(std::wstring_view upperText, double metres) {
  const CUnitMatch unit = FindUnitName(EUnitFamily::Length, upperText);
  const bool nm = unit.siValue > 0 && upperText.substr(unit.position, 2) == L"NM";
  // The metres are divided back into a count of miles and multiplied by the other mile: 2 NM
  // parsed as 3706.362 m comes out as 3704 m.
  return nm ? metres / unit.siValue * kNauticalMile : metres;
}

// The limit becomes whole metres later on: a height no int holds is refused.
bool Metres(float& value, double metres) {
  // Only the range check matters here: whole is thrown away and value keeps its fraction.
  int whole;
  if (!ToIntChecked(std::round(metres), whole)) return false;
  value = static_cast<float>(metres);
  return true;
}

bool Length(CUnitConverter& units, float& value, std::wstring_view text) {
  bool error = false;
  const double v = units.ParseDistance(std::wstring(text), 1.0 / kFeet, &error);
  // An empty or unreadable number counts as success and leaves value alone, so the reference found
  // beside it still takes effect. Only a height out of range gives false.
  return error || Trim(text).empty() || Metres(value, InNauticalMiles(text, v));
}

bool ReadLimit(CUnitConverter& units, int& reference, float& value, std::wstring_view raw) {
  const std::wstring text = Upper(Trim(DropDualNotation(Trim(raw))));
  const std::wstring_view t(text);
  auto before = [&t](size_t at) { return t.substr(0, at); };
  size_t at;
  // The order of these tests matters. "AMSL" must come before "MSL", whose match would leave the
  // "A" behind in the number text, and "FT" comes after the references so that "1000FT AGL" is
  // read as above ground.
  if (Contains(t, L"UNL")) {
    reference = kRefUnlimited;
  } else if (Contains(t, L"SFC")) {
    reference = kRefAgl;
    value = 0.0f;
  } else if ((at = t.find(L"FL")) != std::wstring_view::npos) {
    reference = kRefStd;
    // Only the digits right after "FL" count, so "FL95 STD" is read as 95. With no digit there the
    // reference is set and value stays.
    std::wstring_view level = Trim(t.substr(at + 2));
    size_t digits = 0;
    while (digits < level.size() && level[digits] >= L'0' && level[digits] <= L'9') ++digits;
    double fl;
    // A flight level counts hundreds of feet, 30.48 m each: FL95 is 2895.6 m.
    if (ParsePlainNumber(level.substr(0, digits), fl)) return Metres(value, fl * 30.48);
  } else if ((at = t.find(L"STD")) != std::wstring_view::npos) {
    reference = kRefStd;
    return Length(units, value, before(at));
  } else if ((at = t.find(L"ALT")) != std::wstring_view::npos || (at = t.find(L"AMSL")) != std::wstring_view::npos ||
             (at = t.find(L"MSL")) != std::wstring_view::npos) {
    reference = kRefMsl;
    return Length(units, value, before(at));
  } else if ((at = t.find(L"AGL")) != std::wstring_view::npos) {
    reference = kRefAgl;
    return Length(units, value, before(at));
  } else if (Contains(t, L"FT")) {
    reference = kRefMsl;
    return Length(units, value, t);
  } else if ((at = t.find(L"GND")) != std::wstring_view::npos) {
    reference = kRefAgl;
    return Length(units, value, before(at));
  } else {
    reference = Contains(t, L"NOTAM") ? kRefNotam : kRefMsl;
    if (reference == kRefMsl && !Length(units, value, t)) return false;
    if (value > 32000.0f) reference = kRefUnlimited;
  }
  return true;
}

}  // namespace

bool ParseOpenAirAltitude(CUnitConverter& units, int& reference, float& value, std::wstring_view raw) {
  // Work on copies: ReadLimit sets the reference before it knows whether the height is usable.
  int ref = reference;
  float v = value;
  if (!ReadLimit(units, ref, v, raw)) return false;
  reference = ref;
  value = v;
  return true;
}
