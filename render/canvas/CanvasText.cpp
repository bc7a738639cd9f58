// Text on a canvas: glyphs are drawn by GDI into the canvas's text bitmap,
// given an optional halo, and blitted with a colour key.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_gfxPrimitives.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/style/FontDesc.h"
#include "platform/ui/gfx/gdi.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/DibCanvas.h"

namespace {

constexpr uint8_t kPlain = 1, kOutline = 2, kWide = 4;

const CFontDesc* g_defaultFont = nullptr;

plat::HFONT HandleOf(const CFontDesc* font) { return const_cast<CFontDesc*>(font)->GetHandle(); }

int Growth(uint8_t style) { return (style & kOutline) ? 2 : (style & kWide) ? 4 : 0; }

// The four neighbours of every pixel of one of the seed values that still hold
// the key become the given pixel.
void Spread(SDL_Surface* s, int width, int height, uint16_t seedA, uint16_t seedB, uint16_t paint) {
  const int firstRow = s->h - height;
  auto at = [&](int x, int row) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + row * s->pitch) + x;
  };
  for (int row = firstRow; row < s->h; ++row)
    for (int x = 0; x < width; ++x) {
      const uint16_t v = *at(x, row);
      if (v != seedA && v != seedB) continue;
      const int nx[4] = {x - 1, x + 1, x, x}, nr[4] = {row, row, row - 1, row + 1};
      for (int k = 0; k < 4; ++k)
        if (nx[k] >= 0 && nx[k] < width && nr[k] >= firstRow && nr[k] < s->h && *at(nx[k], nr[k]) == 1)
          *at(nx[k], nr[k]) = paint;
    }
}

}  // namespace

void CCanvas::SetDefaultFont(const CFontDesc* font) { g_defaultFont = font; }

int CCanvas::HaloGrey() const {
  const int lum =
      (30 * plat::GetRValue(m_textColor) + 59 * plat::GetGValue(m_textColor) + 11 * plat::GetBValue(m_textColor)) / 100;
  return lum < 191 ? 255 : 0;
}

void CCanvas::SetFont(const CFontDesc* font) {
  if (font == m_font) return;
  m_font = font;
  if (font) {
    if (!m_textCanvas) m_textCanvas = std::make_unique<CDibCanvas>();
    PrepareTextBuffer(100, 20);
  } else if (m_textCanvas) {
    m_textCanvas->RestoreFont();
  }
  uint8_t style = font && font->GetOutline() ? kOutline : 0;
  plat::LOGFONTW log{};
  if (font) font->GetLogFont(&log);
  if (font && std::abs(log.lfHeight) <= 16)
    style &= static_cast<uint8_t>(~kPlain);
  else if (!(style & (kOutline | kWide)))
    style |= kPlain;
  m_textStyle = style;
}

plat::HDC CCanvas::PrepareTextBuffer(int width, int height) {
  CDibCanvas& text = *m_textCanvas;
  if (!text.Resize(width, height, true)) return text.GetDC();
  plat::HDC dc = text.GetDC();
  if (!dc || !text.GetSurface()) return dc;
  if (m_font) plat::SelectObject(dc, HandleOf(m_font));
  plat::SetBkMode(dc, plat::TRANSPARENT);
  uint8_t r, g, b;
  SDL_GetRGB(1, text.GetSurface()->format, &r, &g, &b);
  m_textKey = plat::RGB(r, g, b);
  SDL_SetColorKey(text.GetSurface(), SDL_TRUE, 1);
  return dc;
}

void CCanvas::GetTextExtent(plat::SIZE* size, const wchar_t* text) {
  GetTextExtentN(size, text, text ? static_cast<int>(std::wcslen(text)) : 0);
}

void CCanvas::GetTextExtentN(plat::SIZE* size, const wchar_t* text, int length) {
  *size = plat::SIZE{0, 0};
  if (!m_font || !m_textCanvas || !text) return;
  plat::HDC dc = m_textCanvas->GetDC();
  if (!dc) return;
  plat::SelectObject(dc, HandleOf(m_font));
  plat::GetTextExtentPoint32W(dc, text, length, size);
  if (!(m_textStyle & kPlain)) {
    const int grow = (m_textStyle & kOutline) ? 2 : (m_textStyle & kWide) ? 4 : 0;
    size->cx += grow;
    size->cy += grow;
  }
}

