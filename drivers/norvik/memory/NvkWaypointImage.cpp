/*
 * Converts a set of waypoints and routes to and from the recorder's waypoint memory. Waypoints are
 * written in set order, so a waypoint's index in the set is also its record number, and route
 * records refer to it by that number. Reading skips empty records, so those numbers need not match
 * the set; routes are therefore read after the waypoints and each point is looked up by name and
 * position. Writing builds the image aside and hands it over only when everything fits.
 */
#include "drivers/norvik/memory/NvkWaypointImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <numbers>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/norvik/memory/NvkBytes.h"

namespace nvk {

namespace {

constexpr double kFeetPerMetre = 3.2808399;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kSameRouteWaypoint = 100;  // metres
constexpr uint8_t kKindEmpty = 0, kKindWaypoint = 1, kKindAirfield = 2, kKindOutlanding = 3;
constexpr uint8_t kSlotUsed = 2;
// CUP styles.
constexpr int kCupWaypoint = 1, kCupGrassAirfield = 2, kCupOutlanding = 3, kCupGliderSite = 4, kCupSolidAirfield = 5;

// The nearest whole feet, so that a text written from the image comes back
// to the same feet; a place below sea level has none below 0.
uint16_t ElevationFeet(double metres) {
  // 300 m give 984.25, stored as 984 feet; reading makes that 299.92 m, which rounds to 984 again.
  const double feet = std::round(metres * kFeetPerMetre);
  return static_cast<uint16_t>(std::clamp(feet, 0.0, 65535.0));
}

void PutWaypoint(uint8_t* r, const CDrvWaypoint& wp) {
  const std::string name = WideToCp1252(wp.name);
  char padded[16];
  // Pads to 8 characters and also cuts at 8, so a longer name loses its end.
  std::snprintf(padded, sizeof padded, "%-*.*s", 8, 8, name.c_str());
  std::copy_n(padded, 8, r + 1);
  r[9] = 0;
  PutFloatLe(r + 10, static_cast<float>(wp.latitude * kDegrees));
  PutFloatLe(r + 14, static_cast<float>(wp.longitude * kDegrees));
  PutBe16(r + 18, ElevationFeet(wp.elevation));
  // An empty frequency becomes 0, which ReadWaypoint turns back into an empty text.
  PutFloatLe(r + 20, static_cast<float>(std::wcstod(wp.frequency.c_str(), nullptr)));
  // Several styles share a kind: a glider site comes back as a grass airfield, and only the 'C' in
  // r[27] tells a solid runway apart. Styles not listed become plain waypoints.
  switch (wp.style) {
    case kCupGrassAirfield:
    case kCupGliderSite: r[0] = kKindAirfield; break;
    case kCupSolidAirfield: r[0] = kKindAirfield, r[27] = 'C'; break;
    case kCupOutlanding: r[0] = kKindOutlanding; break;
    default: r[0] = kKindWaypoint; break;
  }
  // Stored in tens of degrees, the rest cut off: 274 is kept as 27 and read as 270.
  r[26] = static_cast<uint8_t>(std::clamp(wp.runwayDirection / 10, 0, 255));
}

CDrvWaypoint ReadWaypoint(const uint8_t* r) {
  CDrvWaypoint wp;
  wp.name = FieldText(r + 1, 9);
  wp.latitude = ReadFloatLe(r + 10) / kDegrees;
  wp.longitude = ReadFloatLe(r + 14) / kDegrees;
  wp.elevation = ReadBe16(r + 18) * kMetresPerFoot;
  wp.runwayDirection = r[26] * 10;
  const float frequency = ReadFloatLe(r + 20);
  if (frequency != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(frequency));
    wp.frequency = Cp1252ToWide(text);
  }
  if (r[0] == kKindAirfield) wp.style = r[27] == 'C' ? kCupSolidAirfield : kCupGrassAirfield;
  else if (r[0] == kKindOutlanding) wp.style = kCupOutlanding;
  else wp.style = kCupWaypoint;
  return wp;
}

bool SameNameNoCase(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
         });
}

double Distance(const CDrvWaypoint& a, double latitude, double longitude) {
  constexpr double kEarthRadius = 6371000;
  // A flat approximation, good enough for short distances: the longitude difference shrinks with
  // the cosine of the mean latitude. All angles are in radians. A latitude difference of 0.001
  // degrees gives about 111 m, already beyond kSameRouteWaypoint.
  const double dx = (a.longitude - longitude) * std::cos((a.latitude + latitude) / 2);
  return kEarthRadius * std::hypot(dx, a.latitude - latitude);
}

