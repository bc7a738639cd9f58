#pragma once
// The frames of the traffic device's binary mode: a start byte 0x73, an
// 8-byte header (length, version, sequence, type, CRC; little-endian) and a
// payload, every byte after the start byte stuffed so that 0x73 appears only
// as a frame start (0x73 -> 78 31, 0x78 -> 78 55). The CRC is CRC-16/XMODEM
// over the header without its CRC field, then the payload.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestra {

inline constexpr uint8_t kFrameStart = 0x73;
inline constexpr uint8_t kEscape = 0x78;
inline constexpr uint8_t kEscapedStart = 0x31;
inline constexpr uint8_t kEscapedEscape = 0x55;
inline constexpr int kHeaderSize = 8;
// A received length at or above this is refused before any payload is read.
inline constexpr int kLengthLimit = 600;

inline constexpr uint8_t kPing = 0x01;
inline constexpr uint8_t kSetBaud = 0x02;
inline constexpr uint8_t kExit = 0x12;
inline constexpr uint8_t kSelectRecord = 0x20;
inline constexpr uint8_t kGetRecordInfo = 0x21;
inline constexpr uint8_t kGetIgcData = 0x22;
inline constexpr uint8_t kAck = 0xA0;

uint16_t Crc16(const uint8_t* bytes, size_t count, uint16_t crc = 0);

}  // namespace kestra

struct CKestraFrame {
  uint16_t length = kestra::kHeaderSize;  // header plus payload
  uint8_t version = 1;
  uint16_t sequence = 0;
  uint8_t type = 0;
  uint16_t crc = 0;
  std::vector<uint8_t> payload;

  // The header as it travels before stuffing.
  void PutHeader(uint8_t header[kestra::kHeaderSize]) const;
  void TakeHeader(const uint8_t header[kestra::kHeaderSize]);
  // The CRC of the header's first six bytes and the payload.
  uint16_t ComputeCrc() const;
  // The start byte and the stuffed header and payload, as sent.
  std::vector<uint8_t> Stuffed() const;
};

// A frame of the type with the payload, its length and CRC filled in.
CKestraFrame MakeKestraFrame(uint8_t type, uint16_t sequence, const std::vector<uint8_t>& payload);
