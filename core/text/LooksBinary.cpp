/*
 * Judges bytes by the share of control characters at their start, once UTF-16 with its many zero
 * bytes is ruled out.
 */
#include "core/text/LooksBinary.h"

#include "core/text/TextEncoding.h"

bool LooksLikeBinary(const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0) return false;
  // The detector's test for UTF-16 without a mark needs exactly six bytes, so longer input is cut
  // to six.
  if (DetectTextEncoding(bytes, length < 6 ? length : 6).encoding != TextEncoding::kEightBit) return false;
  constexpr size_t kLooked = 65536;
  const size_t looked = length < kLooked ? length : kLooked;
  size_t control = 0;
  for (size_t i = 0; i < looked; ++i) {
    const uint8_t b = bytes[i];
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A) ++control;
  }
  // Of 64 bytes, 2 control characters still pass as text and 3 do not.
  return control * 32 > looked;
}
