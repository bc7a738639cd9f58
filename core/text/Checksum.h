#pragma once
// Checksums of files, records and device blocks: CRC-8 (Dallas/Maxim 1-Wire),
// CRC-32 (IEEE 802.3, as zlib and PNG) and Adler-32.
#include <cstddef>
#include <cstdint>

class CStrm;

class CCrc8 {
 public:
  void Reset() { m_value = 0; }
  void Update(uint8_t byte);
  void Update(const void* bytes, size_t length);
  uint8_t GetValue() const { return m_value; }

 private:
  uint8_t m_value = 0;
};

uint8_t Crc8(const void* bytes, size_t length);

class CCrc32 {
 public:
  void Reset() { m_value = 0; }
  void Update(uint8_t byte) { Update(&byte, 1); }
  void Update(const void* bytes, size_t length);
  uint32_t GetValue() const { return m_value; }

 private:
  uint32_t m_value = 0;  // the finished CRC of what came so far
};

uint32_t Crc32(const void* bytes, size_t length);

// CRC-32 from the stream's position to its end; the position is put back.
// 0 for a null stream.
uint32_t Crc32OfStream(CStrm* stream);

// Adler-32 continued over the bytes; start with 1.
uint32_t Adler32Update(uint32_t adler, const void* bytes, size_t length);
