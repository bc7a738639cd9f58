// Comma file with ';' comments: name, description, type letter, latitude and
// its hemisphere, longitude and its hemisphere, elevation, frequency, code,
// runway direction and length.
#include "core/geo/Geodesy.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

// Seven fields reach index 6, the longitude's hemisphere letter, so a line with a full position
// passes and whatever comes after it may be missing.
constexpr int kFewestFields = 7;

int32_t StyleFromTypeLetter(std::wstring_view text) {
  switch (UpperAt(text, 0)) {
    case L'A': return kStyleSolidAirfield;
    case L'F': return kStyleGrassAirfield;
    case L'L': return kStyleOutlanding;
    case L'S': return kStyleGliderSite;
    default: return kStyleWaypoint;
  }
}

// "DDMMSS" with whole numbers, or "DD" and decimal minutes when there is a point.
double WhtAngle(CUnitConverter& units, std::wstring_view text, size_t degreeDigits, bool* error) {
  // With two degree digits "481530" splits into 48, 15 and 30, and "4815.5" into 48 and 15.5. The
  // degree width is fixed, so a longitude needs its leading zeros: "0113000" is 11 degrees 30
  // minutes.
  const double degrees = TextInt(units, Mid(text, 0, degreeDigits), error);
  if (text.find(L'.') != std::wstring_view::npos)
    return DmsToRadians(degrees, TextDouble(units, Mid(text, degreeDigits), error), 0.0);
  return DmsToRadians(degrees, TextInt(units, Mid(text, degreeDigits, 2), error),
                      TextInt(units, Mid(text, degreeDigits + 2), error));
}

// False when a coordinate does not parse or the position is missing.
bool ParseWhtLine(CUnitConverter& units, const CStrList& fields, int count, CWpItem& wp) {
  bool error = false, haveLat = false, haveLon = false;
  double latSign = 1.0, lonSign = 1.0;
  for (int i = 0; i < count && i < 12; ++i) {
    const std::wstring& f = fields.GetAt(i);
    // An empty field leaves the new point's value as it was; for a coordinate it also leaves
    // haveLat or haveLon false, which rejects the line.
    if (f.empty()) continue;
    switch (i) {
      case 0: wp.SetName(f); break;
      case 1: wp.SetDescription(f); break;
      case 2: wp.style = StyleFromTypeLetter(f); break;
      case 3:
        haveLat = true;
        wp.latitude = WhtAngle(units, f, 2, &error);
        break;
      case 4: latSign = UpperAt(f, 0) == L'S' ? -1.0 : 1.0; break;
      case 5:
        haveLon = true;
        wp.longitude = WhtAngle(units, f, 3, &error);
        break;
      case 6: lonSign = UpperAt(f, 0) == L'W' ? -1.0 : 1.0; break;
      case 7: wp.elevation = units.ParseDistanceOr(f, 0.0, 1.0); break;
      case 8: wp.SetFrequency(f); break;
      case 9: wp.SetCode(f); break;
      // No error flag is passed, so an unreadable runway direction does not cost the point its
      // place; only the two coordinates can do that.
      case 10: wp.SetRunwayDirection(TextInt(units, f, nullptr) * geo::kDegToRad); break;
      case 11: wp.SetRunwayLength(units.ParseDistanceOr(f, 0.0, 1.0)); break;
    }
  }
  // The hemisphere letters come in later fields than their numbers, so the signs are applied once
  // the loop has seen both. An empty letter field counts as north or east.
  wp.latitude *= latSign;
  wp.longitude *= lonSign;
  return !error && haveLat && haveLon;
}

}  // namespace

// Fails only when the stream cannot be read. Short or unreadable lines are passed over one by one,
// so a file that yields no point still returns true.
bool ReadWht(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring line;
  CStrList fields;
  while (reader.NextLine(line)) {
    const size_t comment = line.find(L';');
    // Cut before splitting, so commas in the comment add no fields; a line that is all comment
    // becomes empty and falls short of the minimum.
    if (comment != std::wstring::npos) line.resize(comment);
    const int count = SplitCommaFields(fields, line);
    if (count < kFewestFields) continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    // The line is parsed into the point before Finish runs, and Finish then appends or drops it;
    // wp must not be used afterwards.
    reader.Finish(wp, ParseWhtLine(reader.Units(), fields, count, *wp));
  }
  return true;
}
