/*
 * Translates between CPointTextFields and two texts: the fixed-column IGC record and the
 * comma-separated point text. The record is read by column position, so writer and reader depend
 * on the same widths: latitude from column 1, longitude from 9, name from 18. The point text is
 * read item by item through ForEachTextItem and may hold its items in any order. Neither direction
 * touches a task point; the caller copies the fields.
 */
#include "waypoints/taskpoint/PointText.h"

#include <cmath>
#include <cwctype>
#include <string_view>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/text/NumberText.h"
#include "waypoints/task/TextItems.h"

namespace {

// Degrees, whole minutes and thousandths at fixed columns, as radians.
double IgcCoordinate(const std::wstring& text, int first, int degreeDigits) {
  auto field = [&](int at, int count) { return ParseIntRange(text, at, count, nullptr, 0); };
  // For "C4730500N" with first 1 and two degree digits this is 47 * 60000 + 30 * 1000 + 500 =
  // 2850500 thousandths of a minute, or about 47.5083 degrees.
  const double thousandths = field(first, degreeDigits) * 60000.0 + field(first + degreeDigits, 2) * 1000.0 +
                             field(first + degreeDigits + 2, 3);
  return thousandths / 60000.0 * geo::kDegToRad;
}

bool IsLetter(wchar_t c, wchar_t letter) { return std::towupper(static_cast<wint_t>(c)) == letter; }

std::wstring IgcCoordinateText(double radians, bool latitude) {
  std::wstring out;
  // The zeros keep the full width of 8 and 9 characters, so the name still begins at column 18.
  if (radians == CPointTextFields::kUnset) return latitude ? L"0000000N" : L"00000000E";
  return latitude ? FormatLatitudeDdmm(out, radians, false, false, L'N')
                  : FormatLongitudeDdmm(out, radians, false, false, L'E');
}

// key=value as one item of a comma-separated text.
std::wstring Item(const wchar_t* key, const std::wstring& value) {
  // The quotes go round the whole item, key included, because the reader splits the text into
  // items before it looks for '='.
  std::wstring item = std::wstring(key) + L'=' + value;
  if (item.find_first_of(L",\"") == std::wstring::npos) return item;
  return QuoteText(item, L'"');
}

}  // namespace

void ParseIgcCRecord(const std::wstring& text, CPointTextFields& point) {
  const int length = static_cast<int>(text.size());
  // The latitude digits end at column 7 and its hemisphere letter is column 8, so a text of
  // exactly 8 characters still gives a latitude, counted as north.
  point.latitude = length < 8 ? 0.0 : IgcCoordinate(text, 1, 2);
  if (length > 8 && IsLetter(text[8], L'S')) point.latitude = -point.latitude;
  point.longitude = length < 17 ? 0.0 : IgcCoordinate(text, 9, 3);
  point.name.clear();
  // Without column 17 there is no hemisphere letter and no name: the longitude stays east and the
  // elevation keeps the caller's value.
  if (length < 18) return;
  if (IsLetter(text[17], L'W')) point.longitude = -point.longitude;
  point.name = text.substr(18);
  const size_t mark = point.name.find(L"::");
  if (mark == std::wstring::npos) return;
  // Must come before the resize, which cuts off the text being read: "Home::450" gives the
  // elevation 450 and then the name "Home".
  point.elevation = ParseDoublePlain(TrimWhite(std::wstring_view(point.name).substr(mark + 2)), 0.0);
  point.name.resize(mark);
}

std::wstring FormatIgcCRecord(const CPointTextFields& point, bool withElevation) {
  std::wstring out = L"C" + IgcCoordinateText(point.latitude, true) + IgcCoordinateText(point.longitude, false) +
                     point.name;
  if (withElevation && point.elevation != CPointTextFields::kUnset)
    out += L"::" + std::to_wstring(static_cast<long long>(RoundHalfAway(point.elevation)));
  return out;
}

bool ParsePointText(const std::wstring& text, CPointTextFields& point, CUnitConverter& units) {
  point = CPointTextFields();
  bool error = false;
  ForEachTextItem(text, 0, [&](const std::wstring& key, std::wstring_view value) {
    // Keys match by containing the word, and the first test that fits wins, so "LATITUDE" is read
    // as a latitude too.
    if (key.find(L"LAT") != std::wstring::npos) {
      point.latitude = units.ParseLatitudeDdmm(value, &error, true);
    } else if (key.find(L"LON") != std::wstring::npos) {
      point.longitude = units.ParseLongitudeDdmm(value, &error, true);
    } else if (key.find(L"NAME") != std::wstring::npos) {
      point.name = value;
    } else if (key.find(L"CODE") != std::wstring::npos) {
      point.code = value;
    } else if (key.find(L"ELEV") != std::wstring::npos) {
      // The error flag is passed only for the coordinates; an elevation or speed style cannot make
      // the whole text fail.
      point.elevation = units.ParseDistanceOr(value, point.elevation, 1.0);
    } else if (key.find(L"SPEEDSTYLE") != std::wstring::npos) {
      point.speedStyle = units.ParseInt(value, point.speedStyle);
    }
  });
  // The test is exact and drops the name and code as well. The result still follows the error flag
  // alone, so a cleared point can come with true.
  if (point.latitude == 0.0 && point.longitude == 0.0) point = CPointTextFields();
  return !error;
}

std::wstring FormatPointText(const CPointTextFields& point, CUnitConverter& units) {
  std::wstring lat, lon, elev;
  FormatLatitudeDdmm(lat, point.latitude, true, false, L'N');
  FormatLongitudeDdmm(lon, point.longitude, true, false, L'E');
  units.FormatAltitude(elev, L"%.0f", point.elevation, true);
  // Coordinates and elevation are joined without Item, so their formatted texts must not contain a
  // comma.
  return Item(L"Name", point.name) + L',' + Item(L"Code", point.code) + L",Lat=" + lat + L",Lon=" + lon +
         L",Elev=" + elev;
}
