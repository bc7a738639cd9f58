#pragma once
// Little-endian fields of a record, read within its length (a field beyond
// it reads as zero) and written into a record sized and zero-filled first.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tessar {

class CRecordReader {
 public:
  CRecordReader(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}
  size_t Length() const { return m_length; }
  uint8_t U8(size_t at) const { return at < m_length ? m_data[at] : 0; }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(U8(at) | (U8(at + 1) << 8)); }
  int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const { return U16(at) | (static_cast<uint32_t>(U16(at + 2)) << 16); }
  int32_t S32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  float F32(size_t at) const {
    const uint32_t bits = U32(at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // Each byte its character; cut at a zero byte; trimmed of white space.
  std::wstring Fixed(size_t at, size_t width) const;
  // The k-th zero-terminated text from an offset, in the ANSI code page.
  std::wstring Terminated(size_t at, int k) const;

 private:
  const uint8_t* m_data;
  size_t m_length;
};

class CRecordWriter {
 public:
  CRecordWriter(std::vector<uint8_t>& out, size_t length) : m_out(out) { m_out.assign(length, 0); }
  void U8(size_t at, uint8_t v) { Grow(at + 1)[at] = v; }
  void U16(size_t at, uint32_t v) { U8(at, uint8_t(v)), U8(at + 1, uint8_t(v >> 8)); }
  void U32(size_t at, uint32_t v) { U16(at, v & 0xFFFF), U16(at + 2, v >> 16); }
  void Bits(size_t at, uint32_t bits) { U32(at, bits); }
  void Blanks(size_t at, size_t n) {
    for (size_t i = 0; i < n; ++i) U8(at + i, ' ');
  }
  // Each character's low byte, cut or blank-padded to the width.
  void Fixed(size_t at, size_t width, const std::wstring& text);
  // Each character's low byte, then a zero; the position after it.
  size_t Terminated(size_t at, const std::wstring& text);

 private:
  std::vector<uint8_t>& Grow(size_t size) {
    if (m_out.size() < size) m_out.resize(size, 0);
    return m_out;
  }
  std::vector<uint8_t>& m_out;
};

}  // namespace tessar
