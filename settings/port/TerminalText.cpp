/*
 * Turns typed text into the bytes to send. ExpandTerminalText replaces the escapes first, narrows
 * the result to one byte per character and only then takes the checksum, so the sum covers the
 * bytes as sent. WithChecksum puts the same kind of sum into wide text.
 */
#include "settings/port/TerminalText.h"

#include <cstdio>
#include <cwctype>

namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  c = static_cast<wchar_t>(std::towupper(c));
  return c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
}

// XOR of the bytes between the leading '$' or '!' and the end.
unsigned Checksum(const std::string& sentence) {
  unsigned sum = 0;
  for (size_t i = 1; i < sentence.size(); ++i) sum ^= static_cast<unsigned char>(sentence[i]);
  return sum;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  // One byte per character, so codes up to FF from an escape come through unchanged.
  for (wchar_t c : text) out += static_cast<char>(c <= 0xFF ? c : L'?');
  return out;
}

std::string HexByte(unsigned value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
  return digits;
}

// The escapes replaced while they are well formed; the rest stays as typed.
std::wstring ReplaceEscapes(const std::wstring& typed) {
  // Case is folded one character at a time, so a position found in upper is valid in typed.
  std::wstring upper = typed;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  std::wstring out;
  size_t from = 0;
  for (size_t at = upper.find(L"HEX(", from); at != std::wstring::npos; at = upper.find(L"HEX(", from)) {
    const size_t open = at + 4;
    const size_t close = typed.find(L')', from);
    // One or two digits are accepted. HEX(41) at the start has open 4 and close 6, giving 4 * 16 +
    // 1 = 65, the letter A.
    if (close == std::wstring::npos || close < open || close - open > 2 || close == open) break;
    int value = 0;
    bool good = true;
    for (size_t i = open; i < close; ++i) {
      const int digit = HexDigit(typed[i]);
      good = good && digit >= 0;
      value = value * 16 + digit;
    }
    if (!good) break;
    out += typed.substr(from, at - from);
    out += static_cast<wchar_t>(value);
    from = close + 1;
  }
  return out + typed.substr(from);
}

}  // namespace

std::string ExpandTerminalText(const std::wstring& typed) {
  std::string text = Narrow(ReplaceEscapes(typed));
  if (text.empty()) return text;
  if ((text[0] == '$' || text[0] == '!') && text.size() > 1 && text.back() == '*') {
    // The star goes before the sum is taken: "$AB*" becomes "$AB", 41 xor 42 is 03, and "*03" with
    // CR LF follows.
    text.pop_back();
    text += "*" + HexByte(Checksum(text)) + "\r\n";
  }
  if (text.back() != '\r' && text.back() != '\n') text += "\r\n";
  return text;
}

std::wstring WithChecksum(const std::wstring& typed) {
  if (typed.empty() || (typed[0] != L'$' && typed[0] != L'!')) return typed + L"*";
  std::wstring body = typed;
  if (body.size() >= 3 && body[body.size() - 3] == L'*') body.resize(body.size() - 3);
  const std::string sum = HexByte(Checksum(Narrow(body)));
  return body + L"*" + std::wstring(sum.begin(), sum.end());
}
