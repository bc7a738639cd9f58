// OziExplorer lines: number, name, latitude and longitude in decimal degrees,
// ..., description in field 10, elevation in feet in field 14 (-777: none).
#include <cmath>

#include "waypoints/formats/TextWpReader.h"
#include "waypoints/formats/WptFormats.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr int kHeaderLines = 3;  // after the first one
constexpr double kNoAltitude = -777.0;
constexpr double kOziFormatFoot = 0.3048;

bool ParseOziLine(CUnitConverter& units, const CStrList& fields, CWpItem& wp) {
  // Short lines count as padded with empty fields.
  auto field = [&](int i) { return i < fields.GetSize() ? std::wstring_view(fields.GetAt(i)) : std::wstring_view(); };
  if (!SetNameAndCode(wp, field(10), field(1))) return false;
  // A line without a position is no waypoint (an empty number would read as 0).
  if (TrimBlanks(field(2)).empty() || TrimBlanks(field(3)).empty()) return false;
  bool error = false;
  wp.latitude = DmsToRadians(TextDouble(units, field(2), &error), 0, 0);
  wp.longitude = DmsToRadians(TextDouble(units, field(3), &error), 0, 0);
  // An empty altitude is unknown as well, not sea level.
  if (!TrimBlanks(field(14)).empty()) {
    bool altitudeError = false;
    const double feet = TextDouble(units, field(14), &altitudeError);
    if (!altitudeError && std::fabs(feet - kNoAltitude) > 1e-8) wp.elevation = feet * kOziFormatFoot;
  }
  return !error;
}

}  // namespace

void ReadOziLines(CTextWpReader& reader) {
  std::wstring line;
  for (int i = 0; i < kHeaderLines && reader.NextLine(line); ++i) {
  }
  CStrList fields;
  while (reader.NextLine(line)) {
    if (SplitCommaFields(fields, line) == 0) continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    reader.Finish(wp, ParseOziLine(reader.Units(), fields, *wp));
  }
}
