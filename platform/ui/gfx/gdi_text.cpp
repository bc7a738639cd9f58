// Text output and measuring with the selected font: single runs (ExtTextOut,
// rotated when the font asks for it), text in a rectangle (DrawText), extents,
// metrics and the list of font families.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <string>

#include "platform/ui/gfx/gdi_internal.h"
#include "platform/ui/gfx/text_layout.h"

namespace plat::gdi {
namespace {

// Null when the selected handle is not a live font or the font has no face. Callers must test for
// it before measuring or drawing.
const CFontFace* FaceOf(const HDC__* dc) {
  const Font* font = AsFont(dc->state.font);
  return font ? font->face.get() : nullptr;
}

// The angle is in tenths of a degree and whole turns are removed, so 4500 becomes 900. A negative
// angle keeps its sign.
int EscapementOf(const HDC__* dc) {
  const Font* font = AsFont(dc->state.font);
  return font ? font->log.lfEscapement % 3600 : 0;
}

// A negative count means the text ends at its terminating zero. Null text gives an empty view
// whatever the count. The view owns nothing, so the caller's text must outlive it.
std::wstring_view Slice(const wchar_t* text, int count) {
  if (!text) return {};
  if (count < 0) return std::wstring_view(text);
  return std::wstring_view(text, static_cast<size_t>(count));
}

// Control characters have no glyphs; they are not drawn.
std::wstring Printable(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text)
    if (c >= 0x20 || c == L'\t') out += c == L'\t' ? L' ' : c;
  return out;
}

// Draws glyphs with their top-left corner at device (x, y), limited to clip.
void BlitGlyphs(HDC__* dc, const CFontFace& face, std::wstring_view text, int x, int y, const RECT& clip) {
  if (!dc->target || IsEmpty(clip)) return;
  // The rendered surface belongs to this function and is freed at the end.
  SDL_Surface* glyphs = face.Render(text, dc->state.textColor);
  if (!glyphs) return;
  SDL_Surface* target = dc->target->Sdl();
  const SDL_Rect c{clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top};
  // The clip is set on the shared surface for this one blit and removed straight after, or it
  // would limit later drawing by other contexts.
  SDL_SetClipRect(target, &c);
  SDL_Rect to{x, y, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs, nullptr, target, &to);
  SDL_SetClipRect(target, nullptr);
  SDL_FreeSurface(glyphs);
}

// Rotated text: every covered target pixel samples the upright glyphs
// (nearest neighbour), so the text keeps exactly its colour.
void RotateGlyphs(HDC__* dc, const CFontFace& face, std::wstring_view text, int refX, int refY, double anchorX,
                  double anchorY, int tenths, const RECT& clip) {
  SDL_Surface* glyphs = face.Render(text, dc->state.textColor);
  if (!glyphs) return;
  // Tenths of a degree to radians: 900 gives a quarter turn. Positive angles turn
  // counter-clockwise on screen, where y grows downwards.
  const double angle = tenths * M_PI / 1800.0;
  const double cs = std::cos(angle), sn = std::sin(angle);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  // Turns the four corners of the upright text about the anchor to find the area it can cover.
  // Cutting that area to the clip keeps the loops below short.
  for (const auto& [sx, sy] : {std::pair{0.0, 0.0}, {double(glyphs->w), 0.0}, {0.0, double(glyphs->h)},
                               {double(glyphs->w), double(glyphs->h)}}) {
    const double ux = sx - anchorX, uy = sy - anchorY;
    const double dx = ux * cs + uy * sn, dy = -ux * sn + uy * cs;
    minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
  }
  const RECT area = Intersect(clip, RECT{refX + int(std::floor(minX)), refY + int(std::floor(minY)),
                                         refX + int(std::ceil(maxX)) + 1, refY + int(std::ceil(maxY)) + 1});
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      // Half a pixel is added so that the centre of each target pixel is sampled.
      const double dx = x - refX + 0.5, dy = y - refY + 0.5;
      // This is the inverse of the turn applied to the corners. At 900 tenths, a pixel 10 above
      // the reference samples the glyphs 10 to the right of the anchor. Going from target to
      // source leaves no holes in the result.
      const int sx = static_cast<int>(std::floor(anchorX + dx * cs - dy * sn));
      const int sy = static_cast<int>(std::floor(anchorY + dx * sn + dy * cs));
      if (sx < 0 || sy < 0 || sx >= glyphs->w || sy >= glyphs->h) continue;
      // Reads one byte per pixel and takes zero as background, so Render has to deliver surfaces
      // in that form.
      if (static_cast<const uint8_t*>(glyphs->pixels)[sy * glyphs->pitch + sx] != 0)
        dc->target->SetPixel(x, y, dc->state.textColor);
    }
  }
  SDL_FreeSurface(glyphs);
}

int TotalAdvance(const int* dx, size_t count) {
  int total = 0;
  for (size_t i = 0; i < count; ++i) total += dx[i];
  return total;
}