// The first waypoint of the set with the record's name near its position.
int FindWaypoint(const CDrvWaypointSet& set, const uint8_t* r) {
  const CDrvWaypoint stored = ReadWaypoint(r);
  for (size_t i = 0; i < set.waypoints.size(); ++i) {
    const CDrvWaypoint& wp = set.waypoints[i];
    if (SameNameNoCase(wp.name, stored.name) && Distance(wp, stored.latitude, stored.longitude) < kSameRouteWaypoint)
      return static_cast<int>(i);
  }
  return -1;
}

// A route's stored inner points; false when they do not fit a record.
bool InnerSlots(const CDrvRoute& route, size_t waypoints, std::vector<int>& slots) {
  slots.clear();
  // The first and last points are left out, as a record has no room for them; indices outside the
  // set are dropped too. Points -1, 4, 7, -1 give slots 4 and 7. Writing i + 1 on the left keeps
  // an empty route from wrapping round.
  for (size_t i = 1; i + 1 < route.points.size(); ++i) {
    const int index = route.points[i];
    if (index >= 0 && size_t(index) < waypoints) slots.push_back(index);
  }
  return slots.size() <= size_t(kRouteSlots);
}

}  // namespace

int WaypointsToImage(const CDrvWaypointSet& set, std::vector<uint8_t>& image) {
  // Cleared before the checks, so that each failure below leaves the caller an empty image.
  image.clear();
  if (set.waypoints.size() > size_t(kWaypointRecords)) {
    DrvLog("%d waypoints do not fit the %d records", int(set.waypoints.size()), kWaypointRecords);
    return kDrvTooMany;
  }
  std::vector<uint8_t> out(kWaypointImageSize, 0);
  // Every record gets these defaults, used or not; r[0] stays 0, which marks it empty until
  // PutWaypoint sets a kind.
  for (int i = 0; i < kWaypointRecords; ++i) {
    uint8_t* r = out.data() + i * kWaypointRecordSize;
    std::fill_n(r + 1, 8, ' ');
    r[27] = 'G';
    r[28] = 'I';
  }
  for (size_t i = 0; i < set.waypoints.size(); ++i) PutWaypoint(out.data() + i * kWaypointRecordSize, set.waypoints[i]);
  int used = 0;
  std::vector<int> slots;
  for (const CDrvRoute& route : set.routes) {
    if (route.points.size() < 3) continue;
    if (!InnerSlots(route, set.waypoints.size(), slots)) {
      DrvLog("A route of %d inner points does not fit the %d slots", int(slots.size()), kRouteSlots);
      return kDrvTooMany;
    }
    // Tested before the limit, so a route with nothing to store takes no record and cannot cause a
    // failure.
    if (slots.empty()) continue;
    if (used == kRouteRecords) {
      DrvLog("More routes than the %d records", kRouteRecords);
      return kDrvTooMany;
    }
    // Route records follow the waypoint table without gaps: the third starts at 18600 + 2 * 32 =
    // 18664.
    uint8_t* r = out.data() + kWaypointTableSize + used++ * kRouteRecordSize;
    r[0] = 1;
    for (size_t s = 0; s < slots.size(); ++s) {
      // The ten slot marks fill bytes 2 to 11 and the ten two-byte indices bytes 12 to 31, exactly
      // to the end of the record.
      r[2 + s] = kSlotUsed;
      PutBe16(r + 12 + 2 * s, static_cast<uint32_t>(slots[s]));
    }
  }
  image.swap(out);
  return kDrvOk;
}

// Adds to the set without clearing it. The waypoints must come first, because FindWaypoint
// searches the set for the route points.
void ImageToWaypoints(const uint8_t* image, CDrvWaypointSet& set) {
  for (int i = 0; i < kWaypointRecords; ++i) {
    const uint8_t* r = image + i * kWaypointRecordSize;
    if (r[0] != kKindEmpty) set.waypoints.push_back(ReadWaypoint(r));
  }
  for (int i = 0; i < kRouteRecords; ++i) {
    const uint8_t* r = image + kWaypointTableSize + i * kRouteRecordSize;
    if (r[0] == 0) continue;
    CDrvRoute route;
    // The record holds no takeoff or landing, so -1 stands for each at both ends.
    route.points.push_back(-1);
    for (int s = 0; s < kRouteSlots; ++s) {
      if (r[2 + s] == 0) continue;
      const int index = ReadBe16(r + 12 + 2 * s);
      // An index past the table would read beyond the waypoint records. A point that cannot be
      // found stays in the route as -1 instead of being dropped.
      route.points.push_back(index < kWaypointRecords ? FindWaypoint(set, image + index * kWaypointRecordSize) : -1);
    }
    route.points.push_back(-1);
    set.routes.push_back(std::move(route));
  }
}

}  // namespace nvk
