/*
 * Unpacks records of 4-bit digits into numbers, coordinates, fixes and directory entries. Fields
 * are found by counting separators, apart from the date and time at fixed digits from the start of
 * a fix. Digits past the end read as 15, which ends a number, so a short record decodes without
 * reading beyond its bytes.
 */
#include "drivers/jov/flights/JovPacked.h"

namespace jov {

size_t PackedRecordLength(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if ((data[i] >> 4) == kEnd || (data[i] & 15) == kEnd) return i + 1;
  return size;
}

int PackedNumber(const SPacked& record, size_t at) {
  int value = 0, digits = 0;
  for (int d = record.Digit(at); d < kSeparator; d = record.Digit(++at)) {
    if (++digits > 5) return 0;
    value = value * 14 + d;
  }
  // A sixth digit runs into the end or a separator only after the loop.
  return value;
}

double PackedCoordinate(const SPacked& record, size_t at) {
  // Three digits hold the top 8 bits and the number after them the lower 16 of a signed 24-bit
  // fraction of a full circle. Digits 0, 4, 8 and then 0 give 64 * 65536 and 90 degrees; 0, 13, 10
  // give 192, which sets bit 23, and the result is -90.
  const int high = 196 * record.Digit(at) + 14 * record.Digit(at + 1) + record.Digit(at + 2);
  int32_t raw = static_cast<int32_t>((static_cast<uint32_t>(high) * 65536u + static_cast<uint32_t>(PackedNumber(record, at + 3))) & 0xFFFFFFu);
  if (raw & 0x800000) raw -= 0x1000000;
  return raw * 360.0 / 16777216.0;
}

namespace {

// Positions of the separators among the first span digits from start.
size_t FindSeparators(const SPacked& record, size_t start, size_t span, size_t most, size_t* at) {
  size_t n = 0;
  for (size_t i = start; i < start + span && i < record.Digits() && n < most; ++i)
    if (record.Digit(i) == kSeparator) at[n++] = i;
  return n;
}

int Pair(const SPacked& record, size_t at) { return 14 * record.Digit(at) + record.Digit(at + 1); }

}  // namespace

SJovFix DecodePackedFix(const SPacked& record, size_t start) {
  SJovFix fix;
  fix.year = Pair(record, start);
  // The digit at start + 2 is passed over; a month fits one base-14 digit.
  fix.month = record.Digit(start + 3);
  fix.day = Pair(record, start + 4);
  fix.hour = Pair(record, start + 6);
  fix.minute = Pair(record, start + 8);
  fix.second = Pair(record, start + 10);
  size_t sep[15];
  const size_t n = FindSeparators(record, start, 80, 15, sep);
  const auto field = [&](size_t k) { return k <= n ? PackedNumber(record, sep[k - 1] + 1) : 0; };
  if (n >= 1) fix.latitude = PackedCoordinate(record, sep[0] + 1);
  if (n >= 2) fix.longitude = PackedCoordinate(record, sep[1] + 1);
  // Stored with 1000 added: 1500 means 500 m.
  fix.gnssAltitude = field(3) - 1000;
  fix.pressureAltitude = field(4) - 1000;
  fix.fxa = field(5);
  fix.rex = field(6);
  fix.status = field(7);
  fix.enl = field(8);
  for (size_t k = 0; k < 4; ++k) fix.further[k] = field(9 + k);
  return fix;
}

bool DecodeDirectoryEntry(const SPacked& record, SJovDirectoryEntry& entry) {
  if (record.length <= 10) return false;
  size_t sep[25];
  const size_t n = FindSeparators(record, 0, 200, 25, sep);
  entry = SJovDirectoryEntry();
  entry.first = DecodePackedFix(record, 0);
  // Too few separators for a second fix: last and records stay zero, yet the entry counts as a
  // flight.
  if (n < 9) return true;
  // After an odd digit a new byte begins: with the ninth separator at digit 41 the last fix starts
  // at 42. If the ninth is at an even digit, the fix starts after the tenth.
  const bool odd = sep[8] & 1;
  const size_t lastAt = odd ? sep[8] + 1 : (n >= 10 ? sep[9] + 1 : record.Digits());
  entry.last = DecodePackedFix(record, lastAt);
  size_t k = odd ? 17 : 18;  // the 18th or 19th separator
  if (k < n && !(sep[k] & 1)) ++k;
  entry.records = k < n ? PackedNumber(record, sep[k] + 1) : 0;
  return true;
}

}  // namespace jov
