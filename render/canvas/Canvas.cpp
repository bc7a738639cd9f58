// Canvas construction, surface binding and the pen, brush and key state.
#include "render/canvas/Canvas.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "render/canvas/DibCanvas.h"
#include "render/picture/ScreenFormat.h"

// Manages the canvas's SDL surface and its pen, brush, text and colour key state. Create and
// Attach both end in one binding step that records who owns the surface, and Release undoes it.
// The renderer is made on first use and is tied to the bound surface, so it goes when the surface
// is released. Setters return 1 only on a real change, which lets a caller skip needless work.
CCanvas::CCanvas() = default;

CCanvas::CCanvas(SDL_Surface* surface) { Attach(surface, false); }

CCanvas::CCanvas(int width, int height) { Create(width, height); }

// Release covers only what is tied to the surface. The text canvas and the pattern survive a
// change of surface and are dropped here.
CCanvas::~CCanvas() {
  Release();
  m_textCanvas.reset();
  ClearPattern();
}

// Reverses the byte order and turns transparency into opacity: 0x00332211 becomes 0x112233FF.
// ToCaller is the exact inverse.
uint32_t CCanvas::ToInternal(uint32_t c) {
  return ((c & 0xFF) << 24) | (((c >> 8) & 0xFF) << 16) | (((c >> 16) & 0xFF) << 8) | (255 - (c >> 24));
}

uint32_t CCanvas::ToCaller(uint32_t i) {
  return ((255 - (i & 0xFF)) << 24) | (((i >> 8) & 0xFF) << 16) | (((i >> 16) & 0xFF) << 8) | (i >> 24);
}

int CCanvas::GetWidth() const { return m_surface ? m_surface->w : 0; }
int CCanvas::GetHeight() const { return m_surface ? m_surface->h : 0; }

bool CCanvas::Create(int width, int height) {
  // The old surface goes first, so a failed creation leaves the canvas empty.
  Release();
  SDL_Surface* surface = CreateScreenSurface(width, height);
  return surface && Attach(surface, true);
}

bool CCanvas::Attach(SDL_Surface* surface, bool owned) {
  // Attaching the surface already bound must not release it, since an owned one would be freed
  // while still in use. Only the ownership and the limits are then updated.
  if (surface != m_surface) Release();
  m_surface = surface;
  m_owned = owned;
  // The limits are the last valid column and row: a width of 240 gives 239. No surface gives 0, as
  // does a width of 1.
  m_maxX = static_cast<int16_t>(surface && surface->w >= 2 ? surface->w - 1 : 0);
  m_maxY = static_cast<int16_t>(surface && surface->h >= 2 ? surface->h - 1 : 0);
  return m_surface != nullptr;
}

void CCanvas::DropRenderer() {
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  m_renderer = nullptr;
}

void CCanvas::Release() {
  // The renderer draws into the surface, so it must be destroyed before the surface is freed.
  DropRenderer();
  if (m_surface && m_owned) SDL_FreeSurface(m_surface);
  m_surface = nullptr;
  m_maxX = m_maxY = 0;
  m_owned = false;
  // A fill still waiting is discarded, not drawn.
  m_hasPending = false;
}

SDL_Renderer* CCanvas::Gfx() {
  if (!m_renderer && m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
  return m_renderer;
}

bool CCanvas::CopyPixelsFrom(const CCanvas& source) {
  if (!source.m_surface || !Create(source.GetWidth(), source.GetHeight())) return false;
  // The copy below takes whole rows, padding included, so pitch and format must agree. On a
  // mismatch the canvas keeps its newly created surface without the source's pixels.
  if (m_surface->pitch != source.m_surface->pitch || m_surface->format->format != source.m_surface->format->format)
    return false;
  std::memcpy(m_surface->pixels, source.m_surface->pixels, static_cast<size_t>(m_surface->pitch) * m_surface->h);
  return true;
}

// Needs a bound surface, because the pixel value depends on its format.
uint32_t CCanvas::MapColor(plat::COLORREF c) const {
  return SDL_MapRGB(m_surface->format, plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
}

int CCanvas::SetPenWidth(int width) {
  const uint32_t w = width < 0 ? 0 : static_cast<uint32_t>(width);
  if (w == m_penWidth) return 0;
  m_penWidth = w;
  return 1;
}

int CCanvas::SetPenColor(uint32_t color) {
  if (color == GetPenColor()) return 0;
  m_penColor = ToInternal(color);
  return 1;
}

int CCanvas::SetBrushColor(uint32_t color) {
  // Done before the comparison, so setting the same colour still removes a pattern although 0 is
  // returned.
  ClearPattern();
  if (color == GetBrushColor()) return 0;
  m_brushColor = ToInternal(color);
  return 1;
}

uint32_t CCanvas::GetPenColor() const { return ToCaller(m_penColor); }
uint32_t CCanvas::GetBrushColor() const { return ToCaller(m_brushColor); }

void CCanvas::SetPattern(SDL_Surface* pattern) {
  ClearPattern();
  if (!pattern) return;
  // Takes a share of the caller's surface; SDL_FreeSurface in ClearPattern gives back only this
  // share.
  ++pattern->refcount;
  m_pattern = pattern;
}

void CCanvas::ClearPattern() {
  if (m_pattern) SDL_FreeSurface(m_pattern);
  m_pattern = nullptr;
}

// The ids are GDI's stock objects: 0, 4 and 5 are the white, black and null brush, 6 to 8 the
// matching pens. The null ones use transparency 255, which makes them invisible. Other ids change
// nothing.
void CCanvas::SelectStockObject(int id) {
  switch (id) {
    case 0: SetBrushColor(0x00FFFFFF); break;
    case 4: SetBrushColor(0x00000000); break;
    case 5: SetBrushColor(0xFF000000); break;
    case 6:
    case 7:
    case 8:
      SetPenColor(id == 6 ? 0x00FFFFFF : id == 7 ? 0x00000000 : 0xFF000000);
      SetPenWidth(1);
      break;
    default: break;
  }
}

void CCanvas::SetColorKey(plat::COLORREF color) {
  if (m_surface) SDL_SetColorKey(m_surface, SDL_TRUE, MapColor(color));
}

void CCanvas::ClearColorKey() {
  if (m_surface) SDL_SetColorKey(m_surface, SDL_FALSE, 0);
}

// Colours are copied in their internal form. The brush pattern and the current position are not
// taken over, and a pattern set on this canvas stays.
void CCanvas::CopyTextSettings(const CCanvas& source) {
  m_textAlign = source.m_textAlign;
  SetFont(source.m_font);
  m_textStyle = source.m_textStyle;
  m_textColor = source.m_textColor;
  m_penWidth = source.m_penWidth;
  m_penColor = source.m_penColor;
  m_brushColor = source.m_brushColor;
}

int CCanvas::SetTextColor(plat::COLORREF color) {
  if (color == m_textColor) return 0;
  m_textColor = color;
  return 1;
}

int CCanvas::SetTextAlign(uint8_t align) {
  if (align == m_textAlign) return 0;
  m_textAlign = align;
  return 1;
}

int CCanvas::SetTextStyle(uint8_t style) {
  if (style == m_textStyle) return 0;
  m_textStyle = style;
  return 1;
}
