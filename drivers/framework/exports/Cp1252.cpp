#include "drivers/framework/exports/Cp1252.h"

namespace {

// 0x80-0x9F; 0 where the code page has no character (the byte stands for itself).
constexpr wchar_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::wstring Cp1252ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    wchar_t c = b;
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80]) c = kHigh[b - 0x80];
    out += c;
  }
  return out;
}

std::string WideToCp1252(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    unsigned char b = static_cast<unsigned char>(c & 0xFF);
    if (c >= 0x100)
      for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) b = static_cast<unsigned char>(0x80 + i);
    out += static_cast<char>(b);
  }
  return out;
}
