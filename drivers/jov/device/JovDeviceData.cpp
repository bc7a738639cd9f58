// Waypoints, tasks and the declaration between the host's sets and the
// recorder's tables.
#include <cmath>
#include <numbers>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/jov/device/JovDevice.h"
#include "drivers/jov/link/JovLink.h"

using namespace jov;

namespace {

// The host's coordinates are in radians, the tables' in degrees: divide by this on the way in,
// multiply on the way out.
constexpr double kDegree = std::numbers::pi / 180;

std::wstring Wide(const std::string& text) { return Cp1252ToWide(Trimmed(text)); }
// The low byte of each character.
std::string Narrow(const std::wstring& text) { return WideToCp1252(text); }

// The number is a bit set: FlagLetters in JovImage.cpp spells 11 as T, A and L, 9 as T and L, and
// 1 as T. ReadWaypoints does not turn flags back into a style; it reports 1.
int FlagsOfStyle(int style) {
  if (style == 3 || style == 5 || style == 6) return 11;
  return style == 4 ? 9 : 1;
}

SJovWaypoint Entry(const std::wstring& name, const std::wstring& description, double latitude, double longitude,
                   double elevation, int style, int number) {
  SJovWaypoint w;
  w.number = number;
  // Narrowed before padding, so that the 12 counts stored bytes; a longer text is cut.
  w.name = Padded(Narrow(name), 12);
  w.description = Padded(Narrow(description), 12);
  w.latitude = static_cast<float>(latitude / kDegree);
  w.longitude = static_cast<float>(longitude / kDegree);
  w.elevation = static_cast<int>(elevation);
  w.flags = FlagsOfStyle(style);
  return w;
}

// In degrees: 0.001 is about 111 m of latitude, and less on the ground in longitude away from the
// equator. It also absorbs the rounding of the table's floats.
bool Near(double a, double b) { return std::fabs(a - b) < 0.001; }

// The table entry of a declared point: by name and place, else by place,
// else appended (the last entry replaced when the table is full and no task
// uses it); its number, or 0 when there is no room.
int EntryFor(CJovTables& tables, const CDrvTaskPoint& p, bool& appended) {
  const double lat = p.latitude / kDegree, lon = p.longitude / kDegree;
  const std::string name = Narrow(p.name);
  // The wanted name is cut to 12 characters before comparing, so "LONG NAME FIELD" finds the entry
  // stored as "LONG NAME FI".
  for (const SJovWaypoint& w : tables.waypoints)
    if (Trimmed(w.name) == Trimmed(Padded(name, 12)) && Near(w.latitude, lat) && Near(w.longitude, lon)) return w.number;
  // A second pass, so that an entry with the right name wins over an earlier neighbour at about
  // the same place.
  for (const SJovWaypoint& w : tables.waypoints)
    if (Near(w.latitude, lat) && Near(w.longitude, lon)) return w.number;
  SJovWaypoint w = Entry(p.name, L"", p.latitude, p.longitude, 0, 1, int(tables.waypoints.size()) + 1);
  if (tables.waypoints.size() >= kMostWaypoints) {
    if (tables.waypoints[kMostWaypoints - 1].usedByTask) return 0;
    w.number = kMostWaypoints;
    tables.waypoints[kMostWaypoints - 1] = w;
  } else {
    tables.waypoints.push_back(w);
  }
  appended = true;
  return w.number;
}

}  // namespace

int CJovDevice::ReadWaypoints(CDrvWaypointSet& set) {
  CJovLink& link = GetLink();
  const int rc = link.ReadWaypointTable();
  if (rc != 0) {
    DrvLog("Error reading waypoints from device: %d", rc);
    return rc;
  }
  const CJovTables& tables = link.Tables();
  for (size_t i = 0; i < tables.waypoints.size(); ++i) {
    const SJovWaypoint& w = tables.waypoints[i];
    CDrvWaypoint out;
    out.name = Wide(w.name);
    out.code = std::to_wstring(i + 1);
    out.latitude = w.latitude * kDegree;
    out.longitude = w.longitude * kDegree;
    out.elevation = w.elevation;
    out.description = Wide(w.description);
    out.style = 1;
    set.waypoints.push_back(out);
  }
  for (int t = 0; t < tables.taskCount; ++t) {
    CDrvRoute route;
    route.name = L"Task " + std::wstring(1, static_cast<wchar_t>(L'A' + t));
    // The recorder stores no take-off or landing, so -1 stands for them at both ends: task bytes
    // 5, 7, 0 become -1, 4, 6, -1. WriteWaypoints drops both ends again.
    route.points.push_back(-1);
    for (uint8_t n : tables.tasks[size_t(t)]) {
      if (n == 0) break;
      route.points.push_back(n <= tables.waypoints.size() ? n - 1 : -1);
    }
    route.points.push_back(-1);
    set.routes.push_back(route);
  }
  DrvLog("WP copy done, returning...");
  return 0;
}

