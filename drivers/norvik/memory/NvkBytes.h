#pragma once
// Fields of the recorder's memory images: little-endian floats, big-endian
// integers and fixed-width texts padded with blanks and closed by a zero.
#include <cstdint>
#include <string>
#include <string_view>

namespace nvk {

float ReadFloatLe(const uint8_t* p);
void PutFloatLe(uint8_t* p, float value);
void PutBe16(uint8_t* p, uint32_t value);
void PutBe32(uint8_t* p, uint32_t value);
// The text cut to width - 1 characters, padded with blanks, then a zero byte.
void PutPaddedText(uint8_t* p, size_t width, std::string_view text);
// The field's text up to its zero byte (within width), blanks kept.
std::wstring FieldText(const uint8_t* p, size_t width);
// The same without leading and trailing blanks.
std::wstring TrimmedFieldText(const uint8_t* p, size_t width);

}  // namespace nvk
