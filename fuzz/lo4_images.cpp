// An LO4 logger's memories as they come off the line: any bytes as the
// flight memory (its list and every listed flight to IGC, and a flight at an
// index the bytes choose), as the waypoint memory (to text, and that text
// back to an image), and as CUP text from a host.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/ostrel4/flights/Lo4FlightMemory.h"
#include "drivers/ostrel4/text/Lo4Text.h"
#include "drivers/ostrel4/waypoints/Lo4WaypointImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input four times over, then free records: short inputs make flights that end.
  std::vector<uint8_t> memory(lo4::kFlightMemorySize, 0);
  for (size_t i = 0; i < std::min(memory.size(), size * 4); ++i) memory[i] = data[i % size];
  lo4::CLo4NameCounter names;
  const std::vector<std::string> rows = lo4::BuildFlightList(memory.data(), names);
  for (size_t r = 1; r < rows.size() && r < 4; ++r) lo4::ConvertFlight(memory.data(), std::stoi(rows[r]));
  if (size >= 2) lo4::ConvertFlight(memory.data(), (data[0] << 8 | data[1]) % lo4::kFlightRecords);

  std::vector<uint8_t> image(lo4::kWaypointImageSize, 0);
  std::copy_n(data, std::min(size, image.size()), image.begin());
  const std::wstring text = lo4::WaypointImageText(image.data());
  lo4::BuildWaypointImage(text);

  lo4::BuildWaypointImage(lo4::AnsiToWide(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
