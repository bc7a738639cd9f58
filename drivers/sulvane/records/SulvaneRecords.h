#pragma once
// What an XC Trainer or Top Navigator sends and takes: the flight as 40-byte
// header and 30-byte fix records of hex text, each with its XOR in two hex
// digits, and waypoints and routes as binary frames of a fixed length with
// their XOR after the "@@" mark. Parsing and building only: no port here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sulvane {

inline constexpr size_t kHeaderSize = 40, kFixSize = 30;
// Waypoint frame: 28 bytes, the XOR, CR LF; route frame 5 + 3; the acknowledgement 4 + 3.
inline constexpr size_t kWaypointBody = 28, kWaypointFrame = 31, kRouteBody = 5, kRouteFrame = 8, kAckBody = 4,
                        kAckFrame = 7;
inline constexpr size_t kNameSize = 11, kCountrySize = 2;
// The most points of the instrument's one route.
inline constexpr int kMostRoutePoints = 16;

struct CSulvaneHeader {
  std::string type, firmware;
  uint16_t serial = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool wgs84 = false;
  int fixes = 0, interval = 0;
  bool XcTrainer() const { return type.size() == 3 && type.compare(1, 2, "xc") == 0; }
  // "Aircotec XC-Trainer", "Aircotec Top Navigator" or "Aircotec Unknown".
  std::string TypeText() const;
};

struct CSulvaneFix {
  int seconds = 0;  // since the header's start time
  int status = 0;   // bit 7: a pilot event
  int32_t latitude = 0, longitude = 0;  // 1/24000 degree, north and east positive
  int altitude = 0;                     // metres
  bool Event() const { return (status & 0x80) != 0; }
  // 0, 127 and 254 mark an invalid fix.
  bool Valid() const { return status % 127 != 0; }
};

// The record's XOR (of every byte before its last four) against the two hex
// digits that stand there; the calculated value in calculated.
bool RecordChecksumGood(const uint8_t* record, size_t size, int& calculated);
// False for a bad checksum or a field that is no number of its form.
bool ParseHeader(const uint8_t* record, CSulvaneHeader& header);
bool ParseFix(const uint8_t* record, CSulvaneFix& fix);
// The records as the instrument sends them, CR LF ended (for the simulator and tests).
std::string FormatHeader(const CSulvaneHeader& header);
std::string FormatFix(const CSulvaneFix& fix);

// The IGC header lines of the flight and the lines of one fix (an "E" line
// with "PEV" before the "B" line of an event), without line ends.
std::vector<std::wstring> IgcHeaderLines(const CSulvaneHeader& header);
std::vector<std::wstring> IgcFixLines(const CSulvaneHeader& header, const CSulvaneFix& fix);
// The time of day of a fix, as a day fraction.
double FixTime(const CSulvaneHeader& header, const CSulvaneFix& fix);

struct CSulvaneWaypointRec {
  std::string name, country;
  int32_t latitude = 0, longitude = 0;  // thousandths of a minute, north and east positive
  int altitude = 0;                     // metres
};

// The XOR of bytes 2 to size - 1.
uint8_t FrameXor(const uint8_t* bytes, size_t size);
// The 28 bytes before the XOR.
std::string BuildWaypointFrame(const CSulvaneWaypointRec& record);
// A whole 31-byte frame; false when its XOR is wrong (calculated, received set).
bool ParseWaypointFrame(const uint8_t* frame, CSulvaneWaypointRec& record, int& calculated, int& received);
// "@@RT" and the count; a whole 8-byte frame read back, false for a wrong XOR.
std::string BuildRouteFrame(int points);
bool ParseRouteFrame(const uint8_t* frame, int& points);
// Byte 4 is the XOR of bytes 2 and 3.
bool AckGood(const uint8_t* frame);

// A coordinate in thousandths of a minute as the 24-bit field and its last digit.
void SplitCoordinate(int32_t value, int32_t& field, int& digit);
int32_t JoinCoordinate(int32_t field, int digit);
// Names out: the first width characters, '_' for a blank and anything but a
// digit or an upper-case letter, padded with '_'. In: '_' a blank, trailing
// white space gone.
std::string FrameText(const std::string& text, size_t width);
std::string TextFromFrame(const uint8_t* bytes, size_t width);

}  // namespace sulvane
