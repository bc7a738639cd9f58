#pragma once
// Unicode conversions between the system's wide user texts (std::wstring, one
// code point per wchar_t) and 8-bit UTF-8 or UTF-16LE byte texts. Invalid input
// becomes U+FFFD; nothing is silently dropped.
#include <string>
#include <string_view>

namespace plat {

inline constexpr wchar_t kReplacementChar = 0xFFFD;

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);

// UTF-16LE code units as bytes (what the handheld stored on disk), with
// surrogate pairs for characters beyond the basic plane.
std::string WideToUtf16Le(std::wstring_view text);
std::wstring Utf16LeToWide(std::string_view bytes);
std::wstring Utf16BeToWide(std::string_view bytes);

}  // namespace plat
