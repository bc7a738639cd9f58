#include "platform/ui/gfx/font_face.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/os/text/text.h"
#include "platform/ui/gfx/font_bytes.h"
#include "platform/ui/gfx/font_catalog.h"

namespace plat {
namespace {

constexpr int kDefaultPixelSize = 12;
constexpr int kProbeSize = 100;
// Widths kept per face: the labels, buttons and boxes of a screen, not every
// text ever drawn; a full table starts again.
constexpr size_t kKeptWidths = 512;
constexpr size_t kLongestKeptText = 64;

std::recursive_mutex& EngineLock() {
  static std::recursive_mutex lock;
  return lock;
}

bool EngineReady() {
  static const bool ready = TTF_Init() == 0;
  return ready;
}

// The engine reads the face from the mapped file, which outlives the font.
// A file made in fixed sizes is opened at its strike: the engine takes the
// size as the strike's index for such a file.
TTF_Font* OpenFromBytes(const FontBytes& bytes, int pixelSize, int strike = -1) {
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
  return source ? TTF_OpenFontRW(source, 1, strike >= 0 ? strike : pixelSize) : nullptr;
}

enum class Family { kSans, kSansCondensed, kMono, kSerif };

bool Contains(const std::wstring& haystack, const wchar_t* needle) {
  return haystack.find(needle) != std::wstring::npos;
}

Family FamilyOf(const LOGFONTW& font) {
  std::wstring face(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE));
  for (auto& c : face) c = static_cast<wchar_t>(std::towlower(c));
  if (Contains(face, L"mono") || Contains(face, L"courier") || Contains(face, L"console"))
    return Family::kMono;
  // The handheld's dialog face: its letters are as narrow as the condensed face's
  // (6 x 13 dialog units at 8 points), so templates made for 240 pixels fit them.
  if (Contains(face, L"narrow") || Contains(face, L"condensed") || Contains(face, L"tahoma"))
    return Family::kSansCondensed;
  if (Contains(face, L"times") || Contains(face, L"georgia") || Contains(face, L"roman") ||
      (Contains(face, L"serif") && !Contains(face, L"sans")))
    return Family::kSerif;
  if (face.empty()) {
    if ((font.lfPitchAndFamily & 0xF0) == FF_MODERN) return Family::kMono;
    if ((font.lfPitchAndFamily & 0xF0) == FF_ROMAN) return Family::kSerif;
  }
  return Family::kSans;
}

std::string FileName(Family family, bool bold, bool italic) {
  static const char* const kBase[] = {"DejaVuSans", "DejaVuSansCondensed", "DejaVuSansMono", "DejaVuSerif"};
  const char* slant = family == Family::kSerif ? "Italic" : "Oblique";
  std::string name = kBase[static_cast<int>(family)];
  if (bold || italic) name += "-";
  if (bold) name += "Bold";
  if (italic) name += slant;
  return name + ".ttf";
}

// Cell height of the face at the probe size, to turn a positive (cell) height
// into an em size.
int ProbeCellHeight(const std::string& path) {
  static std::map<std::string, int> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  int height = 0;
  const auto bytes = MapFontFile(path);
  if (bytes && EngineReady()) {
    if (TTF_Font* probe = OpenFromBytes(*bytes, kProbeSize)) {
      height = TTF_FontHeight(probe);
      TTF_CloseFont(probe);
    }
  }
  cache.emplace(path, height);
  return height;
}

// The faces the built-in files draw: they keep them, so that the handheld's
// names and the dialogs measured with them stay as they are.
bool DrawnByBuiltInFiles(const std::wstring& folded) {
  static const wchar_t* const kBuiltIn[] = {L"dejavu sans", L"dejavu sans condensed", L"dejavu sans mono",
                                            L"dejavu serif", L"tahoma"};
  for (const wchar_t* name : kBuiltIn)
    if (folded == name) return true;
  return false;
}

// Another family fontconfig knows by the face's name; false when it knows none.
bool ResolveInstalledFont(const LOGFONTW& font, FontFile& file) {
  std::wstring face(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE));
  std::wstring folded = face;
  for (auto& c : folded) c = static_cast<wchar_t>(std::towlower(c));
  if (face.empty() || DrawnByBuiltInFiles(folded)) return false;
  const int pixels = font.lfHeight != 0 ? std::abs(static_cast<int>(font.lfHeight)) : kDefaultPixelSize;
  const FontFamilyFile found = FindFamilyFile(face, font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0, pixels);
  if (found.path.empty()) return false;
  file.path = found.path;
  file.strike = found.scalable ? -1 : found.strike;
  file.pixelSize = pixels;
  // A positive height is the cell: as the built-in faces, an em size from it.
  if (found.scalable && font.lfHeight > 0) {
    const int cell = ProbeCellHeight(file.path);
    if (cell > 0) file.pixelSize = std::max(1, static_cast<int>(std::lround(font.lfHeight * double(kProbeSize) / cell)));
  }
  return true;
}

}  // namespace

std::string FontDirectory() { return "/usr/share/fonts/truetype/dejavu"; }

