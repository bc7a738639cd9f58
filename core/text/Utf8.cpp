/*
 * Checks and decodes UTF-8 with one shared scanner, SequenceAt, which measures the sequence at a
 * position and reports surrogate halves. IsValidUtf8 only steps through the lengths.
 * DecodeUtf8Text leaves ordinary runs to the platform decoder and interrupts them only for
 * surrogate halves, which it joins or replaces itself.
 */
#include "core/text/Utf8.h"

#include <cstdint>

#include "platform/os/text/text.h"

namespace {

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence at i, 0 when it is malformed. For the
// three-byte form of a surrogate half, surrogate receives the half (else 0).
size_t SequenceAt(std::string_view bytes, size_t i, uint32_t& surrogate) {
  surrogate = 0;
  auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  const uint8_t lead = at(i);
  if (lead < 0x80) return 1;
  size_t length;
  uint8_t low = 0x80, high = 0xBF;  // range of the second byte
  // C0 and C1 could only start overlong forms of values below 0x80. The narrowed second-byte
  // ranges below likewise exclude overlong forms after E0 and F0, and values beyond U+10FFFF after
  // F4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!IsContinuation(at(i + k))) return 0;
  // ED A0 80 gives 0xD000 | 0x800 | 0, which is the half D800.
  if (lead == 0xED && at(i + 1) >= 0xA0)
    surrogate = 0xD000 | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  uint32_t surrogate;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = SequenceAt(bytes, i, surrogate);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool DecodeUtf8Text(std::string_view bytes, std::wstring& out) {
  out.clear();
  bool valid = true;
  size_t plainFrom = 0;  // start of the run that the platform decoder takes whole
  for (size_t i = 0; i < bytes.size();) {
    uint32_t half;
    const size_t length = SequenceAt(bytes, i, half);
    if (length == 0) {
      // The bad byte stays in the pending run, so it reaches the platform decoder with its
      // neighbours.
      valid = false;
      ++i;
      continue;
    }
    if (!half) {
      i += length;
      continue;
    }
    out += plat::Utf8ToWide(bytes.substr(plainFrom, i - plainFrom));
    uint32_t second = 0;
    // The halves D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600. A half without its
    // partner becomes the replacement character but does not make the text invalid.
    if (half < 0xDC00 && i + 3 < bytes.size() && SequenceAt(bytes, i + 3, second) == 3 && second >= 0xDC00) {
      out += static_cast<wchar_t>(0x10000 + ((half - 0xD800) << 10) + (second - 0xDC00));
      i += 6;
    } else {
      out += plat::kReplacementChar;
      i += 3;
    }
    plainFrom = i;
  }
  out += plat::Utf8ToWide(bytes.substr(plainFrom));
  return valid;
}
