// Cenfis database text: records start with a two-digit type (11 waypoint,
// 14 route, others ended), continuation lines start with two blanks; each
// line from column 3 is a sub-record whose first letter says what it holds.
// Routes refer to the waypoints by their number in the file.
#include <memory>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/objects/ItfBase.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/formats/TextFormats.h"
#include "waypoints/formats/TextRoute.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/formats/TextWpReader.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr int32_t kWaypointRecord = 11;
constexpr int32_t kRouteRecord = 14;
constexpr double kFoot = 0.3048;

// The waypoint being read and whether all its numbers were good.
struct CPending {
  CWpItem* wp = nullptr;
  bool error = false;
};

// 'C' positions with seconds, 'K' with thousandths of a minute.
void ParsePosition(CUnitConverter& units, const CStrList& f, int count, double lastDivisor, CPending& p) {
  // Reads four fields beginning at the hemisphere letter: letter, degrees, minutes, last part. 47,
  // 30, 36 with divisor 3600 and 47, 30, 600 with divisor 60000 both give 47.51 degrees, kept in
  // radians. The sign is put on the whole sum.
  auto angle = [&](int at, const wchar_t* negative) {
    const double value = (TextDouble(units, f.GetAt(at + 1), &p.error) +
                          TextDouble(units, f.GetAt(at + 2), &p.error) / 60.0 +
                          TextDouble(units, f.GetAt(at + 3), &p.error) / lastDivisor) *
                         geo::kDegToRad;
    return WpTextEqualNoCase(f.GetAt(at), negative) ? -value : value;
  };
  // Each value is read only when its last field is there: 4 for latitude, 8 for longitude, 10 for
  // elevation. A shorter line leaves the remaining values as they were and is no error.
  if (count > 4) p.wp->latitude = angle(1, L"S");
  if (count > 8) p.wp->longitude = angle(5, L"W");
  if (count > 10) {
    const double elevation = TextInt(units, f.GetAt(10), &p.error);
    p.wp->elevation = WpTextEqualNoCase(f.GetAt(9), L"F") ? elevation * kFoot : elevation;
  }
}

int32_t StyleFromTypeText(const CStrList& f, int count) {
  if (count < 2) return kStyleWaypoint;
  const std::wstring& t = f.GetAt(1);
  if (t == L"#" || t == L"#M") return kStyleSolidAirfield;
  if (t == L"#S") return kStyleGliderSite;
  if (t == L"LW") return kStyleOutlanding;
  return kStyleWaypoint;
}

void ParseWaypointSubRecord(CUnitConverter& units, const std::wstring& line, CPending& p) {
  CStrList f;
  const int count = f.SetDelimitedText(std::wstring(Mid(line, 3)), false);
  if (count < 1 || f.GetAt(0).empty()) return;
  switch (f.GetAt(0)[0]) {
    case L'C': ParsePosition(units, f, count, 3600.0, p); break;
    case L'K': ParsePosition(units, f, count, 60000.0, p); break;
    // Frequency and name are cut from the line itself, not from the split fields, so a delimiter
    // inside them is kept.
    case L'F': p.wp->SetFrequency(TrimBlanks(Mid(line, 5))); break;
    case L'N': p.wp->SetName(TrimBlanks(Mid(line, 5, 16))); break;
    case L'R':
      // The file gives the runway in tens of degrees: 27 becomes 270 degrees, then radians.
      if (count >= 2) p.wp->SetRunwayDirection(TextInt(units, f.GetAt(1), &p.error) * 10 * geo::kDegToRad);
      if (count >= 4 && WpTextEqualNoCase(f.GetAt(3), L"Gras")) p.wp->style = kStyleGrassAirfield;
      break;
    case L'T': p.wp->style = StyleFromTypeText(f, count); break;
  }
}

// Holds at most one open record, a waypoint or a route. A line with a type closes it and may open
// the next; continuation lines add to it. Closed waypoints go into m_table, where later routes
// look them up, and each entry there holds a reference until the destructor.
class CCenfisReader {
 public:
  explicit CCenfisReader(CTextWpReader& reader) : m_reader(reader) {}
  ~CCenfisReader() {
    EndRecords();
    for (CWpItem* wp : m_table) ItfSafeRelease(wp);
  }

