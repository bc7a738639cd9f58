#pragma once
// A memory stream whose reads fail once a given number of bytes has been read.
#include <string>

#include "core/io/StrmMem.h"

namespace wptest {

class CFailingStrm : public CStrmMem {
 public:
  CFailingStrm(const std::string& text, uint32_t failAt)
      : CStrmMem(text.data(), uint32_t(text.size())), m_failAt(failAt) {}
  uint32_t Read(void* buffer, uint32_t length, uint32_t* count) override {
    if (m_read + length > m_failAt) return STRM_IO_ERROR;
    m_read += length;
    return CStrmMem::Read(buffer, length, count);
  }

 private:
  uint32_t m_failAt;
  uint32_t m_read = 0;
};

}  // namespace wptest