// Each character at its own place: the first at the reference, the next ones
// after the advances in dx, along the text's direction when it is rotated.
void SpacedGlyphs(HDC__* dc, const CFontFace& face, std::wstring_view text, const int* dx, int refX, int refY,
                  double anchorX, double anchorY, int tenths, const RECT& clip, SIZE size) {
  const double angle = tenths * M_PI / 1800.0;
  const double cs = std::cos(angle), sn = std::sin(angle);
  // The background is painted once for the whole run, before any glyph. Doing it per character
  // could wipe out parts of a neighbour.
  if (tenths == 0 && dc->state.bkMode == OPAQUE && dc->target) {
    const int left = refX - static_cast<int>(anchorX), top = refY - static_cast<int>(anchorY);
    dc->target->Fill(Intersect(clip, RECT{left, top, left + size.cx, top + size.cy}), dc->state.bkColor);
  }
  // Starting at -anchorX applies the alignment along the text. Advances 10 and 12, centred, give
  // an anchor of 11 and offsets of -11 and -1.
  double offset = -anchorX;
  for (size_t i = 0; i < text.size(); offset += dx[i], ++i) {
    // The text arrives unfiltered so that dx[i] still belongs to character i. Spaces and control
    // characters draw nothing, but their advance still counts.
    const std::wstring glyph = Printable(text.substr(i, 1));
    if (glyph.empty() || glyph == L" ") continue;
    const int x = refX + static_cast<int>(std::lround(offset * cs));
    const int y = refY - static_cast<int>(std::lround(offset * sn));
    // The horizontal anchor is passed as 0 because x and y already include it. The vertical one
    // still has to be turned with the glyph.
    if (tenths != 0) RotateGlyphs(dc, face, glyph, x, y, 0, anchorY, tenths, clip);
    else BlitGlyphs(dc, face, glyph, x, y - static_cast<int>(anchorY), clip);
  }
}

}  // namespace
}  // namespace plat::gdi

namespace plat {

using namespace gdi;

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                 const int* dx) {
  HDC__* dc = Dc(handle);
  if (!dc) return FALSE;
  const FlipScope flip(FlippedBitmapOf(dc));
  const RECT optionRect = rect ? ToDevice(dc, *rect) : RECT{};
  // Happens before the checks on font and text, so a call with no text can be used just to fill a
  // rectangle.
  if ((options & ETO_OPAQUE) && rect) FillClipped(dc, optionRect, dc->state.bkColor);
  const CFontFace* face = FaceOf(dc);
  const std::wstring_view source = Slice(text, static_cast<int>(count));
  const std::wstring line = Printable(source);
  if (!face || line.empty()) return TRUE;
  const UINT align = dc->state.textAlign;
  if (align & TA_UPDATECP) x = dc->state.position.x, y = dc->state.position.y;
  SIZE size = face->Measure(line);
  // Adds up one advance for each source character, including those Printable drops, so dx must
  // have that many entries.
  if (dx) size.cx = TotalAdvance(dx, source.size());
  double anchorX = 0, anchorY = 0;
  // TA_CENTER contains the bit of TA_RIGHT, so the full mask is compared first. Testing for right
  // first would catch centred text too. TA_BASELINE and TA_BOTTOM overlap in the same way.
  if ((align & TA_CENTER) == TA_CENTER) anchorX = size.cx / 2.0;
  else if (align & TA_RIGHT) anchorX = size.cx;
  if ((align & TA_BASELINE) == TA_BASELINE) anchorY = face->Ascent();
  else if (align & TA_BOTTOM) anchorY = face->Height();
  // The current position moves past the text, away from where it is anchored.
  if (align & TA_UPDATECP) {
    // Right-aligned text moves the position left by its width and left-aligned text moves it
    // right. Centred text leaves it where it is. The drawing below still uses the old x.
    if ((align & TA_CENTER) == TA_RIGHT) dc->state.position.x = x - size.cx;
    else if ((align & TA_CENTER) == TA_LEFT) dc->state.position.x = x + size.cx;
  }
  RECT clip = dc->state.clip;
  if ((options & ETO_CLIPPED) && rect) clip = Intersect(clip, optionRect);
  const int refX = DevX(dc, x), refY = DevY(dc, y);
  const int tenths = EscapementOf(dc);
  if (dx) {
    SpacedGlyphs(dc, *face, source, dx, refX, refY, anchorX, anchorY, tenths, clip, size);
    return TRUE;
  }
  // Rotated text gets no background, even in opaque mode.
  if (tenths != 0) {
    RotateGlyphs(dc, *face, line, refX, refY, anchorX, anchorY, tenths, clip);
    return TRUE;
  }
  const int left = refX - static_cast<int>(anchorX), top = refY - static_cast<int>(anchorY);
  if (dc->state.bkMode == OPAQUE)
    if (dc->target) dc->target->Fill(Intersect(clip, RECT{left, top, left + size.cx, top + size.cy}), dc->state.bkColor);
  BlitGlyphs(dc, *face, line, left, top, clip);
  return TRUE;
}

