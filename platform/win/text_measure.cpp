#include "platform/win/text_measure.h"

#include <atomic>

#include "platform/win/screen.h"

namespace plat {
namespace {

// Average advance and line height of an 8-point sans face at 96 pixels per inch.
SIZE EstimateExtent(HFONT, std::wstring_view text) {
  const int dpi = GetScreenConfig().dpi;
  return SIZE{static_cast<LONG>(text.size()) * 6 * dpi / 96, 13 * dpi / 96};
}

std::atomic<TextExtentFn> g_extent{&EstimateExtent};
std::atomic<FontCreateFn> g_createFont{nullptr};

}  // namespace

void SetTextExtentFunction(TextExtentFn fn) { g_extent = fn ? fn : &EstimateExtent; }

void SetFontCreateFunction(FontCreateFn fn) { g_createFont = fn; }

HFONT CreateLayoutFont(std::wstring_view face, int height, int weight) {
  FontCreateFn fn = g_createFont.load();
  return fn ? fn(face, height, weight) : nullptr;
}

SIZE MeasureText(HFONT font, std::wstring_view text) { return g_extent.load()(font, text); }

}  // namespace plat
