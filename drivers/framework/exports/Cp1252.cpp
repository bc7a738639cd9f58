/*
 * Converts between code page 1252 and wide characters by table, one character for one byte in both
 * directions.
 */
#include "drivers/framework/exports/Cp1252.h"

#include "platform/os/text/table_code_page.h"

std::wstring Cp1252ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    // A byte the code page leaves undefined stands for itself.
    const wchar_t c = plat::Cp1252HighCharacter(b);
    out += c ? c : wchar_t(b);
  }
  return out;
}

std::string WideToCp1252(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    // A zero from the table means no match, and the low byte is used: U+0141 becomes 0x41, "A".
    const unsigned char high = c >= 0x100 ? plat::Cp1252HighByte(c) : 0;
    out += static_cast<char>(high ? high : static_cast<unsigned char>(c & 0xFF));
  }
  return out;
}
