// Numbered-record database text: record 1 is a waypoint (name, DDMMmmm
// latitude and longitude, type); record 4 is a route whose points name
// waypoints, each given in full in case the file has no record 1 of it.
#include "core/geo/Geodesy.h"
#include "core/objects/ItfBase.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextRoute.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr int kDbtFormatWaypointRecord = 1;
constexpr int kDbtFormatRouteRecord = 4;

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

// The route's points between two points without waypoint: the waypoint of
// that name, else the one the record gives (added to the file's points).
void ReadRoute(CTextWpReader& reader, const CStrList& fields, int count) {
  CTextRoute route(reader.Container(), reader.FileIndex());
  if (!route.IsOpen()) return;
  route.AddPoint(nullptr);
  for (int i = 1; i <= (count - 2) / 4; ++i) {
    const int b = 4 * i - 2;
    CWpItem* wp = fields.GetAt(b).empty() ? nullptr : reader.Container().FindByName(fields.GetAt(b));
    if (wp) {
      wp->Unlock(ITF_LOCK_SHARED);
    } else if ((wp = MakeDbtWaypoint(reader.Units(), fields, count, b)) != nullptr) {
      wp->AddRef();  // the route keeps it too
      if (!reader.Finish(wp, true)) {  // refused: the route point has none
        wp->Release();
        wp = nullptr;
      }
    }
    route.AddPoint(wp);
    ItfSafeRelease(wp);
  }
  route.AddPoint(nullptr);
  ItfSafeRelease(route.Finish());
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
    const int32_t record = count == 0 ? 0 : TextInt(reader.Units(), fields.GetAt(0), nullptr);
    if (record == kDbtFormatWaypointRecord) {
      if (CWpItem* wp = MakeDbtWaypoint(reader.Units(), fields, count, 1)) reader.Finish(wp, true);
    } else if (record == kDbtFormatRouteRecord && count > 6) {
      ReadRoute(reader, fields, count);
    }
  }
  return true;
}
