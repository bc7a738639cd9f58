// The simulator's Norvik flights made from a real IGC file: the recorder's
// memory converted back gives the source flight's fixes.
#include <gtest/gtest.h>

#include "core/io/StrmHeap.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "tests/drivers/support/source_flight.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/norvik/NvkFromIgc.h"

namespace {

TEST(NorvikFromIgc, TheRealFlightComesBackFromTheRecordersMemory) {
  CSourceFlight source, back;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(mvtest::TestDataDir() + "/igc/0asljd01.igc", source, error)) << error;
  const std::vector<uint8_t> image = BuildNvkImageFromIgc(source, 1);
  CStrmHeap igc;
  ASSERT_GE(CNvkConverter().Convert(image.data(), image.size(), igc), 0);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  igc.GetBuffer(&data, &size);
  ASSERT_TRUE(ParseSourceFlight(std::string(reinterpret_cast<char*>(data), size), back, error)) << error;
  EXPECT_EQ(back.pilot, source.pilot.substr(0, 19)) << "the recorder keeps 19 characters";
  mvtest::ExpectSameFixes(back, source, true);
}

}  // namespace
