#pragma once
// The receivers' frame: DLE, packet id, size, data, checksum, DLE, ETX, with
// every 0x10 among size, data and checksum sent twice. Pure byte work, shared
// by the link and the simulator.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessar {

inline constexpr uint8_t kDle = 0x10, kEtx = 0x03;
// The longest frame: 255 data bytes, every stuffable byte doubled.
inline constexpr size_t kMaxFrameBytes = 4 + 2 * (1 + 255 + 1);

// Two's complement of the sum of id, size and data.
uint8_t FrameChecksum(uint8_t id, const uint8_t* data, size_t length);
// Appends the frame; false (nothing appended) for more than 255 bytes or null data with a length.
bool BuildFrame(uint8_t id, const uint8_t* data, size_t length, std::vector<uint8_t>& out);

// Where a frame starts and ends in received bytes.
struct FrameSpan {
  size_t drop = 0;   // bytes before the frame's start (or garbage to drop)
  size_t end = 0;    // index of the ETX, counted from the start of the buffer
  bool complete = false;
};
// The first frame start (0x10 followed by neither 0x10 nor 0x03) and its ETX
// (the first 0x03 after an odd run of 0x10). Without a start every byte but
// the last may be dropped. A start followed by more than a longest frame's
// bytes without an end is no frame: its DLE is dropped, so a device that
// never ends a frame cannot make the buffer grow without bound.
FrameSpan FindFrame(const uint8_t* bytes, size_t count);

struct Packet {
  uint8_t id = 0;
  std::vector<uint8_t> data;
  bool checksumOk = false;  // also false when the size byte claims more data than came
};
// Undoes the stuffing of bytes[0, length) (a whole frame from DLE to ETX).
Packet ParseFrame(const uint8_t* frame, size_t length);

}  // namespace tessar
