#pragma once
// Bytes as text and digits of small number systems: base64 in the program's
// alphabet (binary values of the XML stores), base32 for hand-typed codes,
// base-36 digits (IGC short names, team codes) and hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Alphabet A-Z a-z 0-9 '+' '*' ('*' where RFC 4648 has '/'), '=' padding, no
// line breaks. An empty text for no bytes.
bool Base64Encode(const void* bytes, int length, std::string& out);
// Groups of four characters; a short last group counts as padded. False (and
// out empty) for a corrupt text: a character outside the alphabet, '=' other
// than at the end, a lone last character. Blanks are not skipped.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);
bool Base64Decode(std::wstring_view text, std::vector<uint8_t>& out);

// RFC 4648 alphabet, no padding. False (empty text) for a negative length or
// one above 0x10000000.
bool Base32Encode(const void* bytes, int length, std::string& out);
// Tolerant of typing: blanks, line breaks and '-' are skipped, lower case is
// upper case, '0' '1' '8' read as 'O' 'L' 'B'. False at the first other
// character. Leftover bits (fewer than 8) are dropped.
bool Base32Decode(std::string_view text, std::vector<uint8_t>& out);
bool Base32Decode(std::wstring_view text, std::vector<uint8_t>& out);

// '0'-'9' 'A'-'Z' for 0-35, '_' for anything else.
char Base36Digit(int value);
// 0-35 for '0'-'9' 'A'-'Z' (upper case only), kNoValue for anything else.
int Base36Value(wchar_t c);
// 0-15 for a hexadecimal digit of either case, -1 for anything else.
int HexDigitValue(wchar_t c);
