#include "render/canvas/SectionTitle.h"

#include "config/settings/Settings.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/CanvasTextFit.h"

namespace {

constexpr unsigned kSectionTitleNoPrefix = 0x800;
// The rule and the space under it.
constexpr int kSectionTitleGap = 3;

}  // namespace

void DrawSectionTitle(CCanvas& canvas, plat::RECT& rect, const std::wstring& title) {
  if (g_settings) g_settings->fonts[kFontStatSmall].SelectInto(&canvas);
  if (!title.empty()) {
    const int h = GetTextSizeCanvas(canvas, L"Hg").cy;
    plat::RECT box = rect;
    canvas.DrawText(title.c_str(), &box, kSectionTitleNoPrefix, 0, 0);
    rect.top += h + 1;
  }
  canvas.FillRect({rect.left, rect.top, rect.right, rect.top + 1}, 0x000000);
  rect.top += kSectionTitleGap;
}
