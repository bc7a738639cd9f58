#pragma once
// The D recorder's numbers as it sends them: hex text of its answers turned
// into bytes, and the bytes read as big-endian words, date-times, positions
// and declaration points. Every reader stays inside the bytes it is given:
// what lies past their end reads as 0.
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/ew/EwFlightRecord.h"

class CDolvinBytes {
 public:
  CDolvinBytes() = default;
  explicit CDolvinBytes(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  // Two hex digits a byte; a digit that is no hex digit counts 0.
  static CDolvinBytes FromHex(const std::string& text);

  size_t Size() const { return m_bytes.size(); }
  bool Has(size_t p, size_t n) const { return p + n <= m_bytes.size(); }
  uint8_t Byte(size_t p) const { return p < m_bytes.size() ? m_bytes[p] : 0; }
  uint16_t Word(size_t p) const { return static_cast<uint16_t>(Byte(p) << 8 | Byte(p + 1)); }
  // Year (two digits), month, day, hour, minute, second; a month or day of 0
  // gives the time of day alone.
  double DateTime(size_t p) const;
  // Flags, latitude degrees and minutes x 100, longitude likewise (7 bytes);
  // latitude and longitude in radians, kEwNone when absent.
  void Position(size_t p, double& latitude, double& longitude) const;
  // A 6-byte name and a position (13 bytes).
  CEwPoint Point(size_t p) const;
  std::wstring Text(size_t p, size_t n) const;

 private:
  std::vector<uint8_t> m_bytes;
};

// "%02X" for every byte.
std::string DolvinHex(const uint8_t* bytes, size_t n);
// Year modulo 100, month, day, hour, minute, second.
void DolvinPutDateTime(uint8_t* out, double days);
// The 13 bytes of a declared point; only the first six name characters count.
void DolvinPutPoint(uint8_t* out, const CEwPoint& point);
