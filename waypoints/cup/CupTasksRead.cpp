// Reading the related-tasks section of a CUP text into routes.
#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/geo/UnitNames.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/cup/CupTasks.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/zone/OzTrack.h"

namespace {

// What the writer puts for a point without a waypoint.
const wchar_t* const kNoWaypoint = L"???";

// The number after the first '=' of a field; def when there is none. Kept
// within +-1e9, so that the zone line's index + 1 cannot overflow; no route
// has that many points.
int32_t IndexAfterEquals(const std::wstring& field, int32_t def) {
  const size_t eq = field.find(L'=');
  std::wstring_view rest = std::wstring_view(field).substr(eq + 1);
  while (!rest.empty() && std::iswspace(static_cast<wint_t>(rest.front()))) rest.remove_prefix(1);
  if (rest.empty()) return def;
  const long value = std::wcstol(std::wstring(rest).c_str(), nullptr, 10);
  return static_cast<int32_t>(std::clamp(value, -1000000000L, 1000000000L));
}

class CCupTaskReader {
 public:
  CCupTaskReader(CWpContainerBase& waypoints, CRteContainerBase& routes, const std::vector<int32_t>& columns,
                 int32_t fileIndex)
      : m_waypoints(waypoints), m_routes(routes), m_columns(columns), m_fileIndex(fileIndex) {}
  ~CCupTaskReader() { EndRoute(); }

  void Line(const std::wstring& text);

 private:
  void EndRoute();
  void TaskLine();
  void Starts();
  void Zone(const std::wstring& text);
  void Point();
  // The route's point at the index, referenced, or null.
  CWpOzBase* RoutePoint(int32_t index);

  CWpContainerBase& m_waypoints;
  CRteContainerBase& m_routes;
  const std::vector<int32_t>& m_columns;
  const int32_t m_fileIndex;
  CUnitConverter m_units;  // default state: '.' decimals, metric
  std::vector<std::wstring> m_fields;
  CRteBase* m_route = nullptr;
};

void CCupTaskReader::EndRoute() {
  if (!m_route) return;
  m_route->ApplyAreaFlag();
  m_route->Release();
  m_route = nullptr;
}

// Keywords are tested on the upper-cased first field, in this order. A first
// field in quotes is no "Options" line: the writer quotes every route name,
// so a task called "Options 2" stays a task.
void CCupTaskReader::Line(const std::wstring& text) {
  SplitCupFields(text, m_fields, std::max(kCupMaxTaskFields, 1 + m_columns.size()));
  if (m_fields.empty()) return;
  const size_t start = text.find_first_not_of(L" \t");
  const bool quoted = start != std::wstring::npos && text[start] == L'"';
  const std::wstring first = ToUpperText(m_fields[0]);
  if (first.find(L"STARTS=") != std::wstring::npos) {
    if (m_route) Starts();
  } else if (first.find(L"OBSZONE=") != std::wstring::npos) {
    if (m_route) Zone(text);
  } else if (first.find(L"POINT=") != std::wstring::npos) {
    if (m_route) Point();
  } else if (!quoted && first.find(L"OPTIONS") != std::wstring::npos) {
    if (m_route) m_route->options.Parse(true, text, m_units);
  } else {
    TaskLine();
  }
}

void CCupTaskReader::TaskLine() {
  EndRoute();
  m_route = CRteBase::Alloc();
  m_route->name = m_fields[0];
  m_route->index = m_fileIndex;
  for (size_t i = 1; i < m_fields.size(); ++i) {
    const std::wstring& name = m_fields[i];
    CWpOzBase* point = CWpOzBase::Alloc();
    CWpItem* wp = name.empty() ? nullptr : m_waypoints.FindByName(name);
    if (wp) {
      wp->Unlock(ITF_LOCK_SHARED);
    } else if (!name.empty() && name != kNoWaypoint) {
      // Not in the file: a point that carries only its name.
      wp = new CWpItem();
      wp->SetName(name);
      wp->fileIndex = m_fileIndex;
      wp->Unlock(ITF_LOCK_EXCLUSIVE);
    }
    point->SetWaypoint(wp);
    ItfSafeRelease(wp);
    m_route->points.Add(point);
    point->Release();
  }
  m_routes.Add(m_route);
}

void CCupTaskReader::Starts() {
  std::vector<std::wstring> names(m_fields);
  names[0] = names[0].substr(names[0].find(L'=') + 1);
  for (const std::wstring& name : names) {
    CWpItem* wp = name.empty() ? nullptr : m_waypoints.FindByName(name);
    if (!wp) continue;
    CTaskRunPoint* start = CTaskRunPoint::Alloc();
    start->SetWaypoint(wp, true);
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
    m_route->starts.Add(start);
    start->Release();
  }
}

CWpOzBase* CCupTaskReader::RoutePoint(int32_t index) {
  if (index < 0 || index >= m_route->points.GetCount()) return nullptr;
  return m_route->points.GetPoint(index);
}

void CCupTaskReader::Zone(const std::wstring& text) {
  CWpOzBase* point = RoutePoint(IndexAfterEquals(m_fields[0], -2) + 1);
  if (!point) return;
  COzTrack* zone = COzTrack::Alloc();
  zone->ParseCup(true, text, m_units);
  point->SetZone(zone);
  zone->Release();
  point->Release();
}

// The point's waypoint as the line gives it. It gets a record of its own: the
// waypoint of the same name in the list (perhaps of another file) is left as
// it is.
void CCupTaskReader::Point() {
  CWpOzBase* point = RoutePoint(IndexAfterEquals(m_fields[0], -1));
  if (!point) return;
  auto* wp = new CWpItem();
  if (ParseCupFields(*wp, m_fields, 1, m_columns, m_units)) {
    wp->fileIndex = m_fileIndex;
    wp->Unlock(ITF_LOCK_EXCLUSIVE);
    point->SetWaypoint(wp);
  } else {
    wp->Unlock(ITF_LOCK_EXCLUSIVE);
  }
  wp->Release();
  point->Release();
}

}  // namespace

void ReadCupTasks(CWpContainerBase& waypoints, CRteContainerBase& routes, const std::vector<std::wstring>& lines,
                  const std::vector<int32_t>& columns, int32_t fileIndex) {
  CCupTaskReader reader(waypoints, routes, columns, fileIndex);
  for (const std::wstring& line : lines) reader.Line(line);
}
