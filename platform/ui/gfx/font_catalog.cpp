#include "platform/ui/gfx/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/os/text/text.h"

namespace plat {
namespace {

// The faces are read once and the answers kept, under one lock.
std::mutex& CatalogLock() {
  static std::mutex lock;
  return lock;
}

// One installed face as fontconfig described it.
struct CatalogFace {
  std::vector<std::wstring> families;
  std::vector<std::wstring> folded;  // the families without regard to case
  std::string file;
  bool scalable = true;
  std::vector<int> pixelSizes;  // the strikes of a bitmap file, in the file's order
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

std::wstring Folded(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

CatalogFace Describe(FcPattern* font) {
  CatalogFace face;
  FcChar8* text = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &text) == FcResultMatch; ++i) {
    face.families.push_back(Utf8ToWide(reinterpret_cast<const char*>(text)));
    face.folded.push_back(Folded(face.families.back()));
  }
  if (FcPatternGetString(font, FC_FILE, 0, &text) == FcResultMatch) face.file = reinterpret_cast<const char*>(text);
  FcBool scalable = FcTrue;
  face.scalable = FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable;
  double size = 0;
  for (int i = 0; !face.scalable && FcPatternGetDouble(font, FC_PIXEL_SIZE, i, &size) == FcResultMatch; ++i)
    face.pixelSizes.push_back(static_cast<int>(std::lround(size)));
  FcPatternGetInteger(font, FC_WEIGHT, 0, &face.weight);
  FcPatternGetInteger(font, FC_SLANT, 0, &face.slant);
  return face;
}

// Every installed face, read once; fontconfig is closed again afterwards, as
// nothing else of the program asks it.
std::vector<CatalogFace> ListFaces() {
  std::vector<CatalogFace> faces;
  if (!FcInit()) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_SCALABLE, FC_PIXEL_SIZE, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* listed = pattern && wanted ? FcFontList(nullptr, pattern, wanted) : nullptr;
  for (int f = 0; listed && f < listed->nfont; ++f) faces.push_back(Describe(listed->fonts[f]));
  if (listed) FcFontSetDestroy(listed);
  if (wanted) FcObjectSetDestroy(wanted);
  if (pattern) FcPatternDestroy(pattern);
  FcFini();
  return faces;
}

const std::vector<CatalogFace>& Faces() {
  static const std::vector<CatalogFace> faces = ListFaces();
  return faces;
}

std::vector<FontFamilyEntry> CollectFamilies() {
  std::map<std::wstring, FontFamilyEntry> byName;  // folded name: one entry a family
  for (const CatalogFace& face : Faces())
    for (size_t i = 0; i < face.families.size(); ++i) {
      FontFamilyEntry& entry = byName[face.folded[i]];
      if (entry.name.empty()) {
        entry.name = face.families[i];
        entry.scalable = false;
      }
      entry.scalable = entry.scalable || face.scalable;
      entry.pixelSizes.insert(entry.pixelSizes.end(), face.pixelSizes.begin(), face.pixelSizes.end());
    }
  std::vector<FontFamilyEntry> families;
  for (auto& [folded, entry] : byName) {
    // A family with one scalable file is drawn at every size.
    if (entry.scalable || entry.pixelSizes.empty()) {
      entry.scalable = true;
      entry.pixelSizes.clear();
    }
    std::sort(entry.pixelSizes.begin(), entry.pixelSizes.end());
    entry.pixelSizes.erase(std::unique(entry.pixelSizes.begin(), entry.pixelSizes.end()), entry.pixelSizes.end());
    families.push_back(std::move(entry));
  }
  std::sort(families.begin(), families.end(),
            [](const FontFamilyEntry& a, const FontFamilyEntry& b) { return Folded(a.name) < Folded(b.name); });
  return families;
}

// Lower is nearer: the size first (a bitmap face drawn at another size is
// the larger fault), then the weight and the slant.
int Distance(const CatalogFace& face, bool bold, bool italic, int pixelSize, int& strike) {
  int cost = 0;
  strike = 0;
  if (!face.scalable) {
    int best = 1 << 20;
    for (size_t i = 0; i < face.pixelSizes.size(); ++i)
      if (const int off = std::abs(face.pixelSizes[i] - pixelSize); off < best) {
        best = off;
        strike = static_cast<int>(i);
      }
    cost += best * 1000;
  }
  cost += std::abs(face.weight - (bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR));
  cost += ((face.slant != FC_SLANT_ROMAN) != italic) ? 100 : 0;
  return cost;
}

}  // namespace

const std::vector<FontFamilyEntry>& InstalledFontFamilies() {
  std::lock_guard guard(CatalogLock());
  static const std::vector<FontFamilyEntry> families = CollectFamilies();
  return families;
}

FontFamilyFile FindFamilyFile(const std::wstring& family, bool bold, bool italic, int pixelSize) {
  std::lock_guard guard(CatalogLock());
  const std::wstring folded = Folded(family);
  // Fonts are made again and again with the same few descriptions.
  static std::map<std::tuple<std::wstring, bool, bool, int>, FontFamilyFile> asked;
  const auto key = std::make_tuple(folded, bold, italic, pixelSize);
  if (auto it = asked.find(key); it != asked.end()) return it->second;
  FontFamilyFile& found = asked[key];
  int best = -1;
  for (const CatalogFace& face : Faces()) {
    if (face.file.empty() || std::find(face.folded.begin(), face.folded.end(), folded) == face.folded.end()) continue;
    int strike = 0;
    const int cost = Distance(face, bold, italic, pixelSize, strike);
    if (best >= 0 && cost >= best) continue;
    best = cost;
    found = FontFamilyFile{face.file, strike, face.scalable};
  }
  return found;
}

}  // namespace plat
