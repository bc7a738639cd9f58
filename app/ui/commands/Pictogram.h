#pragma once
// A small square picture drawn from lines, shapes and letters given in a
// 32 x 32 grid and scaled to the size asked for, so that it stays sharp at
// every screen's icon size. What is not drawn is transparent.
#include <initializer_list>

#include "platform/ui/gfx/masked_image.h"

struct SPictoPoint {
  double x;
  double y;
};

class CPictogram {
 public:
  static constexpr plat::COLORREF kNone = plat::CLR_NONE;

  explicit CPictogram(int size);
  ~CPictogram();
  CPictogram(const CPictogram&) = delete;
  CPictogram& operator=(const CPictogram&) = delete;

  // Widths are in grid units too.
  void Line(std::initializer_list<SPictoPoint> points, plat::COLORREF colour, double width = 2.5);
  void Shape(std::initializer_list<SPictoPoint> points, plat::COLORREF fill, plat::COLORREF outline = kNone,
             double width = 1.5);
  void Box(double left, double top, double right, double bottom, plat::COLORREF fill, plat::COLORREF outline = kNone,
           double width = 1.5);
  void Disc(double x, double y, double radius, plat::COLORREF fill, plat::COLORREF outline = kNone, double width = 1.5);
  // Degrees counter-clockwise from east, from `from` to `to`.
  void Arc(double x, double y, double radius, double from, double to, plat::COLORREF colour, double width = 2.5);
  // The arc with an arrow head at its `to` end.
  void ArcArrow(double x, double y, double radius, double from, double to, plat::COLORREF colour, double width = 2.5);
  // An arrow head at `tip`, pointing along the direction from `from`.
  void Head(SPictoPoint from, SPictoPoint tip, double length, plat::COLORREF colour);
  // Bold letters centred on (x, y), height the em size.
  void Letters(const wchar_t* text, double x, double y, double height, plat::COLORREF colour);

  plat::MaskedImage Take() const;

 private:
  int Px(double v) const;
  plat::POINT At(SPictoPoint p) const;
  static SPictoPoint OnCircle(double x, double y, double radius, double degrees);
  void Polyline(const plat::POINT* points, int count, plat::COLORREF colour, double width);

  int m_size;
  double m_scale;
  plat::HDC m_dc = nullptr;
  plat::HBITMAP m_bitmap = nullptr;
  plat::HGDIOBJ m_old = nullptr;
  plat::COLORREF m_key = 0;  // the background as the bitmap holds it
};
