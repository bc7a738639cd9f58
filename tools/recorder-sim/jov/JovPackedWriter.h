#pragma once
// A GPS-NAV recorder's memory made from source flights: each fix a packed
// record of 4-bit digits (base 14, 14 a separator, 15 the end), the flight
// directory an entry of first fix, last fix and fix count per flight.
#include <cstddef>
#include <cstdint>
#include <vector>

struct CSourceFix;

namespace jovsim {

struct SFixExtras {
  int fxa = 0, enl = 0, rex = 0, status = 0;  // fxa and rex as stored (15ths)
};

class CDigits {
 public:
  void Digit(int d) { m_digits.push_back(static_cast<uint8_t>(d)); }
  void Separator() { Digit(14); }
  // A base-14 number, most significant digit first.
  void Number(uint32_t value, int atLeast = 1);
  // The raw 24-bit value: three digits of its high byte, then the low 16 bits.
  void Coordinate(double degrees);
  size_t Size() const { return m_digits.size(); }
  // Ends the record: a 15, and a 15 beside it when it lands in a high half.
  std::vector<uint8_t> Packed() const;
  // Within a directory entry: a 14 that ends a fix, and one more when it lands in a high half.
  void EndFixInEntry();

 private:
  std::vector<uint8_t> m_digits;
};

// The fix's digits (date, time, fields) without the end.
void FixDigits(CDigits& digits, const CSourceFix& fix, const SFixExtras& extras);
std::vector<uint8_t> PackedFix(const CSourceFix& fix, const SFixExtras& extras);
std::vector<uint8_t> DirectoryEntry(const CSourceFix& first, const CSourceFix& last, uint32_t count);
// The raw 24-bit coordinate of degrees, rounded.
uint32_t Raw24(double degrees);

}  // namespace jovsim
