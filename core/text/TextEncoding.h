#pragma once
// Detection of a text file's encoding from its first bytes.
#include <cstddef>
#include <cstdint>

enum class TextEncoding { kEightBit, kUtf16Le, kUtf16Be };

struct DetectedEncoding {
  TextEncoding encoding;
  size_t markLength;  // bytes of the byte-order mark, 0 without one
};

// Byte-order marks FF FE, FE FF and EF BB BF; without one, a text of exactly six
// bytes with every other byte zero counts as UTF-16 of that byte order.
DetectedEncoding DetectTextEncoding(const uint8_t* bytes, size_t length);
