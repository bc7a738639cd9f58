#pragma once
// One fuzz input as a zone text of a task file: read, written and read back,
// then the zone's geometry and steps with whatever parameters it gave.
// Shared by the libFuzzer program and the bounded test in the suite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "waypoints/zone/OzTrack.h"

namespace mvfuzz {

inline void ZoneText(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i < size; ++i) text += wchar_t(data[i]);
  CUnitConverter units;
  COzTrack zone;
  zone.ParseCup(true, text, units);
  CStrList lines;
  zone.FormatCup(&lines, 1, units, L"OZ");
  COzTrack again;
  for (int i = 0; i < lines.GetSize(); ++i) again.ParseCup(false, lines.GetAt(i), units);
  (void)zone.FormatCup(nullptr, 1, units, L"ObsZone");

  if (!zone.HasCentre()) {
    zone.longitude = 0.12;
    zone.latitude = 0.8;
  }
  zone.radiusInUse = zone.r1;
  zone.BuildOutline();
  GeoRect rect{};
  zone.GetBounds(rect);
  double fractions[COzShape::kMaxCrossings];
  int32_t count = 0;
  zone.IntersectSegment(zone.longitude - 0.01, zone.latitude, zone.longitude + 0.01, zone.latitude, fractions, count);
  double lon = 0.0;
  double lat = 0.0;
  double previousLon = zone.longitude - 0.002;
  double previousLat = zone.latitude - 0.002;
  double time = 45000.5;
  for (int i = 0; i < 160; ++i) {
    lon = previousLon + 0.00003 * (i % 7);
    lat = previousLat + 0.00002 * (i % 5);
    zone.Step(time + 1.0 / 86400, lon, lat, 1000.0, time, previousLon, previousLat, false, nullptr, true);
    previousLon = lon;
    previousLat = lat;
    time += 1.0 / 86400;
  }
}

}  // namespace mvfuzz
