// Text blocks in a rectangle: alignment, line breaks and word wrap.
#include <algorithm>
#include <cwchar>
#include <string>

#include "render/canvas/Canvas.h"

namespace {

constexpr unsigned kCentre = 0x01, kRight = 0x02, kVCentre = 0x04, kBottom = 0x08, kWordBreak = 0x10,
                   kSingleLine = 0x20, kNoClip = 0x100, kCalcRect = 0x400;

bool IsBreak(wchar_t c) { return c == L'\n' || c == L'\r'; }

}  // namespace

int CCanvas::DrawText(const wchar_t* text, plat::RECT* rect, unsigned format, int spacing, uint8_t style) {
  if (!rect || !text) return 0;
  const int flags = (format & kNoClip) ? 0 : 4;
  const bool draw = !(format & kCalcRect);
  const uint8_t savedAlign = m_textAlign;
  m_textAlign = static_cast<uint8_t>(((format & kCentre) ? 6 : (format & kRight) ? 2 : 0) |
                                     ((format & kVCentre) ? 0x18 : 0) | ((format & kBottom) ? 8 : 0));
  const int length = static_cast<int>(std::wcslen(text));
  int result;
  if (format & kSingleLine) {
    plat::SIZE size;
    GetTextExtentN(&size, text, length);
    if (draw) {
      DrawTextLine(flags, *rect, text, length, style);
    } else {
      rect->right = std::max<int>(rect->right, rect->left + size.cx);
      rect->bottom = std::max<int>(rect->bottom, rect->top + size.cy);
    }
    result = size.cy;
  } else {
    plat::RECT line = *rect;
    const int W = rect->right - rect->left;
    int widest = W;
    const bool wrap = (format & kWordBreak) && W >= 1;
    std::wstring buffer;
    int lineStart = 0, pending = 0;
    auto emit = [&](const wchar_t* s, int n) {
      if (draw && line.top < line.bottom) DrawTextLine(flags, line, s, n, style);
    };
    // Moves the line down by the height of a measured piece.
    auto advance = [&](const wchar_t* s, int n, bool widen) {
      plat::SIZE size;
      GetTextExtentN(&size, s, n);
      if (widen) widest = std::max<int>(widest, size.cx);
      line.top += size.cy + spacing;
    };
    auto overflow = [&](int i) {
      plat::SIZE size;
      GetTextExtentN(&size, text + lineStart, i - lineStart);
      if (!wrap || size.cx <= W || lineStart >= pending) return;
      while (!buffer.empty() && (buffer.back() == L' ' || buffer.back() == L'\t')) buffer.pop_back();
      emit(buffer.c_str(), static_cast<int>(buffer.size()));
      buffer.clear();
      line.top += size.cy + spacing;
      lineStart = pending;
    };
    for (int i = 0; i <= length; ++i) {
      const wchar_t c = text[i];
      if (c == L' ' || c == L'-' || c == 0) {
        overflow(i);
        buffer.append(text + pending, text + i + (c ? 1 : 0));
        pending = i + 1;
      } else if (IsBreak(c)) {
        overflow(i + 1);
        emit(text + lineStart, i - lineStart);
        advance(text + lineStart, i - lineStart, true);
        buffer.clear();
        if (IsBreak(text[i + 1])) ++i;
        lineStart = pending = i + 1;
      }
    }
    if (!buffer.empty()) {
      emit(buffer.c_str(), static_cast<int>(buffer.size()));
      advance(buffer.c_str(), static_cast<int>(buffer.size()), true);
    }
    if (!draw) {
      rect->bottom = line.top;
      if (rect->right <= rect->left) rect->right = rect->left + widest;
    }
    result = line.top - rect->top;
  }
  m_textAlign = savedAlign;
  return result;
}