// Lays out text in logical coordinates and draws it line by line. Alignment comes from format and
// not from the context's text alignment, and the font's rotation is not applied. The result is the
// height of all lines.
int DrawTextW(HDC handle, const wchar_t* text, int count, RECT* rect, UINT format) {
  HDC__* dc = Dc(handle);
  if (!dc || !rect) return 0;
  const FlipScope flip(FlippedBitmapOf(dc));
  const CFontFace* face = FaceOf(dc);
  if (!face) return 0;
  std::wstring source(Slice(text, count));
  if (!(format & DT_NOPREFIX)) source = StripPrefixes(source);
  if (format & DT_EXPANDTABS) {
    std::wstring expanded;
    // Pads to the next multiple of 8 characters: after "ab" a tab becomes 6 spaces.
    for (wchar_t c : source) expanded += c == L'\t' ? std::wstring(8 - expanded.size() % 8, L' ') : std::wstring(1, c);
    source = expanded;
  }
  const bool single = format & DT_SINGLELINE;
  const int lineHeight = face->Height();
  // Measures the filtered text, so line breaks and widths agree with what is drawn.
  auto measure = [face](std::wstring_view s) { return static_cast<int>(face->Measure(Printable(s)).cx); };
  std::vector<TextLine> lines;
  if (source.empty()) {
    lines = {};
  } else if (single) {
    lines.push_back(TextLine{0, source.size()});
  } else {
    lines = BreakTextLines(source, rect->right - rect->left, format & DT_WORDBREAK, measure);
  }
  const int total = lineHeight * static_cast<int>(lines.size());
  // Only measures: right and bottom are set from the widest line and the total height, and nothing
  // is drawn. Empty text gives a rectangle of no size.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, measure(std::wstring_view(source).substr(l.start, l.length)));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int y = rect->top;
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM)) y = rect->bottom - lineHeight;
  RECT clip = dc->state.clip;
  if (!(format & DT_NOCLIP)) clip = Intersect(clip, ToDevice(dc, *rect));
  for (const TextLine& l : lines) {
    const std::wstring line = Printable(std::wstring_view(source).substr(l.start, l.length));
    const int width = face->Measure(line).cx;
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - width) / 2;
    else if (format & DT_RIGHT) x = rect->right - width;
    const int dx = DevX(dc, x), dy = DevY(dc, y);
    if (dc->state.bkMode == OPAQUE && dc->target)
      dc->target->Fill(Intersect(clip, RECT{dx, dy, dx + width, dy + lineHeight}), dc->state.bkColor);
    if (!line.empty()) BlitGlyphs(dc, *face, line, dx, dy, clip);
    // Blank lines draw no glyphs but still take up their height.
    y += lineHeight;
  }
  return total;
}

BOOL GetTextExtentPoint32W(HDC handle, const wchar_t* text, int count, SIZE* size) {
  HDC__* dc = Dc(handle);
  if (!dc || !size || count < 0) return FALSE;
  const CFontFace* face = FaceOf(dc);
  if (!face) return FALSE;
  *size = face->Measure(Printable(Slice(text, count)));
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC handle, const wchar_t* text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
  HDC__* dc = Dc(handle);
  if (!dc || count < 0) return FALSE;
  const CFontFace* face = FaceOf(dc);
  if (!face) return FALSE;
  const std::wstring_view all = Slice(text, count);
  // Without fit there is no limit, so dx is filled for the whole text and must have room for it.
  int fitted = static_cast<int>(all.size());
  if (fit) {
    fitted = face->Fit(all, maxExtent, nullptr);
    *fit = fitted;
  }
  if (dx)
    for (int i = 0; i < fitted; ++i) dx[i] = face->Measure(all.substr(0, static_cast<size_t>(i) + 1)).cx;
  // Covers the full text, even when only part of it fits.
  if (size) *size = face->Measure(all);
  return TRUE;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* metrics) {
  HDC__* dc = Dc(handle);
  if (!dc || !metrics) return FALSE;
  const Font* font = AsFont(dc->state.font);
  if (!font || !font->face) return FALSE;
  const FontMetrics& m = font->face->Metrics();
  *metrics = TEXTMETRICW{};
  metrics->tmHeight = m.height;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internalLeading;
  metrics->tmExternalLeading = m.externalLeading;
  metrics->tmAveCharWidth = m.aveCharWidth;
  metrics->tmMaxCharWidth = m.maxCharWidth;
  // A weight of zero means no preference in the font description, so it is reported as normal.
  metrics->tmWeight = font->log.lfWeight ? font->log.lfWeight : FW_NORMAL;
  metrics->tmItalic = font->log.lfItalic;
  metrics->tmUnderlined = font->log.lfUnderline;
  metrics->tmPitchAndFamily = font->log.lfPitchAndFamily;
  return TRUE;
}

}  // namespace plat
