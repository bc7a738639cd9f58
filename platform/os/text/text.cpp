/*
 * Converts between wide strings holding one code point per unit and UTF-8 or UTF-16 bytes. Each
 * direction walks its input once, through AppendUtf8, DecodeUtf8 or the Utf16ToWide template.
 * Whatever cannot stand for a character, such as a lone surrogate or a broken sequence, becomes
 * U+FFFD and the walk goes on, so no conversion reports failure.
 */
#include "platform/os/text/text.h"

#include <cstdint>

namespace plat {
namespace {

bool IsScalar(uint32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

void AppendUtf8(std::string& out, uint32_t cp) {
  if (!IsScalar(cp)) cp = kReplacementChar;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for example, splits into 0x2, 0x02 and 0x2C and gives the bytes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at bytes[i]; advances i past it (or past one bad byte).
uint32_t DecodeUtf8(std::string_view bytes, size_t& i) {
  const auto b0 = static_cast<uint8_t>(bytes[i]);
  int extra;
  // min is the smallest code point that needs this length. It exposes overlong forms: C0 80
  // decodes to 0, which is below 0x80, and is replaced.
  uint32_t cp, min;
  if (b0 < 0x80) { ++i; return b0; }
  if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
  else { ++i; return kReplacementChar; }
  size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    // The input may also end inside a sequence. The byte that breaks it is not consumed, so E2 41
    // gives U+FFFD and then 'A'; j starts past the lead byte, so the caller's loop still advances.
    if (j >= bytes.size() || (static_cast<uint8_t>(bytes[j]) & 0xC0) != 0x80) {
      i = j;  // resynchronise at the byte that broke the sequence
      return kReplacementChar;
    }
    cp = (cp << 6) | (static_cast<uint8_t>(bytes[j]) & 0x3F);
  }
  i = j;
  return (cp < min || !IsScalar(cp)) ? kReplacementChar : cp;
}

template <bool kLittle>
std::wstring Utf16ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  auto unit = [&](size_t k) -> uint32_t {
    auto lo = static_cast<uint8_t>(bytes[2 * k + (kLittle ? 0 : 1)]);
    auto hi = static_cast<uint8_t>(bytes[2 * k + (kLittle ? 1 : 0)]);
    return lo | (hi << 8);
  };
  const size_t units = bytes.size() / 2;
  for (size_t k = 0; k < units; ++k) {
    uint32_t u = unit(k);
    // A high surrogate counts only with a low one right after it. Otherwise it alone is replaced,
    // and the next unit is looked at afresh.
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
      uint32_t u2 = unit(k + 1);
      if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
        // D83D DE00, for example, gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00));
        ++k;
        continue;
      }
    }
    out += (u >= 0xD800 && u <= 0xDFFF) ? kReplacementChar : static_cast<wchar_t>(u);
  }
  if (bytes.size() % 2) out += kReplacementChar;  // a dangling byte is not dropped silently
  return out;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) AppendUtf8(out, static_cast<uint32_t>(c));
  return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
  std::wstring out;
  // Each decoded character uses up at least one byte, so this capacity is enough.
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) out += static_cast<wchar_t>(DecodeUtf8(bytes, i));
  return out;
}

std::string WideToUtf16Le(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  auto put = [&](uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  for (wchar_t wc : text) {
    auto cp = static_cast<uint32_t>(wc);
    if (!IsScalar(cp)) cp = kReplacementChar;
    if (cp >= 0x10000) {
      // What remains has 20 bits, ten for each surrogate: 0x1F600 leaves 0xF600, which gives D83D
      // and DE00.
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

std::wstring Utf16LeToWide(std::string_view bytes) { return Utf16ToWide<true>(bytes); }
std::wstring Utf16BeToWide(std::string_view bytes) { return Utf16ToWide<false>(bytes); }

}  // namespace plat
