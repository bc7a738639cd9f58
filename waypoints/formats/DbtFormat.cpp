// Numbered-record database text: record 1 is a waypoint (name, DDMMmmm
// latitude and longitude, type); record 4 is a route whose points name
// waypoints (its points wait for the route records).
#include "core/geo/Geodesy.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr int kWaypointRecord = 1;

// DDMMmmm: degrees and thousandths of minutes.
double DdmmmmmToRadians(int32_t value) {
  return (double(value / 100000) + double(value % 100000) / 60000.0) * geo::kDegToRad;
}

int32_t StyleFromType(CUnitConverter& units, std::wstring_view type) {
  static const int32_t kByNumber[8] = {kStyleWaypoint,      kStyleOutlanding,    kStyleWaypoint,
                                       kStyleOutlanding,    kStyleGrassAirfield, kStyleGrassAirfield,
                                       kStyleSolidAirfield, kStyleSolidAirfield};
  switch (UpperAt(type, 0)) {
    case L'A': return kStyleSolidAirfield;
    case L'G': return kStyleGrassAirfield;
    case L'X': return kByNumber[TextInt(units, Mid(type, 2), nullptr) & 7];
    default: return kStyleWaypoint;
  }
}

// The waypoint of fields b to b + 3, or null when they are missing or the
// position is not a number.
CWpItem* MakeDbtWaypoint(CUnitConverter& units, const CStrList& fields, int count, int b) {
  if (b + 3 >= count) return nullptr;
  bool error = false;
  const int32_t lat = TextInt(units, fields.GetAt(b + 1), &error);
  const int32_t lon = TextInt(units, fields.GetAt(b + 2), &error);
  if (error) return nullptr;
  CWpItem* wp = CTextWpReader::NewPoint();
  wp->SetName(fields.GetAt(b));
  wp->latitude = DdmmmmmToRadians(lat);
  wp->longitude = DdmmmmmToRadians(lon);
  wp->style = StyleFromType(units, fields.GetAt(b + 3));
  return wp;
}

}  // namespace

bool ReadDbt(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  std::wstring line;
  CStrList fields;
  while (reader.NextLine(line)) {
    if (line.empty() || line[0] == L'*') continue;
    const int count = SplitCommaFields(fields, line);
    if (count == 0 || TextInt(reader.Units(), fields.GetAt(0), nullptr) != kWaypointRecord) continue;
    if (CWpItem* wp = MakeDbtWaypoint(reader.Units(), fields, count, 1)) reader.Finish(wp, true);
  }
  return true;
}
