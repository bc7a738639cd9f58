// Device names in plain letters: each character through code page 437, then
// a table of the plain letter for every accented one.
#include <array>
#include <string_view>

#include "platform/os/text/codepage.h"
#include "waypoints/save/UploadChecks.h"

namespace {

constexpr uint32_t kCodePage437 = 437;

std::array<char, 256> MakeTable() {
  std::array<char, 256> table{};  // 0: dropped
  table[' '] = ' ';
  table['_'] = '_';
  for (int c = '0'; c <= '9'; ++c) table[size_t(c)] = char(c);
  for (int c = 'A'; c <= 'Z'; ++c) table[size_t(c)] = char(c);
  for (int c = 'a'; c <= 'z'; ++c) table[size_t(c)] = char(c);
  auto fill = [&table](size_t from, std::string_view letters) {
    for (char c : letters) table[from++] = c;
  };
  fill(0x80, "CueaaaaceeeiiiAAEaAooouuyOU");
  fill(0x9B, "o");
  fill(0x9F, "f");
  fill(0xA0, "aiounN");
  fill(0xAD, "i");
  fill(0xE0, "asGpSsmtPTOd");
  fill(0xED, "pec");
  return table;
}

// The character's code-page-437 byte, '_' when it has none.
unsigned char Byte437(wchar_t c) {
  std::string byte;
  if (!plat::WideToMultiByte(kCodePage437, std::wstring_view(&c, 1), byte) || byte.size() != 1) return '_';
  // The converter writes '?' for what the code page lacks.
  if (byte[0] == '?' && c != L'?') return '_';
  return static_cast<unsigned char>(byte[0]);
}

}  // namespace

std::wstring TransliterateName(const std::wstring& name) {
  static const std::array<char, 256> kTable = MakeTable();
  std::wstring out;
  for (wchar_t c : name)
    if (const char plain = kTable[Byte437(c)]) out += static_cast<wchar_t>(plain);
  return out;
}