FontFile ResolveFont(const LOGFONTW& font) {
  std::lock_guard<std::recursive_mutex> lock(EngineLock());
  FontFile file;
  if (ResolveInstalledFont(font, file)) {
    file.underline = font.lfUnderline != 0;
    file.strikeOut = font.lfStrikeOut != 0;
    return file;
  }
  file.path = FontDirectory() + "/" + FileName(FamilyOf(font), font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0);
  file.underline = font.lfUnderline != 0;
  file.strikeOut = font.lfStrikeOut != 0;
  if (font.lfHeight < 0) {
    file.pixelSize = -font.lfHeight;
  } else if (font.lfHeight > 0) {
    const int cell = ProbeCellHeight(file.path);
    file.pixelSize = cell > 0 ? std::max(1, static_cast<int>(std::lround(font.lfHeight * double(kProbeSize) / cell)))
                              : font.lfHeight;
  } else {
    file.pixelSize = kDefaultPixelSize;
  }
  return file;
}

std::shared_ptr<CFontFace> CFontFace::Open(const FontFile& file) {
  std::lock_guard<std::recursive_mutex> lock(EngineLock());
  using Key = std::tuple<std::string, int, bool, bool>;
  static std::map<Key, std::shared_ptr<CFontFace>> cache;
  const Key key{file.path, file.pixelSize, file.underline, file.strikeOut};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (!EngineReady() || file.pixelSize <= 0) return nullptr;
  auto bytes = MapFontFile(file.path);
  TTF_Font* font = bytes ? OpenFromBytes(*bytes, file.pixelSize, file.strike) : nullptr;
  if (!font) return nullptr;
  std::shared_ptr<CFontFace> face(new CFontFace(font, std::move(bytes), file));
  cache.emplace(key, face);
  return face;
}

CFontFace::CFontFace(_TTF_Font* font, std::shared_ptr<const FontBytes> bytes, const FontFile& file)
    : m_bytes(std::move(bytes)), m_font(font), m_file(file) {
  int style = TTF_STYLE_NORMAL;
  if (file.underline) style |= TTF_STYLE_UNDERLINE;
  if (file.strikeOut) style |= TTF_STYLE_STRIKETHROUGH;
  TTF_SetFontStyle(m_font, style);
  TTF_SetFontHinting(m_font, TTF_HINTING_MONO);
  m_metrics.ascent = TTF_FontAscent(m_font);
  m_metrics.descent = -TTF_FontDescent(m_font);
  m_metrics.height = TTF_FontHeight(m_font);
  m_metrics.internalLeading = std::max(0, m_metrics.height - file.pixelSize);
  m_metrics.externalLeading = std::max(0, TTF_FontLineSkip(m_font) - m_metrics.height);
}

const FontMetrics& CFontFace::Metrics() const {
  std::call_once(m_widthsMeasured, [this] { MeasureWidths(); });
  return m_metrics;
}

void CFontFace::MeasureWidths() const {
  std::lock_guard<std::recursive_mutex> lock(EngineLock());
  int w = 0, h = 0;
  // Average width as the dialog-unit rule measures it: the 52 letters.
  TTF_SizeUTF8(m_font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &w, &h);
  m_metrics.aveCharWidth = (w / 26 + 1) / 2;
  int maxWidth = 0;
  for (Uint16 c = 32; c < 127; ++c) {
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics(m_font, c, &minx, &maxx, &miny, &maxy, &advance) == 0) maxWidth = std::max(maxWidth, advance);
  }
  m_metrics.maxCharWidth = maxWidth;
}

CFontFace::~CFontFace() {
  std::lock_guard<std::recursive_mutex> lock(EngineLock());
  TTF_CloseFont(m_font);
}

SIZE CFontFace::Measure(std::wstring_view text) const {
  if (text.empty()) return SIZE{0, m_metrics.height};
  std::lock_guard<std::recursive_mutex> lock(EngineLock());
  const bool keep = text.size() <= kLongestKeptText;
  if (keep) {
    const auto kept = m_widths.find(std::wstring(text));
    if (kept != m_widths.end()) return SIZE{kept->second, m_metrics.height};
  }
  int w = 0, h = 0;
  TTF_SizeUTF8(m_font, WideToUtf8(text).c_str(), &w, &h);
  if (keep) {
    if (m_widths.size() >= kKeptWidths) m_widths.clear();
    m_widths.emplace(text, w);
  }
  return SIZE{w, m_metrics.height};
}

int CFontFace::Fit(std::wstring_view text, int maxWidth, int* width) const {
  int count = 0;
  int extent = 0;
  if (!text.empty() && maxWidth > 0) {
    std::lock_guard<std::recursive_mutex> lock(EngineLock());
    TTF_MeasureUTF8(m_font, WideToUtf8(text).c_str(), maxWidth, &extent, &count);
  }
  if (width) *width = extent;
  return count;
}

SDL_Surface* CFontFace::Render(std::wstring_view text, COLORREF color) const {
  if (text.empty()) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(EngineLock());
  const SDL_Color fg{GetRValue(color), GetGValue(color), GetBValue(color), 255};
  return TTF_RenderUTF8_Solid(m_font, WideToUtf8(text).c_str(), fg);
}

}  // namespace plat
