/*
 * Keeps pen and fill settings and puts them on a canvas, with the fill's transparency derived from
 * its style number each time it is selected. The style is the only place transparency is stored,
 * so setting one picks a style and reading it back gives that style's step. A caller can pass an
 * override style, which replaces the own one for that call only.
 */
#include "core/style/PenBrush.h"

#include <algorithm>

#include "core/style/CanvasStyle.h"

namespace {

int TransparencyOfStyle(int32_t style) {
  if (style == 0 || style == 10) return 255;
  if (style == 1) return 128;
  if (style == 3) return 160;
  // Style 11 gives 225 and each further style 25 less, down to 25 for style 19.
  if (style >= 11 && style <= 19) return 225 - (style - 11) * 25;
  return 0;
}

plat::COLORREF Brighten(plat::COLORREF color, int amount) {
  plat::COLORREF result = color & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int channel = std::clamp(static_cast<int>((color >> shift) & 0xFF) + amount, 0, 255);
    result |= static_cast<plat::COLORREF>(channel) << shift;
  }
  return result;
}

}  // namespace

void CPenBrush::SetColor(plat::COLORREF color, bool toPen, bool toBrush) {
  if (toPen) m_penColor = color;
  if (toBrush) m_brushColor = color;
}

int CPenBrush::GetFillAlpha(const int32_t* overrideStyle) const {
  return TransparencyOfStyle(overrideStyle ? *overrideStyle : m_fillStyle);
}

void CPenBrush::SetFillAlpha(int transparency) {
  // The integer division gives 0 to 10, so styles 20 down to 10 result: 128 becomes style 15,
  // which reads back as 125.
  m_fillStyle = 20 - std::clamp(transparency, 0, 255) / 25;
}

void CPenBrush::SelectPen(ICanvasStyle* canvas) const {
  if (!canvas) return;
  canvas->SetPenColor(m_penColor);
  canvas->SetPenWidth(m_penWidth);
}

void CPenBrush::SelectBrush(ICanvasStyle* canvas, const int32_t* overrideStyle) const {
  if (!canvas) return;
  canvas->SetBrushColor((m_brushColor & 0x00FFFFFFu) | (static_cast<uint32_t>(GetFillAlpha(overrideStyle)) << 24));
}

void CPenBrush::SelectInto(ICanvasStyle* canvas, const int32_t* overrideStyle) const {
  SelectPen(canvas);
  SelectBrush(canvas, overrideStyle);
}

void CPenBrush::SelectBrushAndOutline(ICanvasStyle* canvas, const int32_t* overrideStyle) const {
  if (!canvas) return;
  SelectBrush(canvas, overrideStyle);
  // Read back from the canvas so the outline gets the transparency just computed for the fill,
  // which m_brushColor lacks.
  canvas->SetPenColor(canvas->GetBrushColor());
  canvas->SetPenWidth(m_penWidth);
}

void CPenBrush::CopyFrom(const CPenBrush& other, bool penPart, bool brushPart) {
  if (penPart) {
    m_penColor = other.m_penColor;
    m_penWidth = other.m_penWidth;
  }
  if (brushPart) {
    m_brushColor = other.m_brushColor;
    m_fillStyle = other.m_fillStyle;
  }
}

void AdjustStyleBrightness(CPenBrush& destination, const CPenBrush& source, int amount) {
  destination.CopyFrom(source, true, true);
  if (source.GetFillStyle() != 0) {
    destination.SetPenColor(Brighten(source.GetPenColor(), amount));
    destination.SetBrushColor(Brighten(source.GetBrushColor(), amount));
    return;
  }
  const int width = source.GetPenWidth();
  // Adding 2 wins for thin pens (1 becomes 3), the factor for wide ones (10 becomes 15); the cap
  // keeps the result within uint8_t.
  destination.SetPenWidth(static_cast<uint8_t>(std::min(255, std::max(width + 2, width * 3 / 2))));
}
