#pragma once
// What the 302's answers hold, decoded apart from the line so that any bytes
// can be fed to it: the long head's check, the identity, the flight
// directory and a flight's head, the waypoint and declaration records and
// the pilot and glider records. Every decoder reads only what the answer
// holds; an answer too short gives nothing.
#include <cstdint>
#include <string>
#include <vector>

struct CDrvDeclaration;

namespace jov302 {

// The long head: 16-bit length, command XOR, 16-bit sum of the payload.
bool LongHeadOk(const uint8_t* answer, uint32_t length, uint8_t commandXor);

// The "W" answer's serial (three characters) and second id (trimmed).
bool DecodeIdentity(const std::vector<uint8_t>& answer, std::string& serial, std::string& second);

struct SJov302Flight {
  int start[6] = {}, end[6] = {};  // year, month, day, hour, minute, second
  std::string pilot;
  double StartTime() const;
  double EndTime() const;
};
// The flights a directory block ("B 196+n") holds, up to count; a count below
// zero is read from the block (the first one), at most mostFlights.
void DecodeDirectoryBlock(const std::vector<uint8_t>& answer, int mostFlights, int& count,
                          std::vector<SJov302Flight>& flights);
// The recorder's file names: date characters, "C", serial and the flight's
// number on its date counted from the last.
std::vector<std::string> FlightNames(const std::vector<SJov302Flight>& flights, const std::string& serial);

struct SJov302FlightHead {
  bool none = true;  // no such flight
  uint32_t blockSize = 0;
  int blocks = 1;
};
SJov302FlightHead DecodeFlightHead(const std::vector<uint8_t>& answer);
// The bytes of a block's payload that belong to the file, at most blockSize.
uint32_t BlockPayload(const std::vector<uint8_t>& answer, uint32_t blockSize);

// The waypoint memory's count and record length ("C").
bool DecodeWaypointCount(const std::vector<uint8_t>& answer, size_t& count, uint32_t& record);
// One waypoint record ("C n") as a CUP line; empty when the record is short.
std::string WaypointCupLine(const std::vector<uint8_t>& answer);

// The declared points of the "D" answer between an empty take-off and landing.
bool DecodeDeclaredPoints(const std::vector<uint8_t>& answer, int mostPoints, CDrvDeclaration& declaration);
// The pilot and glider records' texts (payloads padded to 64 bytes).
void DecodePilotAndGlider(const std::vector<uint8_t>& pilot, const std::vector<uint8_t>& glider,
                          CDrvDeclaration& declaration);

}  // namespace jov302
