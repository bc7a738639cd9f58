#pragma once
// How outlines and areas are drawn: pen colour and width, fill colour and a
// fill style standing for the fill's transparency.
#include <cstdint>

#include "platform/os/types.h"

class ICanvasStyle;

class CPenBrush {
 public:
  plat::COLORREF GetPenColor() const { return m_penColor; }
  void SetPenColor(plat::COLORREF color) { m_penColor = color; }
  uint8_t GetPenWidth() const { return m_penWidth; }
  void SetPenWidth(uint8_t width) { m_penWidth = width; }
  plat::COLORREF GetBrushColor() const { return m_brushColor; }
  void SetBrushColor(plat::COLORREF color) { m_brushColor = color; }
  int32_t GetFillStyle() const { return m_fillStyle; }
  void SetFillStyle(int32_t style) { m_fillStyle = style; }
  void SetColor(plat::COLORREF color, bool toPen, bool toBrush);

  // Transparency (0 opaque, 255 no fill) of the override style when given,
  // else of the own fill style.
  int GetFillAlpha(const int32_t* overrideStyle = nullptr) const;
  // Picks the style of the 25-step scale nearest below the transparency
  // (values outside 0..255 are clamped).
  void SetFillAlpha(int transparency);

  void SelectPen(ICanvasStyle* canvas) const;
  void SelectBrush(ICanvasStyle* canvas, const int32_t* overrideStyle = nullptr) const;
  void SelectInto(ICanvasStyle* canvas, const int32_t* overrideStyle = nullptr) const;
  // Fill, then an outline of the fill's own colour and transparency.
  void SelectBrushAndOutline(ICanvasStyle* canvas, const int32_t* overrideStyle = nullptr) const;
  void CopyFrom(const CPenBrush& other, bool penPart, bool brushPart);

 private:
  plat::COLORREF m_penColor = 0;
  uint8_t m_penWidth = 1;
  plat::COLORREF m_brushColor = 0;
  int32_t m_fillStyle = 2;
};

// A highlighted copy of a style: colours brightened by amount (each channel
// clamped), or for a style without fill a wider pen.
void AdjustStyleBrightness(CPenBrush& destination, const CPenBrush& source, int amount);
