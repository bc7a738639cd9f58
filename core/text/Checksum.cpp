/*
 * Runs bytes through CRC-8, CRC-32 and Adler-32, each kept as a running value that can be fed in
 * parts. CRC-8 looks its steps up in a table built at compile time, while the other two hand their
 * bytes to zlib through one splitting loop. The one-shot functions feed a fresh object and return
 * its value, and the stream version does the same chunk by chunk.
 */
#include "core/text/Checksum.h"

#include <zlib.h>

#include <array>
#include <limits>

#include "core/io/Strm.h"

namespace {

// Polynomial x^8 + x^5 + x^4 + 1, least significant bit first.
constexpr std::array<uint8_t, 256> MakeCrc8Table() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    uint8_t crc = static_cast<uint8_t>(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ 0x8C) : crc >> 1;
    table[i] = crc;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kCrc8Table = MakeCrc8Table();
static_assert(kCrc8Table[1] == 0x5E && kCrc8Table[7] == 0x83);

// zlib takes lengths as uInt; longer inputs go in pieces.
template <typename Fn>
uLong InPieces(uLong value, const void* bytes, size_t length, Fn fn) {
  auto* p = static_cast<const Bytef*>(bytes);
  // With no bytes fn is not called, so value comes back unchanged even for a null pointer, which
  // zlib itself answers with its start value.
  while (length > 0) {
    const uInt n = length > std::numeric_limits<uInt>::max() ? std::numeric_limits<uInt>::max() : static_cast<uInt>(length);
    value = fn(value, p, n);
    p += n;
    length -= n;
  }
  return value;
}

}  // namespace

void CCrc8::Update(uint8_t byte) { m_value = kCrc8Table[m_value ^ byte]; }

void CCrc8::Update(const void* bytes, size_t length) {
  auto* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < length; ++i) Update(p[i]);
}

uint8_t Crc8(const void* bytes, size_t length) {
  CCrc8 crc;
  crc.Update(bytes, length);
  return crc.GetValue();
}

void CCrc32::Update(const void* bytes, size_t length) {
  m_value = static_cast<uint32_t>(InPieces(m_value, bytes, length, crc32));
}

uint32_t Crc32(const void* bytes, size_t length) {
  CCrc32 crc;
  crc.Update(bytes, length);
  return crc.GetValue();
}

uint32_t Crc32OfStream(CStrm* stream) {
  if (!stream) return 0;
  uint32_t start = 0;
  // A seek by 0 reports the position, which is needed at the end to put the stream back; a stream
  // that cannot tell it gives 0 unread.
  if (stream->Seek(0, STRM_CURRENT, &start) != STRM_OK) return 0;
  CCrc32 crc;
  uint8_t chunk[1024];
  uint32_t count = 0;
  while (stream->Read(chunk, sizeof chunk, &count) == STRM_OK && count > 0) crc.Update(chunk, count);
  stream->Seek(static_cast<int32_t>(start), STRM_BEGIN, nullptr);
  return crc.GetValue();
}

uint32_t Adler32Update(uint32_t adler, const void* bytes, size_t length) {
  return static_cast<uint32_t>(InPieces(adler, bytes, length, adler32));
}
