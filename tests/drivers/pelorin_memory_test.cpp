// The GP940/941 records by hand-made bytes: the directory's order and its
// overwritten flights, a flight's length in the ring, the recorder's text
// code and angles, and the declaration task.
#include <gtest/gtest.h>

#include <numbers>

#include "core/text/DayNumber.h"
#include "drivers/pelorin/memory/PelorinMemory.h"

namespace {

using namespace pelorin;

// One arc second in radians, the unit in which latitudes and longitudes are held here. The
// recorder stores whole seconds, so half of this is the largest error a stored angle may come back
// with.
constexpr double kArcSecond = std::numbers::pi / 180 / 3600;

// Sets only the place in the ring, which is all that the overwriting and length tests vary. The
// end address is the flight's last byte, not the one after it.
CPelorinFlight Flight(int startPage, int startAddress, int endPage, int endAddress) {
  CPelorinFlight f;
  f.startPage = startPage, f.startAddress = startAddress, f.endPage = endPage, f.endAddress = endAddress;
  return f;
}

// One directory entry of 20 bytes, its two-byte values high byte first. Take-off, landing and end
// (200) are minutes after the start, which is on the given day of October 2010 at the given hour,
// 30:15. The last six bytes are page and address of the start, 4:0x1234, and of the end, 5:0x0010.
std::vector<uint8_t> Entry(int number, int day, int hour, int takeoff, int landing) {
  return {uint8_t(number >> 8), uint8_t(number), uint8_t(day), 10, 10, uint8_t(hour), 30, 15,
          uint8_t(takeoff >> 8), uint8_t(takeoff), uint8_t(landing >> 8), uint8_t(landing), 0, 200,
          4, 0x12, 0x34, 5, 0x00, 0x10};
}

TEST(PelorinDirectory, EntriesInUseSortedByStartTheLaterReadFirstOnEqualStarts) {
  std::vector<uint8_t> bytes;
  // Four entries give three flights: number 0 marks an entry not in use, even though its other
  // bytes form a plausible flight. Numbers 7 and 9 share their start to the second, so only the
  // order of reading can decide between them.
  for (const auto& e : {Entry(7, 28, 9, 5, 0xFFFF), Entry(0, 1, 1, 1, 1), Entry(3, 27, 9, 1, 2), Entry(9, 28, 9, 3, 60)})
    bytes.insert(bytes.end(), e.begin(), e.end());
  bytes.resize(bytes.size() + 7, 0xFF);  // a torn last entry is not read
  const auto flights = DecodeDirectory(bytes.data(), bytes.size());
  ASSERT_EQ(flights.size(), 3u);
  EXPECT_EQ(flights[0].number, 3);
  EXPECT_EQ(flights[1].number, 9) << "the same start as 7, read later";
  EXPECT_EQ(flights[2].number, 7);
  // Times are days with a fraction, so a minute is 1/1440. From 09:30:15, the take-off value 5
  // gives 09:35:15 and the end value 200 gives 12:50:15.
  const double start = MakeDate(2010, 10, 28) + MakeTime(9, 30, 15, 0);
  EXPECT_DOUBLE_EQ(flights[2].start, start);
  EXPECT_DOUBLE_EQ(flights[2].takeoff, start + 5 / 1440.0);
  EXPECT_EQ(flights[2].landing, 0) << "0xFFFF: no landing";
  EXPECT_DOUBLE_EQ(flights[2].end, start + 200 / 1440.0);
  EXPECT_EQ(flights[2].startPage, 4);
  EXPECT_EQ(flights[2].startAddress, 0x1234);
  EXPECT_EQ(flights[2].endPage, 5);
  EXPECT_EQ(flights[2].endAddress, 0x10);
}

// A flight is dropped as soon as a later one has taken even one of its bytes. In "touching", the
// byte at 4:0 is the last of one flight and the first of the next, so the older goes; starting at
// 4:1 instead, both stay. The same limit holds after a wrap, where 0x150 is still covered and
// 0x151 is free.
TEST(PelorinDirectory, FlightsWrittenOverByLaterOnesAreDropped) {
  const struct {
    const char* what;
    std::vector<CPelorinFlight> flights;  // by start
    size_t kept;
  } cases[] = {
      {"apart", {Flight(3, 0, 4, 0), Flight(4, 1, 5, 0)}, 2},
      {"touching", {Flight(3, 0, 4, 0), Flight(4, 0, 5, 0)}, 1},
      {"a later flight wrapping over the start of the ring",
       {Flight(3, 0x100, 3, 0x200), Flight(15, 0, 3, 0x150)}, 1},
      {"an older wrapped flight written over by one at the ring's start",
       {Flight(15, 0, 3, 0x150), Flight(3, 0x100, 4, 0)}, 1},
      {"wrapped and then clear of it", {Flight(15, 0, 3, 0x150), Flight(3, 0x151, 4, 0)}, 2},
      // The ring is pages 3 to 15: a wrapped flight ends on page 3, not 6.
      {"page 6 is not under a flight wrapping to page 3", {Flight(15, 0, 3, 0x150), Flight(6, 0, 7, 0)}, 2},
  };
  for (const auto& c : cases) {
    auto flights = c.flights;
    // Works in place on a list already sorted by start, hence the copy. With 16 pages the ring
    // ends at page 15 and goes on at page 3.
    DropOverwrittenFlights(flights, 16);
    EXPECT_EQ(flights.size(), c.kept) << c.what;
    // Where one flight is left it must be the later of the two; the count alone would not show
    // that the wrong one was dropped.
    if (c.kept == 1) EXPECT_EQ(flights[0].startPage, c.flights[1].startPage) << c.what;
  }
}

// Lengths count both end bytes: 4:0xFF00 to 5:0x00FF is 0x100 bytes on each page, 0x200 together.
// A start or end outside the ring gives -1. In the last case the end lies before the start on the
// same page, so the flight runs through all 13 pages: 851968 + 80 - 256 + 1 = 851793 bytes.
TEST(PelorinDirectory, FlightLengthInTheRingAndOutsideIt) {
  const struct {
    CPelorinFlight flight;
    int pages;
    int64_t length;
  } cases[] = {
      {Flight(3, 0, 3, 99), 16, 100},
      {Flight(4, 0xFF00, 5, 0x00FF), 16, 0x200},
      {Flight(15, 0xF000, 3, 0x0FFF), 16, 0x2000},  // across the wrap
      {Flight(7, 0xF000, 3, 0x0FFF), 8, 0x2000},    // half a megabyte: pages 3 to 7
      {Flight(8, 0, 9, 0), 8, -1},                  // past the memory
      {Flight(2, 0, 3, 0), 16, -1},                 // before the ring
      {Flight(200, 0, 3, 0), 16, -1},
      // All the way round the ring but for a few bytes.
      {Flight(5, 0x100, 5, 0x50), 16, 13 * 65536 + 0x50 - 0x100 + 1},
  };
  for (const auto& c : cases) {
    const int64_t length = FlightLength(c.flight, c.pages);
    EXPECT_EQ(length, c.length) << c.flight.startPage << ":" << c.flight.startAddress;
    // No flight can be longer than the ring, which is the memory less its first three pages of
    // 65536 bytes.
    EXPECT_LE(length, int64_t(c.pages - 3) * 65536);
  }
}

// Letters are 1 to 26, digits 32 to 41, and the signs take the codes between and after them. Code
// 0 is a blank: inside a text it decodes to a space, at the end it is padding and is cut off.
TEST(PelorinRecords, RecorderTextCodeBothWays) {
  uint8_t bytes[12];
  EncodeRecorderText(L"AZ09-/:#.*", bytes, 12);
  const uint8_t want[12] = {1, 26, 32, 41, 27, 28, 29, 30, 31, 42, 0, 0};
  EXPECT_TRUE(std::equal(bytes, bytes + 12, want));
  EXPECT_EQ(DecodeRecorderText(bytes, 12), L"AZ09-/:#.*");
  // Lower case has no code: the host upper-cases names first.
  EncodeRecorderText(L"Abc 1", bytes, 12);
  EXPECT_EQ(DecodeRecorderText(bytes, 12), L"A   1");
  // 43 and 200 lie beyond the last code, 42, and leave nothing in the text, not even a space
  // before the E.
  const uint8_t other[4] = {43, 200, 5, 0};
  EXPECT_EQ(DecodeRecorderText(other, 4), L"E");
}

// An angle is four bytes: degrees, minutes, seconds and a hemisphere flag, 1 for a negative angle.
TEST(PelorinRecords, AnglesToTheNearestArcSecondWithTheirHemisphere) {
  uint8_t p[4];
  EncodeAngle(-(46 * 3600 + 12 * 60 + 29.5) * kArcSecond, p);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{46, 12, 30, 1}));
  EXPECT_DOUBLE_EQ(DecodeAngle(p), -(46 * 3600 + 12 * 60 + 30) * kArcSecond);
  // 7 degrees 59 minutes 59.6 seconds must carry through to 8 degrees. Rounding the seconds after
  // splitting the angle would store 60 seconds instead.
  EncodeAngle((7 * 3600 + 59 * 60 + 59.6) * kArcSecond, p);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{8, 0, 0, 0}));
}

