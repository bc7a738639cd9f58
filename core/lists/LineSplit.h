#pragma once
// Cutting 8-bit and UTF-16 text into lines: a line ends at a line feed (a
// carriage return right before it is dropped) or at the end of the data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CConverterBase;

// The data ends at its first zero byte (8-bit) or zero unit (UTF-16).
const uint8_t* FindTextEnd8(const uint8_t* start, const uint8_t* end);
const uint8_t* FindTextEnd16(const uint8_t* start, const uint8_t* end);

// The next line in [pos, end); pos moves past its line feed. False at the end.
bool NextLine8(const uint8_t*& pos, const uint8_t* end, const uint8_t*& line, size_t& length);
bool NextLine16(const uint8_t*& pos, const uint8_t* end, bool bigEndian, const uint8_t*& line, size_t& length);

size_t CountLineFeeds8(const uint8_t* start, const uint8_t* end);
size_t CountLineFeeds16(const uint8_t* start, const uint8_t* end, bool bigEndian);

// UTF-8 when the bytes are valid UTF-8, otherwise the converter's code page.
void DecodeLine8(CConverterBase& converter, const uint8_t* line, size_t length, std::wstring& out);
void DecodeLine16(const uint8_t* line, size_t length, bool bigEndian, std::wstring& out);

// Wide text cut into lines the same way; a line feed at the very end starts
// no further line.
std::vector<std::wstring> SplitWideLines(std::wstring_view text);
