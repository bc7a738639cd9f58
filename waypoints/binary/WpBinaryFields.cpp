/*
 * Assembles values from single bytes, so neither the alignment of a field nor the byte order of
 * the host matters. The caller must make sure that the field lies within its data.
 */
#include "waypoints/binary/WpBinaryFields.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/os/text/codepage.h"

namespace wpbin {

float FloatAt(const uint8_t* p) {
  const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return std::bit_cast<float>(bits);
}

// The sign comes from the first byte: 0xFF 0x38 is -200.
int16_t Be16At(const uint8_t* p) { return static_cast<int16_t>(uint16_t(p[0]) << 8 | p[1]); }

std::wstring TextAt(const uint8_t* p, size_t slot) {
  const void* nul = std::memchr(p, 0, slot);
  size_t length = nul ? size_t(static_cast<const uint8_t*>(nul) - p) : slot;
  while (length > 0 && p[length - 1] == ' ') --length;
  const std::string_view bytes(reinterpret_cast<const char*>(p), length);
  std::wstring out(bytes.begin(), bytes.end());  // ASCII as it is
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Bytes from 0x80 up do not widen to the right characters, so the plain copy is replaced by a
  // code page conversion.
  if (!ascii) plat::MultiByteToWide(1252, bytes, out);
  return out;
}

bool IsPlausiblePosition(float latitude, float longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0f &&
         std::fabs(longitude) <= 180.0f;
}

}  // namespace wpbin
