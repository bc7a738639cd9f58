/*
 * Converts the packed fields of the binary airspace format to program values and back. The
 * decoders turn unknown codes into 0, and the encoders write 0 for values without a code, so
 * neither side reports an error. Type and class share one byte, the two limit references share
 * another, and NOTAM times become minutes of a simplified calendar. The functions keep no state,
 * and reader and writer depend on each pair using the same ranges.
 */
#include "airspace/binary/BinaryAirspaceFormat.h"

#include <cmath>

#include "core/text/DayNumber.h"

uint16_t SwapBytes16(uint16_t v) { return static_cast<uint16_t>(v << 8 | v >> 8); }

uint32_t SwapBytes32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint64_t SwapBytes64(uint64_t v) {
  return static_cast<uint64_t>(SwapBytes32(static_cast<uint32_t>(v))) << 32 | SwapBytes32(static_cast<uint32_t>(v >> 32));
}

int DecodeAirspaceType(uint8_t b) {
  // Bit 7 and the low four bits form the type code; bits 4 to 6 belong to the class. Byte 0x32
  // gives code 2, so type 3, and class 3.
  const int code = b & 0x8F;
  if (code >= 1 && code <= 13) return code + 1;
  if (code == 15) return 16;
  if (code >= 128 && code <= 136) return code - 111;
  // Codes 13 and 137 both mean type 14; the encoder writes 13.
  if (code == 137) return 14;
  if (code >= 138 && code <= 143) return code - 111;
  return 0;
}

int DecodeAirspaceClass(uint8_t b) {
  const int c = b >> 4;
  return c >= 1 && c <= 7 ? c : 0;
}

int DecodeLimitRef(uint8_t nibble) {
  const int r = nibble & 0x0F;
  return r >= 1 && r <= 5 ? r : 0;
}

uint8_t EncodeAirspaceTypeByte(int type, int airspaceClass) {
  int code = 0;
  if (type >= 2 && type <= 13) code = type - 1;
  else if (type == 14) code = 13;
  else if (type == 16) code = 15;
  else if (type >= 17 && type <= 25) code = type + 111;
  else if (type >= 27 && type <= 32) code = type + 111;
  const int c = airspaceClass >= 1 && airspaceClass <= 7 ? airspaceClass : 0;
  return static_cast<uint8_t>(code | c << 4);
}

uint8_t EncodeLimitRefsByte(int lowerRef, int upperRef) {
  auto ref = [](int r) { return r >= 1 && r <= 5 ? r : 0; };
  return static_cast<uint8_t>(ref(lowerRef) | ref(upperRef) << 4);
}

// A day is 1440 minutes, a month 31 days (44640) and a year 12 such months (535680). So 46141 is 2
// February 2000, 01:01.
double DecodeNotamMinutes(uint32_t m) {
  const int minute = static_cast<int>(m % 60);
  const int hour = static_cast<int>(m / 60 % 24);
  const int day = static_cast<int>(m / 1440 % 31) + 1;
  const int month = static_cast<int>(m / 44640 % 12) + 1;
  const int year = static_cast<int>(m / 535680) + 2000;
  return MakeDate(year, month, day) + MakeTime(hour, minute, 0, 0);
}

uint32_t EncodeNotamMinutes(double time) {
  int year, month, day, hour, minute, second, ms;
  SplitDate(time, year, month, day);
  SplitTime(time - std::floor(time), hour, minute, second, ms);
  if (year < 2000) return 0;
  // The cap is 100 years of 535680 minutes. It still fits the 26 bits of a record's time field and
  // stays below kNoEnd.
  if (year >= 2100) return 53568000;
  if (minute > 59) minute = 59;
  if (hour > 23) hour = 23;
  if (day < 1) day = 1;
  if (day > 31) day = 31;
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  return static_cast<uint32_t>(minute + 60 * hour + 1440 * (day - 1) + 44640 * (month - 1) + 535680 * (year - 2000));
}

int NotamLetterValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}
