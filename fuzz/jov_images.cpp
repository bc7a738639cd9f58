// A GPS-NAV recorder's memory as it comes off the line: any bytes as a flight
// image (its layout from the first bytes, as the "c" description and the size
// query tell it), as a flight directory and as the waypoint, task and
// declaration records. Everything decodes; nothing reads past what came.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/io/StrmHeap.h"
#include "drivers/jov/data/JovTables.h"
#include "drivers/jov/flights/JovImage.h"
#include "drivers/jov/flights/JovPacked.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  jov::SJovLayout layout;
  layout.count = uint32_t(data[0]) << 8 | data[1];
  layout.record = data[2];
  layout.head = data[3];
  layout.size = uint32_t(data[4]) << 8 | data[5];
  std::vector<uint8_t> image(data + 6, data + size);
  if (layout.Fits() && layout.Length() <= image.size()) {
    CStrmHeap out;
    jov::WriteJovIgc(image.data(), image.size(), layout, out);
  }
  for (size_t at = 0; at < size;) {
    const size_t n = jov::PackedRecordLength(data + at, size - at);
    jov::SJovDirectoryEntry entry;
    jov::DecodeDirectoryEntry(jov::SPacked{data + at, n}, entry);
    at += n;
  }
  jov::CJovTables tables;
  tables.DecodeWaypointBlock(data, size, layout.count, static_cast<int>(layout.record), static_cast<int>(layout.head));
  tables.DecodeTasks(data, size);
  tables.MarkTaskWaypoints();
  for (size_t i = 0; i < tables.waypoints.size(); ++i) tables.WaypointLine(i);
  const jov::SJovDeclaration declaration = jov::DecodeDeclaration(data, size);
  jov::DeclarationCRecords(declaration, data[0], data[1], data[2], &tables, true);
  jov::ConfigurationLine(image, "PILOT", "GLIDER", "ID");
  return 0;
}
