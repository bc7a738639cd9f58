#include "core/text/PackedText.h"

#include <cstdint>

namespace packed_text {

namespace {

// Continuation bytes after the lead byte of a value of this size.
int Utf8Tail(uint32_t c) {
  if (c < 0x80) return 0;
  if (c < 0x800) return 1;
  if (c < 0x10000) return 2;
  if (c < 0x200000) return 3;
  if (c < 0x4000000) return 4;
  if (c < 0x80000000u) return 5;
  return 6;  // lead byte 0xFE: 36 bits, room for any 32-bit value
}

int Utf8TailOfLead(unsigned char lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  if (lead < 0xFE) return 5;
  return 6;
}

constexpr unsigned char kUtf8Lead[] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

}  // namespace

SPackedUnits CountUnits(std::wstring_view text) {
  SPackedUnits units{text.size(), text.size()};
  for (wchar_t w : text) {
    const uint32_t c = uint32_t(w);
    if (c < 0x80) continue;
    units.utf8 += size_t(Utf8Tail(c));
    // A surrogate of its own could pair up with its neighbour on the way back.
    if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) units.utf16 = kNotUtf16;
    else if (c >= 0x10000 && units.utf16 != kNotUtf16) ++units.utf16;
  }
  return units;
}

char* PutUtf8(std::wstring_view text, char* out) {
  for (wchar_t w : text) {
    if (uint32_t(w) < 0x80) {
      *out++ = char(w);
      continue;
    }
    const uint64_t c = uint32_t(w);  // wide enough for the 7-byte form's 36 bits
    const int tail = Utf8Tail(uint32_t(c));
    *out++ = char(kUtf8Lead[tail] | (tail == 0 ? c : (c >> (6 * tail)) & (0x3Fu >> tail)));
    for (int i = tail - 1; i >= 0; --i) *out++ = char(0x80 | ((c >> (6 * i)) & 0x3F));
  }
  *out++ = '\0';
  return out;
}

char16_t* PutUtf16(std::wstring_view text, char16_t* out) {
  for (wchar_t w : text) {
    const uint32_t c = uint32_t(w);
    if (c < 0x10000) {
      *out++ = char16_t(c);
    } else {
      *out++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
      *out++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  *out++ = u'\0';
  return out;
}

const char* GetUtf8(const char* units, std::wstring* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(units);
  while (*p) {
    if (*p < 0x80) {
      if (out) out->push_back(wchar_t(*p));
      ++p;
      continue;
    }
    const int tail = Utf8TailOfLead(*p);
    uint32_t c = tail == 0 ? *p : *p & (0x3Fu >> tail);
    ++p;
    for (int i = 0; i < tail; ++i) c = (c << 6) | (*p++ & 0x3Fu);
    if (out) out->push_back(wchar_t(c));
  }
  return reinterpret_cast<const char*>(p + 1);
}

const char16_t* GetUtf16(const char16_t* units, std::wstring* out) {
  const char16_t* p = units;
  while (*p) {
    uint32_t c = *p++;
    // Only pairs were written: a high surrogate is always followed by its low one.
    if (c >= 0xD800 && c < 0xDC00) c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00u);
    if (out) out->push_back(wchar_t(c));
  }
  return p + 1;
}

}  // namespace packed_text
