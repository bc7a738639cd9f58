/*
 * Converts between wide text and the two single-byte Western pages one unit at a time, so the
 * result has as many units as the input. Characters outside 0x80-0x9F keep their number in both
 * directions; inside that range 1252 goes through one 32-entry table, read forwards for bytes and
 * searched for characters. The conversions do not check the page number themselves, so
 * IsTableCodePage has to be asked first.
 */
#include "platform/os/text/table_code_page.h"

namespace plat {
namespace {

constexpr uint32_t kWestern = 1252;
constexpr uint32_t kLatin1 = 28591;

// Bytes 0x80-0x9F of code page 1252; 0 where it defines no character.
constexpr wchar_t kWestern80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

wchar_t ByteToWide(uint32_t codePage, unsigned char byte) {
  if (codePage != kWestern || byte < 0x80 || byte >= 0xA0) return byte;
  const wchar_t c = Cp1252HighCharacter(byte);
  return c ? c : wchar_t(0xFFFD);
}

char WideToByte(uint32_t codePage, wchar_t c) {
  const auto code = static_cast<uint32_t>(c);  // a stray negative unit is no character
  // In Latin-1 0x80-0x9F are control characters with their own numbers, but in 1252 they must go
  // to the table: U+20AC becomes 0x80 there and '?' in Latin-1.
  if (code <= 0xFF && (codePage == kLatin1 || code < 0x80 || code >= 0xA0)) return static_cast<char>(code);
  const unsigned char high = codePage == kWestern ? Cp1252HighByte(c) : 0;
  return high ? static_cast<char>(high) : '?';
}

}  // namespace

wchar_t Cp1252HighCharacter(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kWestern80[byte - 0x80] : 0;
}

unsigned char Cp1252HighByte(wchar_t c) {
  // Zero marks the undefined entries, so without this test it would match the second one and
  // return 0x81.
  if (c == 0) return 0;
  for (int i = 0; i < 32; ++i)
    if (kWestern80[i] == c) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

bool IsTableCodePage(uint32_t codePage) { return codePage == kWestern || codePage == kLatin1; }

void TableToWide(uint32_t codePage, std::string_view bytes, std::wstring& out) {
  out.resize(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = ByteToWide(codePage, static_cast<unsigned char>(bytes[i]));
}

void WideToTable(uint32_t codePage, std::wstring_view text, std::string& out) {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i] = WideToByte(codePage, text[i]);
}

}  // namespace plat
