/*
 * Draws on a square memory bitmap first filled with a key colour, which is later read back as a
 * masked image. Grid coordinates become pixels only at the GDI calls, so arcs and arrow heads are
 * worked out in grid units. Filled figures share one pen and brush helper, while lines and arcs
 * end in one polyline routine. The image has to be taken after the last drawing call, as it holds
 * what the bitmap shows at that moment.
 */
#include "app/ui/commands/Pictogram.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>
#include <vector>

#include "platform/os/logfont.h"
#include "platform/ui/gfx/gdi.h"

using namespace plat;

namespace {

constexpr double kGrid = 32.0;
// Never drawn by a pictogram: what stays of it is the background.
constexpr COLORREF kBackground = RGB(255, 0, 255);
constexpr double kArcStep = 10.0;  // degrees

}  // namespace

// A size below 1 becomes 1. The scale is computed from the clamped m_size, which works because
// m_size is declared before m_scale.
CPictogram::CPictogram(int size) : m_size(std::max(1, size)), m_scale(m_size / kGrid) {
  m_bitmap = CreateCompatibleBitmap(nullptr, m_size, m_size);
  m_dc = CreateCompatibleDC(nullptr);
  m_old = SelectObject(m_dc, m_bitmap);
  HBRUSH brush = CreateSolidBrush(kBackground);
  const RECT all{0, 0, m_size, m_size};
  FillRect(m_dc, &all, brush);
  DeleteObject(brush);
  // Read back: the screen's pixel format may round the colour.
  m_key = GetPixel(m_dc, 0, 0);
}

// GDI does not delete a bitmap still selected into a device context, so the old one goes back
// first.
CPictogram::~CPictogram() {
  SelectObject(m_dc, m_old);
  DeleteDC(m_dc);
  DeleteObject(m_bitmap);
}

// Rounds to the nearest pixel: at size 48 the scale is 1.5, and 5 becomes 7.5, then 8.
int CPictogram::Px(double v) const { return static_cast<int>(std::lround(v * m_scale)); }

POINT CPictogram::At(SPictoPoint p) const { return POINT{Px(p.x), Px(p.y)}; }

void CPictogram::Polyline(const POINT* points, int count, COLORREF colour, double width) {
  HPEN pen = CreatePen(PS_SOLID, std::max(1, Px(width)), colour);
  HGDIOBJ old = SelectObject(m_dc, pen);
  // Qualified, since the member of the same name hides the GDI function.
  plat::Polyline(m_dc, points, count);
  SelectObject(m_dc, old);
  DeleteObject(pen);
}

void CPictogram::Line(std::initializer_list<SPictoPoint> points, COLORREF colour, double width) {
  std::vector<POINT> at;
  for (const SPictoPoint& p : points) at.push_back(At(p));
  Polyline(at.data(), static_cast<int>(at.size()), colour, width);
}