int CJovDevice::WriteWaypoints(const CDrvWaypointSet& set) {
  CJovLink& link = GetLink();
  CJovTables& tables = link.Tables();
  int rc = 0;
  if (set.waypoints.size() > kMostWaypoints) {
    DrvLog("%zu waypoints: the recorder holds %d", set.waypoints.size(), kMostWaypoints);
    rc = kDrvTooMany;
  }
  if (rc == 0) {
    tables.Clear();
    for (size_t i = 0; i < set.waypoints.size(); ++i) {
      const CDrvWaypoint& w = set.waypoints[i];
      tables.waypoints.push_back(
          Entry(w.name, w.description, w.latitude, w.longitude, w.elevation, w.style, static_cast<int>(i) + 1));
    }
    // Routes past the tenth are dropped without an error, whereas too many waypoints fail the
    // call.
    const size_t routes = std::min<size_t>(set.routes.size(), kTasks);
    for (size_t r = 0; r < routes; ++r) {
      const std::vector<int>& points = set.routes[r].points;
      size_t j = 0;
      // Leaves out the first and last point and those without a valid index: -1, 4, 6, -1 stores
      // 5, 7. At most nine points leave the tenth byte 0, which ends the task for ReadWaypoints.
      // An index below 250 plus 1 fits the byte.
      for (size_t k = 1; points.size() > 2 && k + 1 < points.size() && j < kTaskPoints; ++k)
        if (points[k] >= 0 && size_t(points[k]) < set.waypoints.size())
          tables.tasks[r][j++] = static_cast<uint8_t>(points[k] + 1);
    }
    tables.taskCount = static_cast<int>(routes);
    rc = link.UploadWaypoints();
    // Emptied after the upload, failed or not, so that WriteDecl reads the table from the recorder
    // again instead of relying on this copy.
    tables.Clear();
  }
  if (rc == 0) DrvLog("WP write done, returning...");
  else DrvLog("Error writing waypoints to device: %d", rc);
  return rc;
}

int CJovDevice::ReadDecl(CDrvDeclaration& declaration) {
  CJovLink& link = GetLink();
  SJovDeclaration record;
  std::string pilot, glider, competitionId;
  int rc = link.ReadDeclarationRecord(record, pilot, glider, competitionId);
  if (rc == 0) {
    // The zeros are the flight date, which a declaration read outside a flight does not have.
    const std::string text = DeclarationCRecords(record, 0, 0, 0, &link.Tables(), false);
    IDrvDataCodec* codec = GetDrvDataCodec();
    declaration = CDrvDeclaration();
    // No text means no task and is no error; text without a codec to parse it is.
    if (!text.empty() && (!codec || !codec->ReadDeclaration(text, declaration))) rc = kDrvBadText;
    // Set after the codec has run, since it fills the same object.
    declaration.pilot = Cp1252ToWide(pilot);
    declaration.gliderType = Cp1252ToWide(glider);
    declaration.competitionId = Cp1252ToWide(competitionId);
  }
  if (rc != 0) {
    DrvLog("Error reading declaration from device: %d", rc);
    return rc;
  }
  DrvLog("DECL copy done, returning...");
  return 0;
}

int CJovDevice::WriteDecl(const CDrvDeclaration& declaration) {
  CJovLink& link = GetLink();
  CJovTables& tables = link.Tables();
  int rc = link.IsOpen() ? 0 : kErrNotOpen;
  // -1 stands for no task and is what WriteDeclaration gets for two points or fewer.
  int slot = -1;
  // The task's points: the declaration's take-off and landing stay off the recorder.
  const size_t n = declaration.points.size();
  if (rc == 0 && n > 2) {
    if (tables.waypoints.empty()) rc = link.ReadWaypointTable();
    std::array<uint8_t, 10> task{};
    bool appended = false;
    size_t j = 0;
    for (size_t k = 1; rc == 0 && k + 1 < n && j < kTaskPoints; ++k) {
      const CDrvTaskPoint& p = declaration.points[k];
      if (p.latitude == 0 && p.longitude == 0 && p.name.empty()) continue;
      const int number = EntryFor(tables, p, appended);
      if (number == 0) rc = kErrTable;
      else task[j++] = static_cast<uint8_t>(number);
    }
    if (rc == 0) {
      // Looks from the last task back for one with the same ten bytes, so that a task already
      // stored is used again.
      for (int t = tables.taskCount - 1; t >= 0 && slot < 0; --t)
        if (tables.tasks[size_t(t)] == task) slot = t;
      // With 3 tasks stored a new one gets slot 3 and the count becomes 4; with all ten in use it
      // replaces slot 0.
      if (slot < 0) slot = tables.taskCount < kTasks ? tables.taskCount++ : 0;
      tables.tasks[size_t(slot)] = task;
      if (appended) rc = link.UploadWaypoints();
    }
  }
  if (rc == 0)
    rc = link.WriteDeclaration(Narrow(declaration.pilot), Narrow(declaration.gliderType),
                               Narrow(declaration.competitionId), slot);
  if (rc != 0) {
    // The table may by now hold points and tasks the recorder did not take; emptied, it is read
    // afresh by the next write.
    tables.Clear();
    DrvLog("Error writing declaration to device: %d", rc);
    return rc;
  }
  DrvLog("DECL write done, returning...");
  return 0;
}
