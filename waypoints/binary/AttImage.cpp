// ".att": 100 turnpoint records, 100 airfield records and 100 route records.
// The three file sizes differ in record sizes: the larger turnpoints carry an
// elevation, and the larger airfield and route records have one more byte
// before their fields.
#include <vector>

#include "waypoints/binary/WpBinaryFields.h"
#include "waypoints/binary/WpBinaryImage.h"
#include "waypoints/binary/WpBinaryPoint.h"

namespace {

constexpr int32_t kRecords = 100;
constexpr int32_t kRoutePoints = 10;

struct AttLayout {
  size_t fileSize;
  size_t turnpointSize;
  size_t airfieldSize;
  size_t routeSize;
  bool turnpointElevation;
  size_t airfieldShift;  // 1 where the airfield fields start a byte later
  size_t routeShift;
};

constexpr AttLayout kLayouts[] = {
    {kAtt12000Size, 18, 34, 31, false, 0, 0},
    {kAtt12300Size, 20, 34, 32, true, 0, 1},
    {kAtt12400Size, 20, 35, 32, true, 1, 1},
};

const AttLayout* LayoutOfSize(size_t size) {
  for (const AttLayout& layout : kLayouts)
    if (layout.fileSize == size) return &layout;
  return nullptr;
}

wpbin::CPointFields TurnpointOf(const uint8_t* record, const AttLayout& layout) {
  wpbin::CPointFields fields;
  fields.name = wpbin::TextAt(record + 1, 9);
  fields.latitude = wpbin::FloatAt(record + 10);
  fields.longitude = wpbin::FloatAt(record + 14);
  fields.hasElevation = layout.turnpointElevation;
  if (fields.hasElevation) fields.elevationFeet = wpbin::Be16At(record + 18);
  return fields;
}

wpbin::CPointFields AirfieldOf(const uint8_t* record, const AttLayout& layout) {
  const uint8_t* p = record + layout.airfieldShift;
  wpbin::CPointFields fields;
  fields.name = wpbin::TextAt(p + 1, 9);
  fields.code = wpbin::TextAt(p + 10, 5);
  fields.latitude = wpbin::FloatAt(p + 15);
  fields.longitude = wpbin::FloatAt(p + 19);
  fields.hasElevation = true;
  fields.elevationFeet = wpbin::Be16At(p + 23);
  fields.frequency = wpbin::FloatAt(p + 25);
  fields.hasRunway = true;
  fields.runwayTens = static_cast<int8_t>(p[29]);
  fields.style = p[30] == 'G' ? kStyleGrassAirfield : kStyleSolidAirfield;
  return fields;
}

// Each record kind in turn: the table of a record number to the point made
// from it (-1 for an empty record).
template <class Decode>
const uint8_t* ReadPoints(const uint8_t* at, size_t recordSize, Decode decode, int32_t fileIndex,
                          CWpBinaryImage& out, std::vector<int32_t>& table) {
  table.assign(kRecords, -1);
  for (int32_t i = 0; i < kRecords; ++i, at += recordSize)
    if (at[0] != 0) table[size_t(i)] = wpbin::AddPoint(out, decode(at), fileIndex);
  return at;
}

// Point kind 1 names an airfield record, 2 a turnpoint record; other kinds
// are points without waypoint.
void ReadRoutes(const uint8_t* at, const AttLayout& layout, const std::vector<int32_t>& turnpoints,
                const std::vector<int32_t>& airfields, CWpBinaryImage& out) {
  for (int32_t r = 0; r < kRecords; ++r, at += layout.routeSize) {
    if (at[0] == 0) continue;
    const uint8_t* kinds = at + 1 + layout.routeShift;
    const uint8_t* numbers = kinds + kRoutePoints;
    std::vector<int32_t> present;
    for (int32_t k = 0; k < kRoutePoints; ++k) {
      const int32_t number = wpbin::Be16At(numbers + 2 * k);
      if (kinds[k] == 0 || number < 0 || number >= kRecords) continue;
      if (kinds[k] == 1) present.push_back(airfields[size_t(number)]);
      else if (kinds[k] == 2) present.push_back(turnpoints[size_t(number)]);
      else present.push_back(-1);
    }
    wpbin::AddRoute(out, present);
  }
}

}  // namespace

bool DecodeAttImage(const uint8_t* data, size_t size, int32_t fileIndex, bool withRoutes, CWpBinaryImage& out) {
  const AttLayout* layout = LayoutOfSize(size);
  if (!layout) return false;
  std::vector<int32_t> turnpoints, airfields;
  const uint8_t* at = ReadPoints(
      data, layout->turnpointSize, [&](const uint8_t* r) { return TurnpointOf(r, *layout); }, fileIndex, out,
      turnpoints);
  at = ReadPoints(
      at, layout->airfieldSize, [&](const uint8_t* r) { return AirfieldOf(r, *layout); }, fileIndex, out,
      airfields);
  if (withRoutes) ReadRoutes(at, *layout, turnpoints, airfields, out);
  return true;
}
