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
  return SetNameAndCode(wp, Mid(line, nameAt), Mid(line, 0, 9));
}

// Words: code, hemisphere, latitude, hemisphere, longitude, elevation, name.
// The numbers are always written with '.', whatever the locale.
bool ParseGeoDecimal(CUnitConverter& units, std::wstring_view line, CWpItem& wp) {
  std::vector<std::wstring_view> words;
  SplitWords(line, 6, words);
  if (words.size() < 7) return false;
  if (!SetNameAndCode(wp, words[6], words[0])) return false;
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
  wp.latitude = SpacedDmsColumns(units, line, 12, 2, 5, 10, L'S', &error);
  wp.longitude = SpacedDmsColumns(units, line, 29, 3, 5, 27, L'W', &error);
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
