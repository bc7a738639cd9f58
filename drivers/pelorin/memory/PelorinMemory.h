#pragma once
// The memory of a Zander GP940/941 and its records: the flight directory, the
// waypoint records, the route table, the declaration header and task. Pure
// decoding and encoding, no line: the link reads and writes the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorin {

inline constexpr int kPageSize = 65536;
// Pages 0 to 2 hold the directory, routes and waypoints; flights ring from page 3.
inline constexpr int kFirstFlightPage = 3;
inline constexpr int kDirectoryAddress = 0x3000;
inline constexpr int kDirectoryEntries = 200;
inline constexpr int kDirectoryEntrySize = 20;
inline constexpr int kDirectorySize = kDirectoryEntries * kDirectoryEntrySize;
inline constexpr int kRouteTableAddress = 17584;
inline constexpr int kRoutes = 40;
inline constexpr int kRouteEntries = 22;
inline constexpr int kRouteBlockSize = 352;
inline constexpr int kRouteBlocks = 5;
inline constexpr int kWaypointAddress = 20480;
inline constexpr int kWaypointRecordSize = 31;
inline constexpr int kWaypoints = 997;
inline constexpr int kWaypointAreaSize = kWaypoints * kWaypointRecordSize;
inline constexpr int kNameSize = 12;
inline constexpr int kDescriptionSize = 9;
inline constexpr int kHeaderSize = 140;
inline constexpr int kTaskAnswerSize = 504;
inline constexpr int kTaskPointSize = 24;
// The task answer holds the points from byte 24: no more fit.
inline constexpr int kMostTaskPoints = (kTaskAnswerSize - kTaskPointSize) / kTaskPointSize;

// One flight of the directory; times are day numbers of the recorder's clock.
struct CPelorinFlight {
  int number = 0;
  double start = 0, end = 0;
  double takeoff = 0, landing = 0;  // 0: none
  int startPage = 0, startAddress = 0, endPage = 0, endAddress = 0;
};

// The entries in use, sorted by start (a later entry of an equal start first).
std::vector<CPelorinFlight> DecodeDirectory(const uint8_t* bytes, size_t size);
// Removes every flight whose memory a later flight has written over.
void DropOverwrittenFlights(std::vector<CPelorinFlight>& flights, int pages);
// The flight's bytes in the ring of a memory of that many pages; negative
// when the entry's positions lie outside the ring.
int64_t FlightLength(const CPelorinFlight& flight, int pages);

// Names and descriptions in the recorder's own character code.
std::wstring DecodeRecorderText(const uint8_t* bytes, size_t size);
void EncodeRecorderText(const std::wstring& text, uint8_t* bytes, size_t size);

// Degrees, minutes, seconds and the south or west flag; radians.
double DecodeAngle(const uint8_t* bytes);
void EncodeAngle(double radians, uint8_t* bytes);

struct CPelorinWaypoint {
  std::wstring name, description;
  double latitude = 0, longitude = 0;  // radians
  int elevation = 0;                   // metres
};

// False for an unused record (no name, no position).
bool DecodeWaypoint(const uint8_t* record, CPelorinWaypoint& waypoint);
void EncodeWaypoint(const CPelorinWaypoint& waypoint, uint8_t* record);

// 40 routes of 22 one-based waypoint numbers (0 empty), route after route.
using CPelorinRouteTable = std::vector<uint16_t>;
CPelorinRouteTable DecodeRouteTable(const uint8_t* bytes, size_t size);
std::vector<uint8_t> EncodeRouteTable(const CPelorinRouteTable& table);

// The declaration header: five space-padded 8-bit texts.
struct CPelorinHeader {
  std::string pilot, gliderType, competitionClass, gliderId, competitionId;
};
CPelorinHeader DecodeHeader(const uint8_t* bytes);
std::vector<uint8_t> EncodeHeader(const CPelorinHeader& header);

struct CPelorinTaskPoint {
  std::string name;  // plain 8-bit text
  double latitude = 0, longitude = 0;
};
struct CPelorinTask {
  double declared = 0;  // date and time; 0 none
  double date = 0;      // the task date kept in each point
  std::vector<CPelorinTaskPoint> points;
};
// From the 504-byte answer; at most the points that fit in it.
CPelorinTask DecodeTask(const uint8_t* answer);
// The write command: 0x12, then 24 bytes a point.
std::vector<uint8_t> EncodeTaskCommand(const CPelorinTask& task);

}  // namespace pelorin
