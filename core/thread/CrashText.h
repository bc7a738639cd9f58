#pragma once
// Fixed-size UTF-16 text for crash reports. Nothing here allocates or locks, so
// a report can be put together inside a signal handler; text beyond the
// capacity is cut off.
#include <cstddef>
#include <cstdint>

#include "platform/os/thread/crash_guard.h"

class CCrashText {
 public:
  static constexpr size_t kCapacity = 2048;

  CCrashText& Append(const char* ascii);
  CCrashText& Append(const char16_t* text);
  CCrashText& Append(const CCrashText& other);
  CCrashText& AppendHex(uint64_t value);   // upper case, no leading zeros
  CCrashText& AppendUnsigned(uint64_t value);
  CCrashText& AppendSigned(int64_t value);
  // Decimal with at least `width` digits, zero-padded.
  CCrashText& AppendPadded(uint64_t value, int width);

  const char16_t* Data() const { return m_text; }
  size_t Length() const { return m_length; }
  void Clear() { m_length = 0; }
  // UTF-16LE bytes of the text into out (2 bytes per unit); returns the bytes written.
  size_t ToUtf16Le(unsigned char* out, size_t outSize) const;
  // UTF-8 bytes; returns the bytes written.
  size_t ToUtf8(char* out, size_t outSize) const;

 private:
  void Put(char16_t c) {
    if (m_length < kCapacity) m_text[m_length++] = c;
  }
  char16_t m_text[kCapacity];
  size_t m_length = 0;
};

// The exception part of a report: the thread ("MAIN" without a name), the code
// handed to the filter, and the record's flags, chain, address and parameters.
void FormatExceptionText(CCrashText& out, const char16_t* threadName, uint32_t code,
                         const plat::ExceptionRecord& record);