  void Line(const std::wstring& line) {
    // Without a positive number the line is a continuation only if it starts with two blanks;
    // otherwise it is skipped and the open record stays open. A line with a type goes on to the
    // sub-record parsing below, as it carries a sub-record too.
    const int32_t type = TextInt(m_reader.Units(), Mid(line, 0, 2), nullptr);
    if (type > 0) {
      EndRecords();
      if (type == kWaypointRecord) m_pending.wp = CTextWpReader::NewPoint();
      if (type == kRouteRecord) m_route = std::make_unique<CTextRoute>(m_reader.Container(), m_reader.FileIndex());
    } else if (line.compare(0, 2, L"  ") != 0) {
      return;
    }
    if (m_pending.wp) ParseWaypointSubRecord(m_reader.Units(), line, m_pending);
    if (m_route) RouteSubRecord(line);
  }

  // Can be called again without harm: the pending waypoint and the route are cleared, so a second
  // call finds nothing to close.
  void EndRecords() {
    if (m_pending.wp) {
      CWpItem* wp = m_pending.wp;
      wp->AddRef();  // the point table keeps it for the routes
      if (!m_reader.Finish(wp, !m_pending.error)) {
        wp->Release();
        wp = nullptr;
      }
      // A refused waypoint still takes its place as null. If the second of three is refused,
      // number 3 still finds the third.
      m_table.push_back(wp);
    }
    m_pending = CPending();
    if (m_route) ItfSafeRelease(m_route->Finish());
    m_route.reset();
  }

 private:
  // The waypoint numbered by field 1 (from 1, in file order), or none.
  CWpItem* Referenced(const CStrList& f, int count) {
    if (count < 2) return nullptr;
    bool error = false;
    const int32_t n = TextInt(m_reader.Units(), f.GetAt(1), &error);
    // Numbers start at 1, so 1 is m_table[0]. The table grows as records close, so a route finds
    // just the waypoints that stand before it in the file.
    return !error && n >= 1 && size_t(n) <= m_table.size() ? m_table[size_t(n) - 1] : nullptr;
  }

  void RouteSubRecord(const std::wstring& line) {
    CStrList f;
    const int count = f.SetDelimitedText(std::wstring(Mid(line, 3)), false);
    if (count < 1 || f.GetAt(0).empty()) return;
    switch (f.GetAt(0)[0]) {
      case L'N': m_route->SetName(TrimBlanks(Mid(line, 5))); break;
      // Start and end each put their waypoint in twice, so the lines S, T, T, E give 2 + 1 + 1 + 2
      // = 6 points.
      case L'S':
      case L'E':
        m_route->AddPoint(Referenced(f, count));
        m_route->AddPoint(Referenced(f, count));
        break;
      // The first two places belong to the S line. When it is absent they are filled with empty
      // points, so the first turn point still lands at index 2.
      case L'T':
        while (m_route->GetPointCount() < 2) m_route->AddPoint(nullptr);
        m_route->AddPoint(Referenced(f, count));
        break;
    }
  }

  CTextWpReader& m_reader;
  CPending m_pending;
  std::unique_ptr<CTextRoute> m_route;
  std::vector<CWpItem*> m_table;  // the file's waypoints by number; null for refused ones
};

}  // namespace

bool ReadCenfisCdb(CWpContainerBase& container, CStrm* stream, int32_t& /*count*/, int32_t fileIndex) {
  CTextWpReader reader(container, fileIndex);
  if (!reader.Open(stream)) return false;
  // Declared after reader so that it is destroyed first: its destructor may still close a record
  // through reader.
  CCenfisReader cenfis(reader);
  std::wstring line;
  while (reader.NextLine(line))
    if (!line.empty()) cenfis.Line(line);
  cenfis.EndRecords();
  // Refused waypoints do not make the read fail; only a stream that cannot be opened does.
  return true;
}