// Runs `draw` with the fill as brush and the outline as pen (none: not drawn).
template <class Draw>
static void WithPenAndBrush(HDC dc, COLORREF fill, COLORREF outline, int width, Draw draw) {
  // A null handle stands for "none": a stock object is selected in its place, and nothing is
  // deleted afterwards.
  HBRUSH brush = fill == CPictogram::kNone ? nullptr : CreateSolidBrush(fill);
  HPEN pen = outline == CPictogram::kNone ? nullptr : CreatePen(PS_SOLID, width, outline);
  HGDIOBJ oldBrush = SelectObject(dc, brush ? reinterpret_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, pen ? reinterpret_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  draw();
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

// Polygon joins the last point to the first, so a triangle takes three points.
void CPictogram::Shape(std::initializer_list<SPictoPoint> points, COLORREF fill, COLORREF outline, double width) {
  std::vector<POINT> at;
  for (const SPictoPoint& p : points) at.push_back(At(p));
  WithPenAndBrush(m_dc, fill, outline, std::max(1, Px(width)),
                  [&] { Polygon(m_dc, at.data(), static_cast<int>(at.size())); });
}

void CPictogram::Box(double left, double top, double right, double bottom, COLORREF fill, COLORREF outline,
                     double width) {
  WithPenAndBrush(m_dc, fill, outline, std::max(1, Px(width)),
                  [&] { Rectangle(m_dc, Px(left), Px(top), Px(right), Px(bottom)); });
}

// The edges are rounded, not the radius: at size 32 a radius of 2.5 round 16 runs from 14 to 19.
void CPictogram::Disc(double x, double y, double radius, COLORREF fill, COLORREF outline, double width) {
  WithPenAndBrush(m_dc, fill, outline, std::max(1, Px(width)),
                  [&] { Ellipse(m_dc, Px(x - radius), Px(y - radius), Px(x + radius), Px(y + radius)); });
}

// The sine is subtracted because y grows downwards: 90 degrees lies above the centre.
SPictoPoint CPictogram::OnCircle(double x, double y, double radius, double degrees) {
  const double angle = degrees * std::numbers::pi / 180.0;
  return {x + radius * std::cos(angle), y - radius * std::sin(angle)};
}

void CPictogram::Arc(double x, double y, double radius, double from, double to, COLORREF colour, double width) {
  std::vector<POINT> at;
  // Rounded up so that no chord spans more than kArcStep, and at least one: 30 to 150 degrees
  // gives 12 chords through 13 points.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / kArcStep)));
  for (int i = 0; i <= steps; ++i) at.push_back(At(OnCircle(x, y, radius, from + (to - from) * i / steps)));
  Polyline(at.data(), static_cast<int>(at.size()), colour, width);
}

void CPictogram::ArcArrow(double x, double y, double radius, double from, double to, COLORREF colour, double width) {
  Arc(x, y, radius, from, to, colour, width);
  // The head points along the arc's last 10 degrees, so the step back follows the sweep's sign:
  // for 90 to 360 it runs from 350 to 360.
  const double back = to > from ? -kArcStep : kArcStep;
  Head(OnCircle(x, y, radius, to + back), OnCircle(x, y, radius, to), std::max(5.0, 2.5 * width), colour);
}

void CPictogram::Head(SPictoPoint from, SPictoPoint tip, double length, COLORREF colour) {
  const double dx = tip.x - from.x, dy = tip.y - from.y;
  // The lower bound avoids dividing by zero; with both points equal, the head shrinks to the tip.
  const double d = std::max(1e-9, std::hypot(dx, dy));
  const double ux = dx / d, uy = dy / d;
  const SPictoPoint back{tip.x - ux * length, tip.y - uy * length};
  const double half = length * 0.6;
  // The base corners lie at right angles to the direction: tip (10, 3) from (10, 16) with length 9
  // puts them at (15.4, 12) and (4.6, 12).
  Shape({tip, {back.x - uy * half, back.y + ux * half}, {back.x + uy * half, back.y - ux * half}}, colour, colour, 1);
}

void CPictogram::Letters(const wchar_t* text, double x, double y, double height, COLORREF colour) {
  LOGFONTW description{};
  // Negative asks GDI for the em height instead of the cell height.
  description.lfHeight = -std::max(1, Px(height));
  description.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirect(&description);
  HGDIOBJ old = SelectObject(m_dc, font);
  SetTextColor(m_dc, colour);
  SetBkMode(m_dc, TRANSPARENT);
  // Reaches a full picture size each way from the centre, so that text wider than the picture is
  // still centred on the point.
  RECT box{Px(x) - m_size, Px(y) - m_size, Px(x) + m_size, Px(y) + m_size};
  DrawText(m_dc, text, static_cast<int>(std::wcslen(text)), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(m_dc, old);
  DeleteObject(font);
}

MaskedImage CPictogram::Take() const { return ReadKeyedImage(m_bitmap, m_key, 0, 0, m_size, m_size); }
