// Comma-separated point file: number, latitude, longitude (degrees[:minutes
// [:seconds]] and a hemisphere letter), elevation, attribute letters, name and
// description.
#include "waypoints/formats/CommaDatFormat.h"

#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

// False when a coordinate or the elevation does not parse, or the position is missing.
bool ParseDatLine(CUnitConverter& units, const CStrList& fields, int count, CWpItem& wp) {
  // The have flags record only that a field held text; whether it parsed is left to the error
  // flag.
  bool error = false, haveLat = false, haveLon = false;
  for (int i = 0; i < count && i < 7; ++i) {
    const std::wstring& f = fields.GetAt(i);
    // An empty field keeps what the new point already had, so a line without elevation, attributes
    // or name can still be accepted.
    if (f.empty()) continue;
    switch (i) {
      case 0: wp.SetUserData(f); break;
      case 1:
        haveLat = true;
        wp.latitude = ParseDmsCoordinate(units, f, &error);
        break;
      case 2:
        haveLon = true;
        wp.longitude = ParseDmsCoordinate(units, f, &error);
        break;
      case 3: wp.elevation = units.ParseDistance(f, 1.0, &error); break;
      case 4: wp.style = StyleFromAttributeLetters(f); break;
      case 5: wp.SetName(TrimBlanks(f)); break;
      case 6:
        wp.SetDescription(f);
        // This relies on fields being taken in order: the style was set by field 4 in an earlier
        // pass. Only a grass airfield's description doubles as its frequency.
        if (wp.style == kStyleGrassAirfield) wp.SetFrequency(TrimBlanks(f));
        break;
    }
  }
  // A line of two fields never reaches the longitude, so haveLon stays false and the point is
  // refused.
  return !error && haveLat && haveLon;
}

}  // namespace

// 'A' is looked for first, so "LA" gives a grass airfield although it also holds 'L'.
int32_t StyleFromAttributeLetters(std::wstring_view letters) {
  if (letters.find(L'A') != std::wstring_view::npos) return kStyleGrassAirfield;
  if (letters.find(L'L') != std::wstring_view::npos) return kStyleOutlanding;
  return kStyleWaypoint;
}

bool ReadCommaDat(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring line;
  CStrList fields;
  while (reader.NextLine(line)) {
    const int count = SplitCommaFields(fields, line);
    if (count == 0) continue;
    CWpItem* wp = CTextWpReader::NewPoint();
    // Finish takes the point over whether it is kept or refused, so wp must not be used
    // afterwards.
    reader.Finish(wp, ParseDatLine(reader.Units(), fields, count, *wp));
  }
  return true;
}
