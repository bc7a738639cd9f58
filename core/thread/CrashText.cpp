/*
 * Builds crash text piece by piece in a fixed array and encodes it into buffers the caller
 * supplies. The appenders all go through Put, which drops units once the array is full, so they
 * neither check for room nor report a cut. FormatExceptionText lays out the exception part with
 * them.
 */
#include "core/thread/CrashText.h"

CCrashText& CCrashText::Append(const char* ascii) {
  for (; *ascii; ++ascii) Put(static_cast<unsigned char>(*ascii));
  return *this;
}

CCrashText& CCrashText::Append(const char16_t* text) {
  for (; *text; ++text) Put(*text);
  return *this;
}

CCrashText& CCrashText::Append(const CCrashText& other) {
  for (size_t i = 0; i < other.m_length; ++i) Put(other.m_text[i]);
  return *this;
}

CCrashText& CCrashText::AppendHex(uint64_t value) {
  // A 64-bit value has at most 16 hex digits. They are found lowest first and put in reverse; the
  // do loop makes 0 print as one digit.
  char digits[16];
  int n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value);
  while (n) Put(static_cast<char16_t>(digits[--n]));
  return *this;
}

CCrashText& CCrashText::AppendPadded(uint64_t value, int width) {
  // The largest 64-bit value has 20 digits. Padding bypasses this array, so width may be larger: 7
  // with width 2 gives 07, while 1234 stays whole.
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  for (int i = n; i < width; ++i) Put(u'0');
  while (n) Put(static_cast<char16_t>(digits[--n]));
  return *this;
}

CCrashText& CCrashText::AppendUnsigned(uint64_t value) { return AppendPadded(value, 1); }

CCrashText& CCrashText::AppendSigned(int64_t value) {
  if (value < 0) {
    Put(u'-');
    // Negating as unsigned also works for the lowest int64_t, which has no positive counterpart in
    // the signed type.
    return AppendUnsigned(0 - static_cast<uint64_t>(value));
  }
  return AppendUnsigned(static_cast<uint64_t>(value));
}

size_t CCrashText::ToUtf16Le(unsigned char* out, size_t outSize) const {
  size_t n = 0;
  // Writes whole units only, so an odd last byte of the buffer stays unused.
  for (size_t i = 0; i < m_length && n + 2 <= outSize; ++i) {
    out[n++] = static_cast<unsigned char>(m_text[i] & 0xFF);
    out[n++] = static_cast<unsigned char>(m_text[i] >> 8);
  }
  return n;
}

size_t CCrashText::ToUtf8(char* out, size_t outSize) const {
  size_t n = 0;
  for (size_t i = 0; i < m_length; ++i) {
    uint32_t cp = m_text[i];
    // Joins a surrogate pair and skips its second half: 0xD83D and 0xDE00 give 0x1F600. A lone
    // half becomes the replacement character U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < m_length && m_text[i + 1] >= 0xDC00 && m_text[i + 1] <= 0xDFFF)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (m_text[++i] - 0xDC00);
    else if (cp >= 0xD800 && cp <= 0xDFFF)
      cp = 0xFFFD;
    char bytes[4];
    int len;
    if (cp < 0x80) {
      bytes[0] = static_cast<char>(cp);
      len = 1;
    } else if (cp < 0x800) {
      bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
      bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
      len = 2;
    } else if (cp < 0x10000) {
      bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
      bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
      len = 3;
    } else {
      bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
      bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
      len = 4;
    }
    // Stops before a character that does not fit whole, so the output never ends inside a
    // sequence.
    if (n + static_cast<size_t>(len) > outSize) break;
    for (int k = 0; k < len; ++k) out[n++] = bytes[k];
  }
  return n;
}

void FormatExceptionText(CCrashText& out, const char16_t* threadName, uint32_t code,
                         const plat::ExceptionRecord& record) {
  out.Append("Exception in thread ");
  if (threadName && *threadName)
    out.Append(threadName);
  else
    out.Append("MAIN");
  out.Append("\n  code: 0x").AppendHex(code);
  // Printed as signed 32-bit, so 0xFFFFFFFF appears as -1.
  out.Append("\n  flags: ").AppendSigned(static_cast<int32_t>(record.flags));
  out.Append("\n  chained: ").AppendUnsigned(record.chained ? 1 : 0);
  out.Append("\n  address: 0x").AppendHex(record.address).Append("\n");
  // Reads only the entries the count covers: none adds no line, and those after the second are not
  // shown.
  if (record.numberParameters == 1) {
    out.Append("  p: 0x").AppendHex(record.information[0]).Append("\n");
  } else if (record.numberParameters >= 2) {
    out.Append("  p1: 0x").AppendHex(record.information[0]);
    out.Append(", p2: 0x").AppendHex(record.information[1]).Append("\n");
  }
}
