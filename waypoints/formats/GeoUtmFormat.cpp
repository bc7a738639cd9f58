// GEO and UTM lines of ".wpt" files: a short code, the position in fixed
// columns (or, for GEO, decimal degrees in blank-separated words), the
// elevation, then the name.
#include "core/geo/Utm.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/formats/WptFormats.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr size_t kShortestLine = 39;
constexpr size_t kGeoLineWidth = 47;

// The name after the columns, else the code; false when both are empty.
bool SetNames(CWpItem& wp, std::wstring_view line, size_t nameAt) {
  const std::wstring_view code = TrimBlanks(Mid(line, 0, 9));
  std::wstring_view name = TrimBlanks(Mid(line, nameAt));
  if (name.empty()) name = code;
  if (name.empty()) return false;
  wp.SetName(name);
  wp.SetDescription(name);
  wp.SetCode(code);
  return true;
}

double GeoColumnAngle(CUnitConverter& units, std::wstring_view line, size_t at, size_t degreeDigits, size_t letterAt,
                      wchar_t negative, bool* error) {
  const double degrees = TextInt(units, Mid(line, at, degreeDigits), error);
  const double minutes = TextInt(units, Mid(line, at + degreeDigits + 1, 2), error);
  const double seconds = TextDouble(units, Mid(line, at + degreeDigits + 4, 5), error);
  const double value = DmsToRadians(degrees, minutes, seconds);
  return line[letterAt] == negative ? -value : value;
}

// Words: code, hemisphere, latitude, hemisphere, longitude, elevation, name.
// The numbers are always written with '.', whatever the locale.
bool ParseGeoDecimal(CUnitConverter& units, std::wstring_view line, CWpItem& wp) {
  std::vector<std::wstring_view> words;
  SplitWords(line, 6, words);
  if (words.size() < 7) return false;
  const std::wstring_view code = TrimBlanks(words[0]);
  std::wstring_view name = TrimBlanks(words[6]);
  if (name.empty()) name = code;
  if (name.empty()) return false;
  wp.SetName(name);
  wp.SetDescription(name);
  wp.SetCode(code);
  bool error = false;
  const double lat = TextDouble(units, words[2], &error);
  const double lon = TextDouble(units, words[4], &error);
  wp.latitude = DmsToRadians(UpperAt(words[1], 0) == L'S' && words[1].size() == 1 ? -lat : lat, 0, 0);
  wp.longitude = DmsToRadians(UpperAt(words[3], 0) == L'W' && words[3].size() == 1 ? -lon : lon, 0, 0);
  wp.elevation = TextInt(units, words[5], &error);
  return !error;
}

bool ParseGeoLine(CUnitConverter& units, std::wstring line, CWpItem& wp) {
  if (line.size() < kGeoLineWidth) line.resize(kGeoLineWidth, L' ');
  if (line[14] == L'.') return ParseGeoDecimal(units, line, wp);
  if (!SetNames(wp, line, kGeoLineWidth)) return false;
  bool error = false;
  wp.latitude = GeoColumnAngle(units, line, 12, 2, 10, L'S', &error);
  wp.longitude = GeoColumnAngle(units, line, 29, 3, 27, L'W', &error);
  wp.elevation = TextInt(units, Mid(line, 41, 6), &error);
  return !error;
}

bool ParseUtmLine(CUnitConverter& units, std::wstring_view line, CWpItem& wp) {
  if (!SetNames(wp, line, kShortestLine)) return false;
  bool error = false;
  const std::wstring zone(TrimBlanks(Mid(line, 9, 3)));
  const double easting = TextDouble(units, Mid(line, 12, 10), &error);
  const double northing = TextDouble(units, Mid(line, 22, 10), &error);
  if (error || zone.empty()) return false;
  UtmToLatLon(northing, easting, zone, wp.longitude, wp.latitude);
  wp.elevation = TextInt(units, Mid(line, 32, 7), &error);
  return !error;
}

template <class Parse>
void ReadFixedLines(CTextWpReader& reader, Parse parse) {
  std::wstring line;
  while (reader.NextLine(line)) {
    if (line.size() < kShortestLine) continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    reader.Finish(wp, parse(reader.Units(), line, *wp));
  }
}

}  // namespace

void ReadGeoLines(CTextWpReader& reader) { ReadFixedLines(reader, ParseGeoLine); }

void ReadUtmLines(CTextWpReader& reader) { ReadFixedLines(reader, ParseUtmLine); }
