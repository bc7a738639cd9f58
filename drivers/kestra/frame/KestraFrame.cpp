/*
 * Builds frames for sending and converts headers both ways. MakeKestraFrame fills in the fields,
 * with the CRC last because it covers the others; Stuffed then gives the bytes for the line.
 * PutHeader and TakeHeader must keep the same byte layout, since ComputeCrc rebuilds the header
 * from the fields for received frames too.
 */
#include "drivers/kestra/frame/KestraFrame.h"

namespace kestra {

// Passing an earlier result as crc continues the sum over another buffer. From 0, the single byte
// 01 is shifted up to 8000 and its last step gives 1021.
uint16_t Crc16(const uint8_t* bytes, size_t count, uint16_t crc) {
  for (size_t i = 0; i < count; ++i) {
    crc = static_cast<uint16_t>(crc ^ (bytes[i] << 8));
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

}  // namespace kestra

using namespace kestra;

void CKestraFrame::PutHeader(uint8_t header[kHeaderSize]) const {
  header[0] = static_cast<uint8_t>(length);
  header[1] = static_cast<uint8_t>(length >> 8);
  header[2] = version;
  header[3] = static_cast<uint8_t>(sequence);
  header[4] = static_cast<uint8_t>(sequence >> 8);
  header[5] = type;
  header[6] = static_cast<uint8_t>(crc);
  header[7] = static_cast<uint8_t>(crc >> 8);
}

void CKestraFrame::TakeHeader(const uint8_t header[kHeaderSize]) {
  length = static_cast<uint16_t>(header[0] | header[1] << 8);
  version = header[2];
  sequence = static_cast<uint16_t>(header[3] | header[4] << 8);
  type = header[5];
  crc = static_cast<uint16_t>(header[6] | header[7] << 8);
}

uint16_t CKestraFrame::ComputeCrc() const {
  uint8_t header[kHeaderSize];
  PutHeader(header);
  // Bytes 6 and 7 hold the CRC itself and stay out of it.
  return Crc16(payload.data(), payload.size(), Crc16(header, 6));
}

namespace {

void PutStuffed(std::vector<uint8_t>& out, uint8_t byte) {
  if (byte == kFrameStart) {
    out.push_back(kEscape);
    out.push_back(kEscapedStart);
  } else if (byte == kEscape) {
    out.push_back(kEscape);
    out.push_back(kEscapedEscape);
  } else {
    out.push_back(byte);
  }
}

}  // namespace

std::vector<uint8_t> CKestraFrame::Stuffed() const {
  uint8_t header[kHeaderSize];
  PutHeader(header);
  std::vector<uint8_t> out;
  // Room for the worst case, every byte escaped: a 10-byte payload reserves 1 + 2 * 18 = 37.
  out.reserve(1 + 2 * (kHeaderSize + payload.size()));
  out.push_back(kFrameStart);
  for (uint8_t b : header) PutStuffed(out, b);
  for (uint8_t b : payload) PutStuffed(out, b);
  return out;
}

CKestraFrame MakeKestraFrame(uint8_t type, uint16_t sequence, const std::vector<uint8_t>& payload) {
  CKestraFrame frame;
  // The field has 16 bits, so a payload may have at most 65527 bytes.
  frame.length = static_cast<uint16_t>(kHeaderSize + payload.size());
  frame.sequence = sequence;
  frame.type = type;
  frame.payload = payload;
  frame.crc = frame.ComputeCrc();
  return frame;
}
