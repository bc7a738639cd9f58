/*
 * Turns fixes into runs of 4-bit digits and packs them two to a byte. FixDigits writes one fix;
 * PackedFix closes it as a record of its own, while DirectoryEntry strings two fixes and a count
 * into one record. Numbers vary in length, and 14 and 15 can delimit them because no base-14 digit
 * reaches 14.
 */
#include "tools/recorder-sim/jov/JovPackedWriter.h"

#include <cmath>

#include "tools/recorder-sim/flights/IgcFlight.h"

namespace jovsim {

namespace {

// Civil date of days since 1970-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Counts from 0000-03-01, which puts a leap day at the end of its year.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months run from March as 0, so January and February are 10 and 11 and need the extra year
  // added below.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

void Pair(CDigits& digits, int value) {
  digits.Digit(value / 14);
  digits.Digit(value % 14);
}

}  // namespace

// The loop runs at least once, so zero still gives a digit. 300 becomes 1, 7, 6.
void CDigits::Number(uint32_t value, int atLeast) {
  std::vector<uint8_t> reversed;
  do {
    reversed.push_back(static_cast<uint8_t>(value % 14));
    value /= 14;
  } while (value);
  while (static_cast<int>(reversed.size()) < atLeast) reversed.push_back(0);
  m_digits.insert(m_digits.end(), reversed.rbegin(), reversed.rend());
}

// A full circle is 2^24, and the mask wraps negative degrees: 90 gives 0x400000, -90 gives
// 0xC00000.
uint32_t Raw24(double degrees) {
  return static_cast<uint32_t>(std::llround(degrees * 16777216.0 / 360.0)) & 0xFFFFFFu;
}

void CDigits::Coordinate(double degrees) {
  const uint32_t raw = Raw24(degrees);
  Number(raw >> 16, 3);
  Number(raw & 0xFFFF);
}

std::vector<uint8_t> CDigits::Packed() const {
  std::vector<uint8_t> digits = m_digits;
  digits.push_back(15);
  // The digit count must be even before pairing: 1 2 3 is packed as 12 3F, and 1 2 as 12 FF.
  if (digits.size() % 2) digits.push_back(15);
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(static_cast<uint8_t>(digits[i] << 4 | digits[i + 1]));
  return bytes;
}

void CDigits::EndFixInEntry() {
  Separator();
  if (m_digits.size() % 2) Separator();
}

void FixDigits(CDigits& digits, const CSourceFix& fix, const SFixExtras& extras) {
  // Rounds down before 1970 too: time -1 is day -1, second 86399.
  const int64_t days = fix.time >= 0 ? fix.time / 86400 : (fix.time - 86399) / 86400;
  const int64_t second = fix.time - days * 86400;
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  Pair(digits, y % 100);
  digits.Digit(0);
  digits.Digit(m);
  Pair(digits, d);
  Pair(digits, static_cast<int>(second / 3600));
  Pair(digits, static_cast<int>(second / 60 % 60));
  Pair(digits, static_cast<int>(second % 60));
  digits.Separator();
  digits.Coordinate(fix.latitude / 60000.0);
  digits.Separator();
  digits.Coordinate(fix.longitude / 60000.0);
  // The offset keeps altitudes down to -1000 representable; lower ones become 0. An invalid fix is
  // marked by bit 0x80 of the status.
  for (int value : {fix.gnssAltitude + 1000, fix.pressureAltitude + 1000, extras.fxa, extras.rex,
                    extras.status | (fix.valid ? 0 : 0x80), extras.enl}) {
    digits.Separator();
    digits.Number(static_cast<uint32_t>(value < 0 ? 0 : value));
  }
}

std::vector<uint8_t> PackedFix(const CSourceFix& fix, const SFixExtras& extras) {
  CDigits digits;
  FixDigits(digits, fix, extras);
  return digits.Packed();
}

std::vector<uint8_t> DirectoryEntry(const CSourceFix& first, const CSourceFix& last, uint32_t count) {
  CDigits digits;
  FixDigits(digits, first, {});
  digits.EndFixInEntry();
  FixDigits(digits, last, {});
  digits.EndFixInEntry();
  digits.Number(count);
  return digits.Packed();
}

}  // namespace jovsim
