#pragma once
// The Western code pages (1252 and ISO 8859-1) converted by table: they are
// the ones a start converts with, and iconv would first load a module for
// each. The same replacements as the converter's: '?' for a character the
// page lacks, U+FFFD for a byte it leaves undefined.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

bool IsTableCodePage(uint32_t codePage);
void TableToWide(uint32_t codePage, std::string_view bytes, std::wstring& out);
void WideToTable(uint32_t codePage, std::wstring_view text, std::string& out);

// Where code page 1252 differs from Latin-1, bytes 0x80-0x9F: the character of
// such a byte, and the byte of such a character; 0 where the page has none.
wchar_t Cp1252HighCharacter(unsigned char byte);
unsigned char Cp1252HighByte(wchar_t c);

}  // namespace plat
