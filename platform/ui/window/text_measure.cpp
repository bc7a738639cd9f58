/*
 * Measures text and creates fonts for layout through two replaceable function pointers. Both start
 * out pointing at implementations on the drawing layer, and passing null to a setter puts these
 * back, so the pointers are never null. They are atomic, so a swap on one thread does not tear a
 * call on another.
 */
#include "platform/ui/window/text_measure.h"

#include <algorithm>
#include <atomic>

#include "platform/ui/gfx/gdi.h"

namespace plat {
namespace {

// The drawing layer's measurement in the font (the default GUI font when none).
SIZE DrawingExtent(HFONT font, std::wstring_view text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? reinterpret_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
  // Empty text still reports the font's line height, with width 0, so that a blank label keeps its
  // row.
  if (text.empty()) {
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    size.cy = tm.tmHeight;
  }
  // The font must be deselected before the context goes, since the context does not own it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return size;
}

HFONT DrawingFont(std::wstring_view face, int height, int weight) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  // The face name field holds 32 characters including the terminator, so longer names are cut to
  // 31.
  const size_t n = std::min<size_t>(face.size(), 31);
  std::copy_n(face.data(), n, lf.lfFaceName);
  lf.lfFaceName[n] = 0;
  return CreateFontIndirect(&lf);
}

std::atomic<TextExtentFn> g_extent{&DrawingExtent};
std::atomic<FontCreateFn> g_createFont{&DrawingFont};

}  // namespace

void SetTextExtentFunction(TextExtentFn fn) { g_extent = fn ? fn : &DrawingExtent; }

void SetFontCreateFunction(FontCreateFn fn) { g_createFont = fn ? fn : &DrawingFont; }

HFONT CreateLayoutFont(std::wstring_view face, int height, int weight) {
  FontCreateFn fn = g_createFont.load();
  return fn ? fn(face, height, weight) : nullptr;
}

SIZE MeasureText(HFONT font, std::wstring_view text) { return g_extent.load()(font, text); }

}  // namespace plat
