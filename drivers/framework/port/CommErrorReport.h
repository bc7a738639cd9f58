#pragma once
// The line errors a port reports (framing, overrun, parity, break), logged so
// that a failed transfer can be told from a bad cable: the same errors within
// ten seconds are only counted, and the count goes out with the next line.
#include <cstdint>
#include <string>

namespace commerr {
inline constexpr uint32_t kOverrun = 0x2;
inline constexpr uint32_t kParity = 0x4;
inline constexpr uint32_t kFrame = 0x8;
inline constexpr uint32_t kBreak = 0x10;
inline constexpr uint32_t kRepeatMs = 10000;
}  // namespace commerr

class CCommErrorReport {
 public:
  // With error bits: the line to log ("  cce: ..."), or empty when it is held back.
  std::string Check(uint32_t bits, int inQueue, int outQueue);

 private:
  uint32_t m_lastBits = 0;
  uint32_t m_lastTick = 0;
  int m_heldBack = 0;
};