TEST(PelorinRecords, UnusedWaypointRecordsAreSkippedAndElevationsSigned) {
  uint8_t record[31] = {};
  CPelorinWaypoint w;
  EXPECT_FALSE(DecodeWaypoint(record, w));
  // -12 is 0xFFF4 in two's complement and is stored low byte first, so 0xF4 comes at 20 and 0xFF
  // at 21. This is the opposite byte order to the directory's.
  w = {L"HOME", L"GRASS", 46.5 * 3600 * kArcSecond, -7.25 * 3600 * kArcSecond, -12};
  EncodeWaypoint(w, record);
  EXPECT_EQ(record[20], 0xF4);
  EXPECT_EQ(record[21], 0xFF);
  CPelorinWaypoint back;
  ASSERT_TRUE(DecodeWaypoint(record, back));
  EXPECT_EQ(back.name, L"HOME");
  EXPECT_EQ(back.description, L"GRASS");
  EXPECT_DOUBLE_EQ(back.latitude, w.latitude);
  EXPECT_DOUBLE_EQ(back.longitude, w.longitude);
  EXPECT_EQ(back.elevation, -12);
}

TEST(PelorinRecords, TaskCommandReadsBackFromItsAnswer) {
  CPelorinTask task;
  task.date = MakeDate(2024, 5, 18);
  task.points = {{"LAUNCH", 0.8, 0.12}, {"TP0", 0.81, -0.13}, {"HOME", -0.8, 0.12}};
  const std::vector<uint8_t> command = EncodeTaskCommand(task);
  // The command byte is followed by 24 bytes for each point; the count, day, month and two-digit
  // year come first.
  ASSERT_EQ(command.size(), 1u + 3 * 24);
  EXPECT_EQ(command[0], 0x12);
  EXPECT_EQ((std::vector<uint8_t>(command.begin() + 1, command.begin() + 5)), (std::vector<uint8_t>{3, 18, 5, 24}));
  // The answer is 21 blocks of 24 bytes. The first holds the moment of declaration from its second
  // byte on, and the task follows from byte 24 as it was sent, without the command byte.
  std::vector<uint8_t> answer(504, 0);
  const uint8_t declared[6] = {17, 5, 24, 9, 30, 15};
  std::copy(declared, declared + 6, answer.begin() + 1);
  std::copy(command.begin() + 1, command.end(), answer.begin() + 24);
  const CPelorinTask back = DecodeTask(answer.data());
  EXPECT_DOUBLE_EQ(back.declared, MakeDate(2024, 5, 17) + MakeTime(9, 30, 15, 0));
  EXPECT_DOUBLE_EQ(back.date, task.date);
  ASSERT_EQ(back.points.size(), 3u);
  EXPECT_EQ(back.points[1].name, "TP0");
  EXPECT_NEAR(back.points[1].longitude, -0.13, 0.5 * kArcSecond);
  // A count beyond the answer reads the points it holds.
  answer[24] = 255;
  // The count must be limited before the points are read, or 255 of them would run far past the
  // 504 bytes.
  EXPECT_EQ(DecodeTask(answer.data()).points.size(), size_t(kMostTaskPoints));
}

// A declaration without a flight date goes out and comes back without one
// (it once came back as 30.12.99, the calendar's day 0).
TEST(PelorinRecords, AMissingFlightDateStaysMissing) {
  // The date is left unset. It must travel as three zero bytes and be recognised as missing on the
  // way back.
  CPelorinTask task;
  task.points = {{"LAUNCH", 0.8, 0.12}, {"HOME", -0.8, 0.12}};
  const std::vector<uint8_t> command = EncodeTaskCommand(task);
  EXPECT_EQ((std::vector<uint8_t>(command.begin() + 2, command.begin() + 5)), (std::vector<uint8_t>{0, 0, 0}));
  std::vector<uint8_t> answer(504, 0);
  // Byte 4 is the hour. Without a day it must not turn into a bare time of 09:00 on day 0.
  answer[4] = 9;  // a time of declaration without its date
  std::copy(command.begin() + 1, command.end(), answer.begin() + 24);
  const CPelorinTask back = DecodeTask(answer.data());
  EXPECT_EQ(back.date, 0.0);
  EXPECT_EQ(back.declared, 0.0);
}

}  // namespace
