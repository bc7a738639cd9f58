/*
 * Converts bytes to text and back by regrouping bits: base64 handles whole groups of three bytes
 * and four characters, while base32 streams bits through a small accumulator. Each decoder is one
 * template that serves both narrow and wide text. The digit helpers at the end map single
 * characters and keep no state.
 */
#include "core/text/BinaryText.h"

#include "core/text/NumberText.h"

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+*";
constexpr char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

template <typename Char>
int Base64Index(Char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '*') return 63;
  return -1;
}

// Up to two '=' may end the text; a last group of two or three characters
// counts as padded. Anything else outside the alphabet, or a last group of a
// single character, makes the whole text corrupt.
template <typename Char>
bool DecodeBase64(std::basic_string_view<Char> text, std::vector<uint8_t>& out) {
  out.clear();
  size_t end = text.size();
  size_t pads = 0;
  while (end > 0 && pads < 2 && text[end - 1] == '=') --end, ++pads;
  // A lone last character carries 6 bits, too few for a byte, and '=' after complete groups has
  // nothing to pad. "QQ", "QQ=" and "QQ==" all pass, as two characters remain.
  if (end % 4 == 1 || (pads > 0 && end % 4 == 0)) return false;
  out.reserve(end / 4 * 3 + 2);
  for (size_t at = 0; at < end; at += 4) {
    int index[4] = {0, 0, 0, 0};
    const size_t count = end - at < 4 ? end - at : 4;
    for (size_t k = 0; k < count; ++k) {
      index[k] = Base64Index(text[at + k]);
      if (index[k] < 0) {
        out.clear();
        return false;
      }
    }
    // The length check guarantees at least two characters here, enough for one byte. "TWFu" has
    // the indexes 19, 22, 5 and 46 and gives the bytes 77, 97 and 110.
    out.push_back(static_cast<uint8_t>(index[0] << 2 | index[1] >> 4));
    if (count > 2) out.push_back(static_cast<uint8_t>((index[1] << 4 & 0xF0) | index[2] >> 2));
    if (count > 3) out.push_back(static_cast<uint8_t>((index[2] << 6 & 0xC0) | index[3]));
  }
  return true;
}

// The 5-bit value of a typed base32 character, -1 to skip it, -2 when invalid.
int Base32Value(unsigned c) {
  c &= 0xFF;
  switch (c) {
    case '\t': case '\r': case '\n': case ' ': case '-': return -1;
    // Look-alike digits become letters before the range tests, which would otherwise reject them,
    // as the alphabet's digits are only 2 to 7.
    case '0': c = 'O'; break;
    case '1': c = 'L'; break;
    case '8': c = 'B'; break;
    default: break;
  }
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
  if (c >= '2' && c <= '7') return static_cast<int>(c - '2' + 26);
  return -2;
}

template <typename Char>
bool DecodeBase32(std::basic_string_view<Char> text, std::vector<uint8_t>& out) {
  out.clear();
  uint32_t bits = 0;
  int held = 0;
  for (Char c : text) {
    const int value = Base32Value(static_cast<unsigned>(c));
    if (value == -1) continue;
    // Unlike the base64 decoder, this leaves the bytes decoded so far in out, so a caller must
    // look at the result first.
    if (value == -2) return false;
    bits = (bits << 5 | static_cast<uint32_t>(value)) & 0xFFF;  // at most 12 bits are ever pending
    held += 5;
    if (held >= 8) {
      held -= 8;
      // The cast drops bits already written out, and the low held bits wait for the next
      // character. "ME" gives 12 and 4, so bits is 388 with 10 held; shifted by 2 that is 97.
      out.push_back(static_cast<uint8_t>(bits >> held));
    }
  }
  return true;
}

}  // namespace

bool Base64Encode(const void* bytes, int length, std::string& out) {
  out.clear();
  if (length <= 0) return true;
  auto* p = static_cast<const uint8_t*>(bytes);
  out.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
  for (int i = 0; i < length; i += 3) {
    const int n = length - i < 3 ? length - i : 3;
    // Missing bytes of the last group count as zero; the characters made only of such bits are
    // replaced by '=' below.
    const uint32_t group = p[i] << 16 | (n > 1 ? p[i + 1] << 8 : 0) | (n > 2 ? p[i + 2] : 0);
    out += kBase64[group >> 18 & 63];
    out += kBase64[group >> 12 & 63];
    out += n > 1 ? kBase64[group >> 6 & 63] : '=';
    out += n > 2 ? kBase64[group & 63] : '=';
  }
  return true;
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) { return DecodeBase64(text, out); }
bool Base64Decode(std::wstring_view text, std::vector<uint8_t>& out) { return DecodeBase64(text, out); }

bool Base32Encode(const void* bytes, int length, std::string& out) {
  out.clear();
  // At this limit length * 8 is 0x80000000, which still fits a 32-bit size_t in the reserve below.
  if (length < 0 || length > 0x10000000) return false;
  auto* p = static_cast<const uint8_t*>(bytes);
  out.reserve((static_cast<size_t>(length) * 8 + 4) / 5);
  uint32_t bits = 0;
  int held = 0;
  for (int i = 0; i < length; ++i) {
    // At most 4 bits are left over from the previous byte, so 12 bits hold everything pending.
    bits = (bits << 8 | p[i]) & 0xFFF;
    held += 8;
    while (held >= 5) {
      held -= 5;
      out += kBase32[bits >> held & 31];
    }
  }
  // The last bits move to the top of a 5-bit digit with zeros below. The single byte 97 leaves
  // 001, which becomes 00100, so the text is "ME".
  if (held > 0) out += kBase32[bits << (5 - held) & 31];
  return true;
}

bool Base32Decode(std::string_view text, std::vector<uint8_t>& out) { return DecodeBase32(text, out); }
bool Base32Decode(std::wstring_view text, std::vector<uint8_t>& out) { return DecodeBase32(text, out); }

char Base36Digit(int value) {
  if (value < 0 || value > 35) return '_';
  return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - 10);
}

int Base36Value(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
  // Failure is kNoValue here but -1 in HexDigitValue, so callers cannot share one test.
  return kNoValue;
}

int HexDigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}
