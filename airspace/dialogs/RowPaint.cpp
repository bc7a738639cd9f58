/*
 * Supplies GDI basics for list rows; CreateListFont makes a new font on each call, which the
 * caller must delete.
 */
#include "airspace/dialogs/RowPaint.h"

#include "config/settings/Settings.h"
#include "platform/ui/gfx/gdi.h"

using namespace plat;

HFONT CreateListFont(bool bold) {
  LOGFONTW font{};
  if (g_settings) g_settings->fonts[kFontListItem].GetLogFont(&font);
  // A zero height, as when there are no settings, would leave the size to GDI; the negative value
  // asks for 12 units of character height.
  if (font.lfHeight == 0) font.lfHeight = -12;
  if (bold) font.lfWeight = 700;
  return CreateFontIndirect(&font);
}

int LetterHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32(dc, L"H", 1, &size);
  return size.cy;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}