SDL_Surface* CCanvas::RenderText(plat::SIZE* size, int& x, int& y, const wchar_t* text, int length, int haloGrey,
                                 uint8_t callStyle) {
  uint8_t style = callStyle | m_textStyle;
  if ((m_textStyle & kPlain) && (callStyle & (kOutline | kWide))) style &= static_cast<uint8_t>(~kPlain);
  *size = plat::SIZE{0, 0};
  if (length <= 0) return nullptr;
  GetTextExtentN(size, text, length);
  if (size->cx <= 0 || size->cy <= 0) return nullptr;
  if (!(style & kPlain) && !(m_textStyle & (kOutline | kWide)) && (style & (kOutline | kWide))) {
    const int grow = Growth(style);
    size->cx += grow;
    size->cy += grow;
  }
  const int width = size->cx, height = size->cy;
  if ((m_textAlign & 6) == 6)
    x -= width >> 1;
  else if ((m_textAlign & 6) == 2)
    x -= width;
  if ((m_textAlign & 0x18) == 0x18)
    y -= height >> 1;
  else if ((m_textAlign & 0x18) == 8)
    y -= height;
  if (x >= GetWidth() || y >= GetHeight() || x + width <= 0 || y + height <= 0) return nullptr;
  const int v = (style & kWide) ? 2 : (style & kOutline) ? 1 : 0;
  plat::HDC dc = PrepareTextBuffer(width, height);
  CCanvas& canvas = *m_textCanvas;
  SDL_Surface* surface = canvas.GetSurface();
  if (!dc || !surface) return nullptr;
  plat::SelectObject(dc, HandleOf(m_font));
  plat::SetTextColor(dc, m_textColor);
  canvas.FillRect(plat::RECT{0, 0, width, height}, m_textKey);
  plat::ExtTextOutW(dc, v, v, 0, nullptr, text, static_cast<plat::UINT>(length), nullptr);
  if (surface->format->BytesPerPixel == 2 && (style & (kOutline | kWide))) {
    const auto ink = static_cast<uint16_t>(canvas.MapColor(m_textColor));
    const auto halo = static_cast<uint16_t>(canvas.MapColor(plat::RGB(haloGrey, haloGrey, haloGrey)));
    Spread(surface, width, height, ink, ink, halo);
    if (style & kWide) {
      const int ring = haloGrey == 255 ? 192 : 64;
      Spread(surface, width, height, ink, halo, static_cast<uint16_t>(canvas.MapColor(plat::RGB(ring, ring, ring))));
    }
  }
  return surface;
}

int CCanvas::TextOut(int x, int y, int flags, const plat::RECT* clip, const wchar_t* text, uint8_t style) {
  if (!m_surface) return 0;
  if (!m_font && g_defaultFont) SetFont(g_defaultFont);
  if (!m_font || !text) return 0;
  plat::SIZE size;
  SDL_Surface* rendered = RenderText(&size, x, y, text, static_cast<int>(std::wcslen(text)), HaloGrey(), style);
  if (!rendered) return 0;
  plat::RECT box{x, y, x + size.cx, y + size.cy};
  int offX = 0, offY = 0;
  if ((flags & 4) && clip) {
    const plat::RECT cut{std::max(box.left, clip->left), std::max(box.top, clip->top),
                         std::min(box.right, clip->right), std::min(box.bottom, clip->bottom)};
    if (cut.right <= cut.left || cut.bottom <= cut.top) return 1;
    offX = cut.left - box.left;
    offY = cut.top - box.top;
    box = cut;
  }
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (m_textLog) m_textLog->push_back({text, box});
  if ((flags & 2) && (m_brushColor & 0xFF)) {
    if (SDL_Renderer* r = Gfx()) {
      boxRGBA(r, box.left, m_maxY - box.bottom + 1, box.right - 1, m_maxY - box.top, m_brushColor >> 24,
              (m_brushColor >> 16) & 0xFF, (m_brushColor >> 8) & 0xFF, m_brushColor & 0xFF);
      SDL_RenderFlush(r);
    }
  }
  SDL_Rect from{offX, rendered->h - h - offY, w, h}, to{box.left, m_maxY - box.top - h + 1, w, h};
  SDL_UpperBlit(rendered, &from, m_surface, &to);
  return 1;
}

int CCanvas::DrawTextLine(int flags, const plat::RECT& rect, const wchar_t* text, int length, uint8_t style) {
  const std::wstring line(text, static_cast<size_t>(length));
  const int x = (m_textAlign & 6) == 6 ? (rect.left + rect.right) >> 1 : (m_textAlign & 6) == 2 ? rect.right
                                                                                                 : rect.left + 1;
  const int y = (m_textAlign & 0x18) == 0x18 ? (rect.top + rect.bottom) >> 1
                : (m_textAlign & 0x18) == 8  ? rect.bottom
                                             : rect.top;
  return TextOut(x, y, flags, &rect, line.c_str(), style);
}
