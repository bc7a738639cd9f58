#pragma once
// Wide texts stored compactly: UTF-8 or UTF-16 code units, each text ended by
// a zero unit. In UTF-8 every wchar_t value but zero survives the round trip,
// also one that is no character (a lone surrogate, a value beyond U+10FFFF:
// the long forms of the first UTF-8); UTF-16 is offered only for texts of
// real characters (Utf16Units says so).
#include <cstddef>
#include <string>
#include <string_view>

namespace packed_text {

inline constexpr size_t kNotUtf16 = size_t(-1);

// Units the text takes in each form, without its end; utf16 kNotUtf16 when
// UTF-16 would not give the same wide text back.
struct SPackedUnits {
  size_t utf8 = 0;
  size_t utf16 = 0;
};
SPackedUnits CountUnits(std::wstring_view text);
// Writes the text and its zero end; returns the unit after the end.
char* PutUtf8(std::wstring_view text, char* out);
char16_t* PutUtf16(std::wstring_view text, char16_t* out);
// The text starting at the units, up to the zero end, appended to out (when
// given); returns the unit after the end.
const char* GetUtf8(const char* units, std::wstring* out);
const char16_t* GetUtf16(const char16_t* units, std::wstring* out);

}  // namespace packed_text
