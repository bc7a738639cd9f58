#pragma once
// Font faces behind the handheld's fonts: a face name, height, weight and
// slant are mapped onto the DejaVu family, and opened faces are shared by all
// fonts of the same file and size.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/gfx/gdi_types.h"

struct _TTF_Font;
struct SDL_Surface;

namespace plat {

struct FontFile {
  std::string path;
  int pixelSize = 0;  // em size in pixels
  bool underline = false;
  bool strikeOut = false;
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

// One opened face. Every call is serialised on one process-wide lock, as the
// font engine is not safe to share between threads.
class CFontFace {
 public:
  // Null when the file cannot be opened.
  static std::shared_ptr<CFontFace> Open(const FontFile& file);
  ~CFontFace();
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;

  const FontMetrics& Metrics() const { return m_metrics; }
  // Width and height of one line of text.
  SIZE Measure(std::wstring_view text) const;
  // How many characters fit in maxWidth, and the width they take.
  int Fit(std::wstring_view text, int maxWidth, int* width) const;
  // Glyphs of exactly `color` on a colour-keyed 8-bit surface, null for
  // empty text. The caller frees it with SDL_FreeSurface.
  SDL_Surface* Render(std::wstring_view text, COLORREF color) const;

 private:
  CFontFace(_TTF_Font* font, const FontFile& file, std::shared_ptr<const std::string> bytes);
  _TTF_Font* m_font;
  FontFile m_file;
  // The file's bytes the engine reads the glyphs from, as long as the face is open.
  std::shared_ptr<const std::string> m_bytes;
  FontMetrics m_metrics;
};

}  // namespace plat
