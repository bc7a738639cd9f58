#pragma once
// The recorder's packed records: runs of 4-bit digits (high half first) that
// end with the first byte holding a 15. Digit 14 separates fields, 0-13 are
// base-14 digits. Fix records carry date, time, position and altitudes; a
// directory entry is the first fix, the last fix and the number of fixes.
#include <cstddef>
#include <cstdint>

namespace jov {

inline constexpr int kSeparator = 14, kEnd = 15;

// A record's bytes; its digits read as 15 past its end.
struct SPacked {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  int Digit(size_t i) const { return i / 2 >= length ? kEnd : (i & 1 ? bytes[i / 2] & 15 : bytes[i / 2] >> 4); }
  size_t Digits() const { return length * 2; }
};

// The length of the record at the start of data (through the byte with a 15),
// or the rest when none ends it.
size_t PackedRecordLength(const uint8_t* data, size_t size);

// A field's base-14 number from digit at: up to 5 digits; 6 or more read 0.
int PackedNumber(const SPacked& record, size_t at);
// A coordinate field in degrees (south and west negative).
double PackedCoordinate(const SPacked& record, size_t at);

struct SJovFix {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  double latitude = 0, longitude = 0;  // degrees
  int gnssAltitude = 0, pressureAltitude = 0;  // metres
  int fxa = 0, rex = 0, status = 0, enl = 0;  // as stored (fxa and rex in 15ths)
  int further[4] = {};
  bool Invalid() const { return status > 127; }
  bool PilotEvent() const { return (status & 4) != 0; }
};

// The fix that begins at digit start of the record.
SJovFix DecodePackedFix(const SPacked& record, size_t start = 0);

struct SJovDirectoryEntry {
  SJovFix first, last;
  int records = 0;
};
// False for a record of 10 bytes or less (not a flight).
bool DecodeDirectoryEntry(const SPacked& record, SJovDirectoryEntry& entry);

}  // namespace jov
