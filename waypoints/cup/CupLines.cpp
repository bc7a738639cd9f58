/*
 * Turns the raw bytes of a CUP line into wide text and recognises the line that ends the
 * waypoints, a test made on the decoded text.
 */
#include "waypoints/cup/CupLines.h"

#include <cwctype>

#include "core/text/Utf8.h"
#include "platform/codepage.h"

namespace {

constexpr uint32_t kCodePage1252 = 1252;

}  // namespace

void DecodeCupLine(std::string_view bytes, std::wstring& out) {
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    out.assign(bytes.begin(), bytes.end());
    return;
  }
  if (IsValidUtf8(bytes)) {
    DecodeUtf8Text(bytes, out);
    return;
  }
  if (!plat::MultiByteToWide(kCodePage1252, bytes, out)) DecodeUtf8Text(bytes, out);
}

bool IsRelatedTasksLine(std::wstring_view line) {
  // The sought text has hyphens, so a line without one is dismissed before the upper-cased copy is
  // made.
  if (line.find(L'-') == std::wstring_view::npos) return false;
  std::wstring upper(line);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper.find(L"-RELATED TASKS-") != std::wstring::npos;
}
