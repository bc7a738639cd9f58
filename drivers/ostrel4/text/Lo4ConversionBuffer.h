#pragma once
// The library's one scratch buffer of its text conversions: every request is
// widened into it and every answer narrowed into it before it is copied on.
// A plain {pointer, capacity} pair, empty when the library is loaded and
// freed when it is unloaded; only the caller's thread converts.
#include <cstddef>

namespace lo4 {

class CLo4ConversionBuffer {
 public:
  CLo4ConversionBuffer() = default;
  ~CLo4ConversionBuffer() { delete[] m_data; }
  CLo4ConversionBuffer(const CLo4ConversionBuffer&) = delete;
  CLo4ConversionBuffer& operator=(const CLo4ConversionBuffer&) = delete;

  // Room for a conversion that asks for n bytes: the buffer is kept while it
  // holds 3n bytes (a character of the code page takes up to three), else it
  // is replaced by one of (3n / 1024 + 1) x 1024 bytes. Its content is lost.
  char* Reserve(size_t n);
  char* Data() const { return m_data; }
  size_t Capacity() const { return m_capacity; }

 private:
  char* m_data = nullptr;
  size_t m_capacity = 0;
};

// The library-wide buffer.
CLo4ConversionBuffer& ConversionBuffer();

}  // namespace lo4
