#pragma once
// What fonts and pen-and-fill styles set on the map's drawing canvas. The
// canvas itself lives with the map rendering and implements this.
#include <cstdint>

#include "platform/os/types.h"

class CFontDesc;

class ICanvasStyle {
 public:
  virtual ~ICanvasStyle() = default;
  // The font for measuring and drawing text; null for none.
  virtual void SetFont(const CFontDesc* font) = 0;
  // Each setter returns 1 when the value changed, else 0.
  virtual int SetTextColor(plat::COLORREF color) = 0;
  // Colours 0xTTBBGGRR: the top byte a transparency, 0 opaque, 255 invisible.
  virtual int SetPenColor(uint32_t color) = 0;
  virtual int SetPenWidth(int width) = 0;
  virtual int SetBrushColor(uint32_t color) = 0;
  virtual uint32_t GetBrushColor() const = 0;
};
