#pragma once
// Walks the sub-records of one item in a decoded binary airspace file, with
// its own read position (any number of threads may walk one file at once).
#include <cstdint>

struct CSubRecord {
  uint8_t tag = 0;
  uint8_t b[4] = {};
  int16_t Dx() const { return static_cast<int16_t>(b[0] | b[1] << 8); }
  int16_t Dy() const { return static_cast<int16_t>(b[2] | b[3] << 8); }
};

class CSubRecordWalk {
 public:
  CSubRecordWalk(const uint8_t* data, uint32_t size, uint32_t offset, int elementSize)
      : m_data(data), m_size(size), m_pos(offset), m_elementSize(elementSize) {}

  // One element of element-size bytes (padding skipped); false at the end of the data.
  bool NextElement(CSubRecord& element) { return Next(element, m_elementSize); }
  // One 5-byte element (station and attribute elements follow the name directly).
  bool NextShortElement(CSubRecord& element) { return Next(element, 5); }
  // n raw bytes (texts); false when fewer are left (nothing consumed then).
  bool Bytes(uint32_t n, const uint8_t*& bytes);
  uint32_t Position() const { return m_pos; }

 private:
  // Inline: an airspace file's load walks every point of every outline.
  bool Next(CSubRecord& element, int size) {
    const uint32_t read = size < 5 ? static_cast<uint32_t>(size) : 5u;
    if (m_pos > m_size || m_size - m_pos < read) return false;
    element = CSubRecord{};
    element.tag = m_data[m_pos];
    for (uint32_t i = 1; i < read; ++i) element.b[i - 1] = m_data[m_pos + i];
    const uint32_t step = static_cast<uint32_t>(size);
    m_pos = m_size - m_pos < step ? m_size : m_pos + step;
    return true;
  }

  const uint8_t* m_data;
  uint32_t m_size;
  uint32_t m_pos;
  int m_elementSize;
};
