// ".da4": 600 point records of 31 bytes, then 100 route records of 32 bytes
// whose points are numbers of point records.
#include <vector>

#include "waypoints/binary/WpBinaryFields.h"
#include "waypoints/binary/WpBinaryImage.h"
#include "waypoints/binary/WpBinaryPoint.h"

namespace {

constexpr int32_t kPoints = 600;
constexpr size_t kPointSize = 31;
constexpr int32_t kDa4ImageRoutes = 100;
constexpr size_t kRouteSize = 32;
// 600 * 31 = 18600. The routes end at 18600 + 3200 = 21800; the rest of the 25500 bytes is not
// read.
constexpr size_t kRoutesAt = kPoints * kPointSize;
constexpr int32_t kDa4ImageRoutePoints = 10;

// Kind 0 does not get here, as the decoder skips such records as empty.
int32_t StyleOfKind(uint8_t kind) {
  if (kind == 2) return kStyleGrassAirfield;
  if (kind == 3) return kStyleOutlanding;
  return kStyleWaypoint;
}

wpbin::CPointFields PointOf(const uint8_t* record) {
  wpbin::CPointFields fields;
  fields.style = StyleOfKind(record[0]);
  fields.name = wpbin::TextAt(record + 1, 9);
  fields.latitude = wpbin::FloatAt(record + 10);
  fields.longitude = wpbin::FloatAt(record + 14);
  fields.hasElevation = true;
  fields.elevationFeet = wpbin::Be16At(record + 18);
  fields.frequency = wpbin::FloatAt(record + 20);
  fields.hasRunway = true;
  fields.runwayTens = record[26];
  return fields;
}

void Da4ImageReadRoutes(const uint8_t* data, const std::vector<int32_t>& table, CWpBinaryImage& out) {
  for (int32_t r = 0; r < kDa4ImageRoutes; ++r) {
    const uint8_t* record = data + kRoutesAt + size_t(r) * kRouteSize;
    if (record[0] == 0) continue;
    std::vector<int32_t> present;
    for (int32_t k = 0; k < kDa4ImageRoutePoints; ++k) {
      // Ten kind bytes at 2 to 11 go with ten numbers at 12 to 31. Unused places are dropped, so
      // the remaining points close up.
      if (record[2 + k] == 0) continue;
      const int32_t number = wpbin::Be16At(record + 12 + 2 * k);
      // A number out of range, or one of an empty record, still takes its place in the route as
      // -1.
      present.push_back(number >= 0 && number < kPoints ? table[size_t(number)] : -1);
    }
    wpbin::AddRoute(out, present);
  }
}

}  // namespace

bool DecodeDa4Image(const uint8_t* data, size_t size, int32_t fileIndex, bool withRoutes, CWpBinaryImage& out) {
  if (size != kDa4ImageSize) return false;
  // Maps record numbers to indices in out.points, which differ once a record is skipped: with
  // records 0 and 2 used, the table starts 0, -1, 1.
  std::vector<int32_t> table(kPoints, -1);
  for (int32_t i = 0; i < kPoints; ++i) {
    const uint8_t* record = data + size_t(i) * kPointSize;
    if (record[0] != 0) table[size_t(i)] = wpbin::AddPoint(out, PointOf(record), fileIndex);
  }
  if (withRoutes) Da4ImageReadRoutes(data, table, out);
  return true;
}
