#pragma once
// The font families installed on the system, as fontconfig lists them: a
// scalable family is drawn at any size, a bitmap family only at the pixel
// sizes its files were made in.
#include <string>
#include <vector>

#include "platform/os/types.h"

namespace plat {

// The enumeration's type of a face made in fixed sizes (a scalable one is TRUETYPE_FONTTYPE).
inline constexpr DWORD RASTER_FONTTYPE = 1;

struct FontFamilyEntry {
  std::wstring name;
  bool scalable = true;
  std::vector<int> pixelSizes;  // a bitmap family's sizes, ascending, once each
};

// Every family name once, sorted; read once a run (a font installed later
// shows at the next start). Empty when fontconfig cannot be used.
const std::vector<FontFamilyEntry>& InstalledFontFamilies();

// The file that draws the family (no regard to case) nearest to the weight,
// slant and pixel size, with the strike of a bitmap file to take (0 for a
// scalable one); empty path when fontconfig has no such family.
struct FontFamilyFile {
  std::string path;
  int strike = 0;
  bool scalable = true;
};
FontFamilyFile FindFamilyFile(const std::wstring& family, bool bold, bool italic, int pixelSize);

}  // namespace plat
