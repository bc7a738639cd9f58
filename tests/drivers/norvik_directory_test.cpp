// Flight directory records of the recorder and their short names.
#include <gtest/gtest.h>

#include <cstring>

#include "drivers/norvik/flights/FlightDirectory.h"
#include "drivers/norvik/flights/FlightSpan.h"

namespace {

CNvkDirectoryRecord Record(const char* date, const char* family, uint16_t serial, uint16_t flight) {
  CNvkDirectoryRecord r;
  r.bytes[0] = 1;
  std::memcpy(r.bytes + 9, date, 8);
  std::strncpy(reinterpret_cast<char*>(r.bytes + 59), family, 31);
  r.bytes[91] = static_cast<uint8_t>(serial >> 8);
  r.bytes[92] = static_cast<uint8_t>(serial);
  r.bytes[93] = static_cast<uint8_t>(flight >> 8);
  r.bytes[94] = static_cast<uint8_t>(flight);
  return r;
}

TEST(CNvkDirectoryRecord, ShortNamesStayInsideTheAlphabet) {
  struct Case {
    const char* date;
    const char* family;
    uint16_t serial, flight;
    const wchar_t* name;
  } cases[] = {
      {"05.11.23", "SDI", 1297, 1, L"3B5S1011.SDI"},
      {"05.11.23", "NORVIK 20", 1297, 1, L"3B5L1011.NVK"},
      {"31.12.19", "POSIGRAPH", 46655, 35, L"9CVFZZZZ.FIL"},
      {"31.12.19", "SDI", 46656, 2, L"9CVS0002.SDI"},   // serial past three digits wraps
      {"31.12.19", "SDI", 65535, 36, L"9CVSEKF_.SDI"},  // flight 36 has no digit
  };
  for (const Case& c : cases) EXPECT_EQ(Record(c.date, c.family, c.serial, c.flight).ShortName(), c.name) << c.name;
}

TEST(CNvkDirectoryRecord, AddressesTextsAndTheEnd) {
  CNvkDirectoryRecord r = Record("05.11.23", "NORVIK", 1, 1);
  const uint8_t addresses[] = {0x01, 0x02, 0x00, 0x03, 0x7F, 0xFF, 0x00, 0x01};
  std::memcpy(r.bytes + 1, addresses, sizeof addresses);
  std::memcpy(r.bytes + 18, "10:00:00", 9);
  std::memcpy(r.bytes + 40, "  ANN  ", 8);
  EXPECT_EQ(r.StartAddress(), 3u * 32768 + 0x0102);
  EXPECT_EQ(r.EndAddress(), 1u * 32768 + 0x7FFF);
  EXPECT_EQ(r.TakeoffText(), L"10:00:00");
  EXPECT_EQ(r.Pilot(), L"ANN");
  EXPECT_FALSE(r.IsEnd());
  EXPECT_TRUE(CNvkDirectoryRecord().IsEnd());
}

// The memory configuration and the directory come off the line: an inverted
// ring is refused, and no flight is longer than the ring.
TEST(NvkFlightLength, RingsAreCheckedAndFlightsCappedAtTheirSize) {
  constexpr uint32_t kPage = 32768;
  const uint8_t ring6to15[6] = {0, 0, 6, 0x80, 0, 15};      // 10 pages
  const uint8_t inverted[6] = {0, 0, 15, 0x80, 0, 6};
  const uint8_t onePage[6] = {0, 0, 7, 0x80, 0, 7};
  EXPECT_EQ(NvkRingSize(ring6to15), 10 * kPage);
  EXPECT_EQ(NvkRingSize(onePage), kPage);
  EXPECT_EQ(NvkRingSize(inverted), 0u);
  const struct {
    const uint8_t* config;
    uint32_t start, end;
    bool ok;
    uint32_t length;
  } cases[] = {
      {ring6to15, 6 * kPage + 100, 7 * kPage, true, kPage - 100},
      {ring6to15, 15 * kPage + 100, 6 * kPage + 50, true, kPage - 50},  // across the ring's end
      {ring6to15, 6 * kPage, 6 * kPage, true, 0},
      {ring6to15, 6 * kPage, 65535u * kPage + 65535u, true, 10 * kPage},  // far past the ring: capped
      {ring6to15, 65535u * kPage, 6 * kPage, false, 0},                  // still backwards after a turn
      {inverted, 7 * kPage, 8 * kPage, false, 0},
      {inverted, 8 * kPage, 7 * kPage, false, 0},  // once wrapped to 4 GB
      {onePage, 7 * kPage + 10, 7 * kPage + 5, true, kPage - 5},
  };
  for (const auto& c : cases) {
    uint32_t length = 77;
    EXPECT_EQ(NvkFlightLength(c.config, c.start, c.end, length), c.ok) << c.start << " " << c.end;
    EXPECT_EQ(length, c.ok ? c.length : 77u) << c.start << " " << c.end;
  }
}

}  // namespace
