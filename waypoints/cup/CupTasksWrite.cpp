// Writing routes as the related-tasks section of a CUP text.
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/objects/ItfArray.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/cup/CupFormat.h"
#include "waypoints/cup/CupTasks.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/route/RteBase.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/zone/OzTrack.h"

namespace {

constexpr uint32_t kRouteTimeout = 1000;
const wchar_t* const kLineEnd = L"\r\n";

// Writes one route after another into the caller's string. The reader gives each line to the last
// task line before it, so a route's task line comes first, then options, starts and the lines of
// its points.
class CCupTaskWriter {
 public:
  CCupTaskWriter(std::wstring& out, CWpContainerBase& waypoints, int32_t fileIndex)
      : m_out(out), m_waypoints(waypoints), m_fileIndex(fileIndex) {}

  void Route(CRteBase& route);

 private:
  void TaskLine(CRteBase& route);
  void Starts(CRteBase& route);
  void Points(CRteBase& route);
  // Whether the point's waypoint must travel in full: it is not the waypoint
  // the file's list gives for its name.
  bool NeedsPointLine(CWpItem& wp);
  void AddLine(const std::wstring& line) {
    if (!line.empty()) m_out += line + kLineEnd;
  }

  std::wstring& m_out;
  CWpContainerBase& m_waypoints;
  const int32_t m_fileIndex;
  CUnitConverter m_units;  // default state: '.' decimals, metric
};

void CCupTaskWriter::Route(CRteBase& route) {
  route.UpdateAreaFlag();
  // Also a route without points has its task line: its options and starts
  // must not fall to the route before it.
  TaskLine(route);
  if (!route.options.IsEqual(CTaskOptions())) {
    std::wstring line;
    AddLine(route.options.Format(line, nullptr, m_units, L"OPTIONS"));
  }
  if (route.starts.GetCount() > 0) Starts(route);
  Points(route);
}

void CCupTaskWriter::TaskLine(CRteBase& route) {
  const int32_t count = route.points.GetCount();
  // AddLine drops an empty line, so a route with neither name nor points gets a bare pair of
  // quotes. With points, the commas already keep the line from being empty.
  std::wstring line = route.name.empty() && count == 0 ? L"\"\"" : CupQuoted(route.name);
  for (int32_t i = 0; i < count; ++i) {
    CWpOzBase* point = route.points.GetPoint(i);
    CWpItem* wp = point ? point->GetWaypoint() : nullptr;
    std::wstring name;
    if (wp && ItfLockReferenced(ItfSafeAddRef(wp) ? wp : nullptr, ITF_LOCK_SHARED, kRouteTimeout)) {
      name = wp->GetExportName(&m_waypoints.GetNameFormat());
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
    }
    line += L',';
    line += name.empty() ? L"???" : CupQuoted(name);
    ItfSafeRelease(point);
  }
  AddLine(line);
}

// Start names are quoted only when needed; the first goes with the keyword
// into one field.
void CCupTaskWriter::Starts(CRteBase& route) {
  std::wstring line;
  const int32_t count = route.starts.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CTaskRunPoint* start = route.starts.GetStart(i, ITF_LOCK_SHARED, kRouteTimeout);
    if (!start) continue;
    line += line.empty() ? CupQuotedIfNeeded(L"STARTS=" + start->name) : L"," + CupQuotedIfNeeded(start->name);
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
  AddLine(line);
}

bool CCupTaskWriter::NeedsPointLine(CWpItem& wp) {
  CWpItem* found = m_waypoints.FindByName(wp.GetName());
  if (!found) return true;
  // Compared by identity, not by name: of two waypoints with one name, the one FindByName does not
  // return needs its line. So does a waypoint of file 3 when file 2 is written.
  const bool needs = found != &wp || !WpFileSelected(m_fileIndex, found->fileIndex);
  found->Unlock(ITF_LOCK_SHARED);
  found->Release();
  return needs;
}

void CCupTaskWriter::Points(CRteBase& route) {
  const int32_t count = route.points.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CWpOzBase* point = route.points.GetPoint(i);
    if (!point) continue;
    if (CWpItem* wp = point->GetWaypoint()) {
      std::wstring line;
      wp->AddRef();
      if (ItfLockReferenced(wp, ITF_LOCK_SHARED, kRouteTimeout)) {
        line = FormatCupLine(*wp, i, &m_waypoints.GetNameFormat());
        wp->Unlock(ITF_LOCK_SHARED);
        if (!line.empty() && NeedsPointLine(*wp)) AddLine(L"Point=" + line);
        wp->Release();
      }
    }
    // Zone numbers run one behind the point index: the zone of point 1 is written with 0, and the
    // reader adds the 1 back. Point lines use i unshifted.
    if (i > 0 && point->GetZone()) {
      AddLine(point->GetZone()->FormatCup(nullptr, i - 1, m_units, L"OBSZONE"));
    }
    point->Release();
  }
}

}  // namespace

void FormatCupTasks(std::wstring& out, CWpContainerBase& waypoints, CRteContainerBase& routes, int32_t fileIndex) {
  std::vector<CItfBase*> items;
  routes.CopyReferences(&items);
  CCupTaskWriter writer(out, waypoints, fileIndex);
  bool first = true;
  for (CItfBase* item : items) {
    auto* route = static_cast<CRteBase*>(item);
    if (route && WpFileSelected(fileIndex, route->index) && route->AddRef() &&
        ItfLockReferenced(route, ITF_LOCK_EXCLUSIVE, kRouteTimeout)) {
      // The heading waits for the first route that is both selected and locked, so without one
      // nothing is added. Upper-cased, it contains the -RELATED TASKS- that the reader looks for.
      if (first) out += L"-----Related Tasks-----\r\n";
      first = false;
      writer.Route(*route);
      route->Unlock(ITF_LOCK_EXCLUSIVE);
      route->Release();
    }
    ItfSafeRelease(item);
  }
}
