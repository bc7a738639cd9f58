#include "render/canvas/CanvasTextFit.h"

#include "core/screen/TextFit.h"
#include "render/canvas/Canvas.h"

plat::SIZE GetTextSizeCanvas(CCanvas& canvas, const std::wstring& text) {
  plat::SIZE size{0, 0};
  canvas.GetTextExtent(&size, text.empty() ? L"H" : text.c_str());
  return size;
}

void FitTextToWidthCanvas(std::wstring& text, CCanvas& canvas, const plat::RECT& rect, int measuredWidth, int margin) {
  FitTextMeasured(text, rect, measuredWidth, margin,
                  [&canvas](const std::wstring& t) { return GetTextSizeCanvas(canvas, t).cx; });
}
