#pragma once
// Conversions between wide texts and the 8-bit texts of a Windows code page
// (1252, 1250, 932 ... and 65001 for UTF-8), done by iconv; the Western ones
// by table (table_code_page.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

inline constexpr uint32_t CP_ACP = 0;       // the ANSI code page of the user's locale
inline constexpr uint32_t CP_UTF8 = 65001;

// Both replace what the other side cannot show: a character missing from the
// code page becomes '?', a byte sequence that is not valid in it U+FFFD. They
// return false, leaving out empty, only when the code page is not available.
// out is overwritten; its capacity is reused.
bool WideToMultiByte(uint32_t codePage, std::wstring_view text, std::string& out);
bool MultiByteToWide(uint32_t codePage, std::string_view bytes, std::wstring& out);

}  // namespace plat
