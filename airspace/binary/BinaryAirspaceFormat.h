#pragma once
// The binary airspace and NOTAM file (".qvb", ".lxa"): header, a table of
// fixed-size records and a geometry area of tagged sub-records. Offsets and
// codes of the plain little-endian layout, and the decoding and encoding of
// its packed fields.
#include <cstdint>
#include <cstring>

namespace qvb {

inline constexpr uint8_t kMagic[4] = {0xC2, 'Q', 'V', 'B'};
inline constexpr int kHeaderSize = 210;
inline constexpr int kInfoOffset = 4;
inline constexpr int kInfoSize = 128;
inline constexpr int kByteOrder = 132;  // 1 little-endian, 0 big-endian
inline constexpr int kProtection = 133; // 0 plain, 1 scrambled body
inline constexpr int kRecordSize = 154;
inline constexpr int kElementSize = 158;
inline constexpr int kRecordCount = 162;
inline constexpr int kReserved = 166;
inline constexpr int kTableOffset = 198;
inline constexpr int kGeometryOffset = 202;
inline constexpr int kScale = 206;

// Record fields.
inline constexpr int kRecWest = 0;
inline constexpr int kRecNorth = 4;
inline constexpr int kRecEast = 8;
inline constexpr int kRecSouth = 12;
inline constexpr int kRecTypeClass = 16;
inline constexpr int kRecRefs = 17;
inline constexpr int kRecLower = 18;
inline constexpr int kRecUpper = 20;
inline constexpr int kRecGeometry = 22;
inline constexpr int kRecPause = 26;
inline constexpr int kRecNotamCode = 30;
inline constexpr int kRecNotamTimes = 34;
inline constexpr int kRecUsed = 42;

// Sub-record tags.
inline constexpr uint8_t kTagPoint = 0x01;
inline constexpr uint8_t kTagMove = 0x81;
inline constexpr uint8_t kTagAttribute = 0xA0;
inline constexpr uint8_t kTagNameBit = 0x40;
inline constexpr uint8_t kTagStation = 0xC0;
inline constexpr int kElementRead = 5;

inline constexpr uint32_t kNoEnd = 0x3FFFFFF;

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t Get64(const uint8_t* p) { return Get32(p) | static_cast<uint64_t>(Get32(p + 4)) << 32; }
inline float GetFloat(const uint8_t* p) {
  const uint32_t bits = Get32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put64(uint8_t* p, uint64_t v) {
  Put32(p, static_cast<uint32_t>(v));
  Put32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void PutFloat(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(p, bits);
}

}  // namespace qvb

uint16_t SwapBytes16(uint16_t v);
uint32_t SwapBytes32(uint32_t v);
// Each 32-bit half reversed and the halves exchanged.
uint64_t SwapBytes64(uint64_t v);

int DecodeAirspaceType(uint8_t typeClassByte);
int DecodeAirspaceClass(uint8_t typeClassByte);
int DecodeLimitRef(uint8_t nibble);
uint8_t EncodeAirspaceTypeByte(int type, int airspaceClass);
uint8_t EncodeLimitRefsByte(int lowerRef, int upperRef);

// NOTAM calendar minutes (from 2000, 31-day months, 12-month years) and day numbers.
double DecodeNotamMinutes(uint32_t minutes);
uint32_t EncodeNotamMinutes(double time);
// 1-26 for a letter of either case, else 0.
int NotamLetterValue(char letter);
