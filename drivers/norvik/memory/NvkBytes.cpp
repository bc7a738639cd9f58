/*
 * Converts single fields between host values and the recorder's bytes, shifting numbers byte by
 * byte so that neither host byte order nor pointer alignment matters. The number functions check
 * no bounds: the caller provides 2 or 4 bytes.
 */
#include "drivers/norvik/memory/NvkBytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "drivers/framework/exports/Cp1252.h"

namespace nvk {

float ReadFloatLe(const uint8_t* p) {
  const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return std::bit_cast<float>(bits);
}

void PutFloatLe(uint8_t* p, float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

void PutBe16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 8);
  p[1] = static_cast<uint8_t>(value);
}

void PutBe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void PutPaddedText(uint8_t* p, size_t width, std::string_view text) {
  // A width of 0 would make width - 1 wrap round to a huge size.
  if (width == 0) return;
  const size_t n = std::min(text.size(), width - 1);
  std::memcpy(p, text.data(), n);
  // With width 9, "ABC" becomes 3 letters, 5 blanks and the zero at p[8].
  std::memset(p + n, ' ', width - 1 - n);
  p[width - 1] = 0;
}

std::wstring FieldText(const uint8_t* p, size_t width) {
  const char* text = reinterpret_cast<const char*>(p);
  return Cp1252ToWide(std::string_view(text, strnlen(text, width)));
}

std::wstring TrimmedFieldText(const uint8_t* p, size_t width) {
  std::wstring text = FieldText(p, width);
  const size_t first = text.find_first_not_of(L' ');
  // A field of nothing but blanks counts as empty.
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

}  // namespace nvk
