#pragma once
// The point sizes the fonts page offers for a face: a scalable face takes
// the one list; a face made in fixed sizes only those the system reports.
#include <span>
#include <string>
#include <vector>

#include "platform/os/logfont.h"
#include "platform/os/types.h"

struct SFaceEntry {
  std::wstring name;
  plat::DWORD type = 0;  // the enumeration's font type (TRUETYPE_FONTTYPE: scalable)
  plat::LOGFONTW logFont{};  // as the enumeration gave it
};

// The faces the system offers, one entry a family.
std::vector<SFaceEntry> InstalledFaces();
// Fixed sizes from the em heights (cell height less internal leading) in
// pixels at the screen's dots per inch: rounded to points, ascending, once each.
std::vector<int> FixedFaceSizes(std::span<const int> emHeights, int dpi);
// The sizes offered for a face; the scalable list for a scalable face, or
// when a fixed face reports none.
std::vector<int> FaceSizes(const SFaceEntry& face, int dpi);
