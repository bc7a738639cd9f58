#pragma once
// Font faces behind the handheld's fonts: a face name, height, weight and
// slant are mapped onto the DejaVu family (or an installed family of that name
// fontconfig knows), and opened faces are shared by all
// fonts of the same file and size.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/gfx/gdi_types.h"

struct _TTF_Font;
struct SDL_Surface;

namespace plat {

struct FontFile {
  std::string path;
  int pixelSize = 0;  // em size in pixels
  bool underline = false;
  bool strikeOut = false;
  int strike = -1;  // a file made in fixed sizes: the one to draw with (-1: scalable)
};

// Where the faces are looked for.
std::string FontDirectory();
// The file and size for a description; never fails (an unknown face becomes
// the sans-serif family).
FontFile ResolveFont(const LOGFONTW& font);

struct FontMetrics {
  int height = 0;   // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

struct FontBytes;

// One opened face. Every call is serialised on one process-wide lock, as the
// font engine is not safe to share between threads; the face's measured widths
// are kept under that lock too.
class CFontFace {
 public:
  // Null when the file cannot be opened.
  static std::shared_ptr<CFontFace> Open(const FontFile& file);
  ~CFontFace();
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;

  // The average and largest widths are measured on the first call: they load
  // glyphs that most faces never need.
  const FontMetrics& Metrics() const;
  // Without measuring the widths.
  int Height() const { return m_metrics.height; }
  int Ascent() const { return m_metrics.ascent; }
  // Width and height of one line of text; a short text's width is kept, as
  // layout measures the same labels again and again.
  SIZE Measure(std::wstring_view text) const;
  // How many characters fit in maxWidth, and the width they take.
  int Fit(std::wstring_view text, int maxWidth, int* width) const;
  // Glyphs of exactly `color` on a colour-keyed 8-bit surface, null for
  // empty text. The caller frees it with SDL_FreeSurface.
  SDL_Surface* Render(std::wstring_view text, COLORREF color) const;

 private:
  CFontFace(_TTF_Font* font, std::shared_ptr<const FontBytes> bytes, const FontFile& file);
  void MeasureWidths() const;
  std::shared_ptr<const FontBytes> m_bytes;  // the file the engine reads glyphs from
  _TTF_Font* m_font;
  FontFile m_file;
  mutable FontMetrics m_metrics;
  mutable std::once_flag m_widthsMeasured;
  mutable std::unordered_map<std::wstring, int> m_widths;
};

}  // namespace plat
