/*
 * Turns a packet into the bytes sent on the line and back again. The receiving side calls
 * FindFrame on its buffer until a frame is complete, then hands just that frame to ParseFrame,
 * which removes the doubling and checks size and checksum. No state is kept between calls, so the
 * caller holds the buffer and drops the bytes itself.
 */
#include "drivers/tessar/link/TessarFrame.h"

namespace tessar {

uint8_t FrameChecksum(uint8_t id, const uint8_t* data, size_t length) {
  unsigned sum = id + static_cast<unsigned>(length);
  for (size_t i = 0; i < length; ++i) sum += data[i];
  // Id 6, size 2 and data 0A 00 add up to 18, so the checksum is 238 and the total 256, which is 0
  // in a byte.
  return static_cast<uint8_t>(-sum);
}

bool BuildFrame(uint8_t id, const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
  if (length > 255 || (!data && length)) return false;
  const auto stuffed = [&out](uint8_t b) {
    out.push_back(b);
    if (b == kDle) out.push_back(b);
  };
  out.push_back(kDle);
  // The id goes out unstuffed, so 0x10 and 0x03 cannot serve as ids: FindFrame would not see a
  // start.
  out.push_back(id);
  stuffed(static_cast<uint8_t>(length));
  for (size_t i = 0; i < length; ++i) stuffed(data[i]);
  stuffed(FrameChecksum(id, data, length));
  out.push_back(kDle);
  out.push_back(kEtx);
  return true;
}

FrameSpan FindFrame(const uint8_t* bytes, size_t count) {
  FrameSpan span;
  while (true) {
    size_t start = span.drop;
    while (start + 1 < count && !(bytes[start] == kDle && bytes[start + 1] != kDle && bytes[start + 1] != kEtx))
      ++start;
    if (start + 1 >= count) {
      // The last byte may be a DLE whose id has not arrived yet.
      span.drop = count ? count - 1 : 0;
      return span;
    }
    span.drop = start;
    size_t run = 0;
    for (size_t i = start + 2; i < count; ++i) {
      if (i - start >= kMaxFrameBytes) break;
      // Doubled data bytes give an even run: in 10 10 03 the 03 is data, in 10 10 10 03 it ends
      // the frame.
      if (bytes[i] == kEtx && run % 2 == 1) {
        span.end = i;
        span.complete = true;
        return span;
      }
      run = bytes[i] == kDle ? run + 1 : 0;
    }
    if (count - start <= kMaxFrameBytes) return span;  // more bytes may complete it
    // Only the false start is skipped; the search goes on right behind it, as a real frame may
    // begin inside.
    span.drop = start + 1;  // no frame is that long
  }
}

Packet ParseFrame(const uint8_t* frame, size_t length) {
  std::vector<uint8_t> plain;
  plain.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    plain.push_back(frame[i]);
    if (frame[i] == kDle && i + 1 < length && frame[i + 1] == kDle) ++i;
  }
  Packet packet;
  if (plain.size() >= 2) packet.id = plain[1];
  // DLE id size checksum DLE ETX at the least.
  if (plain.size() < 6) return packet;
  // What lies between size and checksum; the size byte never reaches past it.
  const size_t available = plain.size() - 6;
  const size_t size = plain[2];
  const size_t take = size < available ? size : available;
  packet.data.assign(plain.begin() + 3, plain.begin() + 3 + static_cast<long>(take));
  if (size != available) return packet;
  unsigned sum = 0;
  // Runs from the id through the checksum, leaving out the first DLE and the closing DLE and ETX.
  for (size_t i = 1; i < plain.size() - 2; ++i) sum += plain[i];
  packet.checksumOk = (sum & 0xFF) == 0;
  return packet;
}

}  // namespace tessar
