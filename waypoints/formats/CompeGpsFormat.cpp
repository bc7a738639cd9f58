// CompeGPS lines: "G" datum line, "U" coordinate kind ('1' degrees, '0' UTM),
// then "W" waypoint lines (code, position, date, time, elevation, name) each
// followed by a "w" display line that may mark an airport.
#include <cmath>
#include <cwctype>

#include "core/geo/Utm.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/formats/WptFormats.h"
#include "waypoints/point/WpItem.h"

namespace {

enum class Coordinates { kDegrees, kUtm };

// Degrees followed by any non-digit marks ("32.65°S"): negative only for the
// negative hemisphere's letter, so a plain number stays positive.
double DegreesWord(CUnitConverter& units, std::wstring_view word, wchar_t negative, bool* error) {
  const wchar_t last = UpperAt(word, word.size() - 1);
  while (!word.empty() && !std::iswdigit(static_cast<wint_t>(word.back()))) word.remove_suffix(1);
  if (word.empty() && error) *error = true;
  const double value = TextDouble(units, word, error);
  return DmsToRadians(last == negative ? -value : value, 0, 0);
}

bool ParseWLine(CUnitConverter& units, std::wstring_view line, Coordinates kind, CWpItem& wp) {
  std::vector<std::wstring_view> words;
  SplitWords(line, 8, words);
  words.resize(9);
  if (!SetNameAndCode(wp, words[8], words[1])) return false;
  bool error = false;
  if (kind == Coordinates::kUtm) {
    const std::wstring zone(TrimBlanks(words[2]));
    const double easting = TextDouble(units, words[3], &error);
    const double northing = TextDouble(units, words[4], &error);
    if (error || zone.empty()) return false;
    UtmToLatLon(northing, easting, zone, wp.longitude, wp.latitude);
  } else {
    wp.latitude = DegreesWord(units, words[3], L'S', &error);
    wp.longitude = DegreesWord(units, words[4], L'W', &error);
  }
  bool elevationError = false;
  const double elevation = TextDouble(units, words[7], &elevationError);
  if (!elevationError && std::fabs(elevation) > 1e-8) wp.elevation = elevation;
  return !error;
}

bool IsAirportLine(const std::wstring& line) {
  std::wstring upper = line.substr(1);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper.find(L"AIRPORT") != std::wstring::npos;
}

}  // namespace

bool ReadCompeGpsLines(CTextWpReader& reader, const std::wstring& /*datumLine*/) {
  std::wstring line;
  if (!reader.NextLine(line)) return false;
  std::vector<std::wstring_view> words;
  SplitWords(line, 2, words);
  const wchar_t kindChar = words.size() > 1 ? words[1][0] : L'\0';
  if (kindChar != L'1' && kindChar != L'0') return false;
  const Coordinates kind = kindChar == L'1' ? Coordinates::kDegrees : Coordinates::kUtm;
  // The last point is held back until its "w" line has been seen; only this
  // file's own point can be marked an airport by it.
  CWpItem* last = nullptr;
  while (reader.NextLine(line)) {
    if (line.empty()) continue;
    if (line[0] == L'W') {
      if (last) reader.Append(last);
      last = nullptr;
      CWpItem* wp = CTextWpReader::NewPoint();
      if (ParseWLine(reader.Units(), line, kind, *wp) && reader.IsPlaced(*wp))
        last = wp;
      else
        CTextWpReader::Discard(wp);
    } else if (line[0] == L'w' && last && IsAirportLine(line)) {
      last->style = kStyleGrassAirfield;
    }
  }
  if (last) reader.Append(last);
  return true;
}
