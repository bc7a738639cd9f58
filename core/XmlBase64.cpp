/*
 * Converts bytes to base64 text and back, with '*' in place of the usual '/' as the last digit, so
 * both directions must use this alphabet.
 */
#include "core/XmlBase64.h"

namespace xmlb64 {

static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+*";

static int IndexOf(wchar_t c) {
  for (int i = 0; i < 64; ++i)
    if (kAlphabet[i] == c) return i;
  return -1;
}

// A last group of one or two bytes is padded with '=': 0x4D 0x61 gives "TWE=". No bytes give an
// empty text.
std::wstring Encode(const uint8_t* bytes, size_t length) {
  std::wstring out;
  out.reserve((length + 2) / 3 * 4);
  for (size_t i = 0; i < length; i += 3) {
    size_t n = length - i < 3 ? length - i : 3;
    uint32_t group = bytes[i] << 16;
    if (n > 1) group |= bytes[i + 1] << 8;
    if (n > 2) group |= bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

// Padding, foreign characters and a short end all become -1, which ends their group of four after
// the bytes already complete; decoding goes on with the next group. "TWE=" gives 0x4D 0x61.
std::vector<uint8_t> Decode(const std::wstring& text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < text.size(); i += 4) {
    int idx[4];
    for (int k = 0; k < 4; ++k) idx[k] = i + k < text.size() ? IndexOf(text[i + k]) : -1;
    if (idx[0] < 0 || idx[1] < 0) continue;
    out.push_back(static_cast<uint8_t>(idx[0] << 2 | idx[1] >> 4));
    if (idx[2] < 0) continue;
    out.push_back(static_cast<uint8_t>((idx[1] << 4 & 0xF0) | idx[2] >> 2));
    if (idx[3] < 0) continue;
    out.push_back(static_cast<uint8_t>((idx[2] << 6 & 0xC0) | idx[3]));
  }
  return out;
}

}  // namespace xmlb64
