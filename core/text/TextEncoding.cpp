/*
 * Tells a text's encoding from its byte-order mark or, in a six-byte sample, from where the zero
 * bytes fall.
 */
#include "core/text/TextEncoding.h"

DetectedEncoding DetectTextEncoding(const uint8_t* b, size_t n) {
  if (n < 2) return {TextEncoding::kEightBit, 0};
  if (b[0] == 0xFF && b[1] == 0xFE) return {TextEncoding::kUtf16Le, 2};
  if (b[0] == 0xFE && b[1] == 0xFF) return {TextEncoding::kUtf16Be, 2};
  // UTF-8 with a mark is also reported as kEightBit; only markLength 3 tells it apart.
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return {TextEncoding::kEightBit, 3};
  if (n == 6) {
    if (b[0] && !b[1] && b[2] && !b[3] && b[4] && !b[5]) return {TextEncoding::kUtf16Le, 0};
    if (!b[0] && b[1] && !b[2] && b[3] && !b[4] && b[5]) return {TextEncoding::kUtf16Be, 0};
  }
  return {TextEncoding::kEightBit, 0};
}
