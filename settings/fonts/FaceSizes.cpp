/*
 * Lists the installed font faces and works out the point sizes to offer for each. The enumeration
 * callbacks append to a local vector whose address travels through the LPARAM, which works because
 * the enumeration finishes before the call returns.
 */
#include "settings/fonts/FaceSizes.h"

#include <algorithm>
#include <cmath>

#include "platform/os/logfont.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"

namespace {

constexpr int kScalableSizes[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 36};

int CollectFace(const plat::ENUMLOGFONTW* font, const plat::TEXTMETRICW*, plat::DWORD type, plat::LPARAM param) {
  reinterpret_cast<std::vector<SFaceEntry>*>(param)->push_back(SFaceEntry{font->elfLogFont.lfFaceName, type, font->elfLogFont});
  return 1;
}

// Returning 1 keeps the enumeration going. A cell height of 16 with internal leading of 3 gives an
// em height of 13.
int CollectEmHeight(const plat::ENUMLOGFONTW*, const plat::TEXTMETRICW* metrics, plat::DWORD, plat::LPARAM param) {
  if (metrics) reinterpret_cast<std::vector<int>*>(param)->push_back(metrics->tmHeight - metrics->tmInternalLeading);
  return 1;
}

}  // namespace

std::vector<SFaceEntry> InstalledFaces() {
  std::vector<SFaceEntry> faces;
  plat::HDC dc = plat::GetDC(nullptr);
  plat::EnumFontFamilies(dc, nullptr, CollectFace, reinterpret_cast<plat::LPARAM>(&faces));
  plat::ReleaseDC(nullptr, dc);
  return faces;
}

std::vector<int> FixedFaceSizes(std::span<const int> emHeights, int dpi) {
  std::vector<int> sizes;
  if (dpi <= 0) return sizes;
  for (int height : emHeights) {
    // A point is 1/72 inch: 13 pixels at 96 dpi is 9.75, rounded to 10.
    const int points = static_cast<int>(std::lround(height * 72.0 / dpi));
    if (points > 0) sizes.push_back(points);
  }
  std::sort(sizes.begin(), sizes.end());
  // unique removes only neighbouring duplicates, so the sort has to come first.
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

std::vector<int> FaceSizes(const SFaceEntry& face, int dpi) {
  std::vector<int> sizes;
  if (!(face.type & plat::TRUETYPE_FONTTYPE)) {
    std::vector<int> heights;
    plat::HDC dc = plat::GetDC(nullptr);
    plat::EnumFontFamilies(dc, face.name.c_str(), CollectEmHeight, reinterpret_cast<plat::LPARAM>(&heights));
    plat::ReleaseDC(nullptr, dc);
    sizes = FixedFaceSizes(heights, dpi);
  }
  // Also reached by a fixed face when dpi is not positive, since FixedFaceSizes then returns
  // nothing.
  if (sizes.empty()) sizes.assign(std::begin(kScalableSizes), std::end(kScalableSizes));
  return sizes;
}
