// WinPilot: the ".dat" points, then the routes of "winpilot.tsk": a line
// whose first field is one letter is a route through the points named by
// their numbers; a line starting with '@' gives one point of the last route
// its sector (radii, then the bearings that bound it).

#include "core/geo/Geodesy.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextRoute.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/zone/OzTrack.h"

namespace {

bool IsRouteLetter(const std::wstring& field) {
  const wchar_t c = UpperAt(field, 0);
  return field.size() == 1 && c >= L'A' && c <= L'Z';
}

CRteBase* ReadRouteLine(CTextWpReader& reader, const CStrList& fields, int count) {
  CTextRoute route(reader.Container(), reader.FileIndex());
  route.AddPoint(nullptr);
  for (int i = 1; i < count; ++i) {
    CWpItem* wp = fields.GetAt(i).empty() ? nullptr : reader.Container().FindByUserData(fields.GetAt(i));
    if (wp) wp->Unlock(ITF_LOCK_SHARED);
    route.AddPoint(wp);
    ItfSafeRelease(wp);
  }
  route.AddPoint(nullptr);
  return route.Finish();
}

// The sector between bearings e and f (degrees, clockwise), as a fixed zone.
COzTrack* MakeSector(CUnitConverter& units, const CStrList& fields) {
  COzTrack* zone = COzTrack::Alloc();
  zone->style = kOzFixed;
  zone->r2 = TextInt(units, fields.GetAt(2), nullptr);
  zone->r1 = TextInt(units, fields.GetAt(3), nullptr);
  const double e = TextInt(units, fields.GetAt(4), nullptr);
  double f = TextInt(units, fields.GetAt(5), nullptr);
  if (f <= e) f += 360.0;
  zone->a1 = (f - e) / 2.0 * geo::kDegToRad;
  if (zone->a1 > geo::kPi) zone->a1 -= geo::kPi;
  zone->a12 = (f + e) / 2.0 * geo::kDegToRad + geo::kPi;
  if (zone->a12 > 2.0 * geo::kPi) zone->a12 -= 2.0 * geo::kPi;
  return zone;
}

// The zone goes to the first inner point of that waypoint without a zone.
void ReadZoneLine(CTextWpReader& reader, const CStrList& fields, int count, CRteBase& route) {
  if (count < 6) return;
  const std::wstring& name = fields.GetAt(1);
  const int32_t points = route.points.GetCount();
  for (int32_t i = 1; i + 1 < points; ++i) {
    CWpOzBase* point = route.GetPoint(i);
    if (!point) continue;
    CWpItem* wp = point->GetWaypoint();
    const bool match = !point->GetZone() && wp && WpTextEqualNoCase(wp->GetUserData(), name);
    if (match) {
      COzTrack* zone = MakeSector(reader.Units(), fields);
      point->SetZone(zone);
      zone->Release();
    }
    point->Release();
    if (match) return;
  }
}

}  // namespace

bool ReadWinPilot(CWpContainerBase& container, CStrm* stream, int32_t& count, int32_t fileIndex, CStrm* taskStream) {
  if (!ReadCommaDat(container, stream, count, fileIndex)) return false;
  if (!taskStream || !container.GetRteContainer()) return true;
  CTextWpReader tasks(container, fileIndex);
  if (!tasks.Open(taskStream)) return false;
  // Zone lines belong to this file's last route, never to another file's.
  CRteBase* last = nullptr;
  std::wstring line;
  CStrList fields;
  while (tasks.NextLine(line)) {
    const int n = SplitCommaFields(fields, line);
    if (n == 0 || fields.GetAt(0).empty()) continue;
    if (IsRouteLetter(fields.GetAt(0))) {
      ItfSafeRelease(last);
      last = ReadRouteLine(tasks, fields, n);
    } else if (fields.GetAt(0)[0] == L'@' && last) {
      ReadZoneLine(tasks, fields, n, *last);
    }
  }
  ItfSafeRelease(last);
  return true;
}
