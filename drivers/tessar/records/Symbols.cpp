// Texts as the receivers take them, and their symbol numbers against the
// waypoint styles of the system.
#include <cwctype>

#include "drivers/tessar/records/TessarRecords.h"

namespace tessar {

std::wstring FilterDeviceText(const std::wstring& text, bool blanks, bool dashes) {
  std::wstring out;
  for (wchar_t c : text) {
    // Raising the case first lets lower-case letters pass the A-Z test. Anything else is dropped,
    // not replaced: "Lake-1 b" with blanks but no dashes gives "LAKE1 B", and accented letters
    // vanish.
    const wchar_t u = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    if ((u >= L'0' && u <= L'9') || (u >= L'A' && u <= L'Z') || (u == L' ' && blanks) || (u == L'-' && dashes))
      out += u;
  }
  return out;
}

// Several symbols share a style, and an unlisted one gives style 1.
int StyleFromSymbol(int symbol) {
  switch (symbol) {
    case 37: return 8;
    case 164: return 12;
    case 8228: return 2;
    case 8233: return 14;
    case 8238: return 17;
    case 8239:
    case 16391:
    case 16392: return 16;
    case 8243: return 13;
    case 16384: return 6;
    case 16386: return 10;
    case 16387:
    case 16396:
    case 16397: return 9;
    case 16389:
    case 16390: return 3;
    case 16393:
    case 16394: return 5;
    default: return 1;
  }
}

// Not a full inverse: 16391 reads as style 16, which goes out as 8239. Styles 0 and 1 both give
// 18, which reads back as 1.
int SymbolFromStyle(int style) {
  switch (style) {
    case 2: return 8228;
    case 3: return 16390;
    case 5: return 16393;
    case 6: return 16384;
    case 8: return 37;
    case 9: return 16387;
    case 10: return 16386;
    case 12: return 164;
    case 13: return 8243;
    case 14: return 8233;
    case 16: return 8239;
    case 17: return 8238;
    default: return 18;
  }
}

}  // namespace tessar
