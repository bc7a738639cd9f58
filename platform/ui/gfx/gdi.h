#pragma once
// The handheld's graphics interface over platform surfaces: drawing objects,
// device contexts, shapes, blits and text. Coordinates are logical; a device
// context adds its origin. Right and bottom edges of rectangles are exclusive.
#include "platform/ui/gfx/gdi_types.h"

namespace plat {

class CSurface;

// --- objects ---------------------------------------------------------------
HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
COLORREF GetSysColor(int index);
// Stock brushes of the system colours; never deleted.
HBRUSH GetSysColorBrush(int index);
// Null for a null description; the quality asked for is kept but glyphs are
// always drawn without smoothing.
HFONT CreateFontIndirectW(const LOGFONTW* font);
inline HFONT CreateFontIndirect(const LOGFONTW* font) { return CreateFontIndirectW(font); }
// A bitmap in the screen's format (or the format of the bitmap selected in dc).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 8, 16 (565 or BI_BITFIELDS 565), 24 and 32 bits per pixel, rows padded to 4
// bytes, bottom-up (positive biHeight) or top-down; *bits receives the pixel
// memory that drawing calls read and write.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// FALSE for an unknown handle or an object still selected into a device
// context (the caller may retry later); stock objects are never deleted.
BOOL DeleteObject(HGDIOBJ object);
// Fills LOGPEN, LOGBRUSH, LOGFONTW, BITMAP or DIBSECTION; returns bytes written
// (0 for an unknown handle or too small a buffer).
int GetObjectW(HGDIOBJ object, int size, void* buffer);
inline int GetObject(HGDIOBJ object, int size, void* buffer) { return GetObjectW(object, size, buffer); }
UINT GetObjectType(HGDIOBJ object);
// The surface behind a bitmap (null for an unknown handle). For a bottom-up
// section it is a top-down copy, current only during drawing calls.
CSurface* GetBitmapSurface(HBITMAP bitmap);

// --- device contexts ---------------------------------------------------------
// A memory context with a 1x1 bitmap selected; dc only chooses the format.
HDC CreateCompatibleDC(HDC dc);
// A context drawing on `surface` (not owned) with logical (0,0) at `origin`
// and drawing limited to `clip` (surface coordinates). The window layer makes
// its window and paint contexts this way.
HDC CreateSurfaceDC(CSurface* surface, POINT origin, const RECT& clip);
// Pixels of a device rectangle the context's drawing must leave as they are
// (the windows over a window): saved now and put back when the context is deleted.
BOOL KeepPixels(HDC dc, const RECT& device);
BOOL DeleteDC(HDC dc);
// Returns the previously selected object of that kind, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
int SaveDC(HDC dc);
// Negative: relative to the newest saved state; positive: that saved level.
BOOL RestoreDC(HDC dc, int saved);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
// Region kinds returned by the clip calls.
inline constexpr int ERROR_REGION = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* rect);
// LOGPIXELSX/Y come from the screen configuration.
int GetDeviceCaps(HDC dc, int index);
CSurface* GetDCSurface(HDC dc);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

// --- shapes ------------------------------------------------------------------
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws with the pen up to, not including, (x, y), which becomes the current position.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// brush may also be a system colour index plus one, as on the handheld.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

// --- blits -----------------------------------------------------------------
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
// Copies all but the pixels of the key colour, stretching when the sizes differ.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                      int srcHeight, COLORREF key);
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HBITMAP src, int srcX, int srcY,
                      int srcWidth, int srcHeight, COLORREF key);

// --- text --------------------------------------------------------------------
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                 const int* dx);
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                       const int* dx) {
  return ExtTextOutW(dc, x, y, options, rect, text, count, dx);
}
// count -1: up to the terminating zero. Returns the height of the text drawn
// (or measured with DT_CALCRECT, which also sets the rectangle), 0 on failure.
int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format);
inline int DrawText(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format) {
  return DrawTextW(dc, text, count, rect, format);
}
BOOL GetTextExtentPoint32W(HDC dc, const wchar_t* text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC dc, const wchar_t* text, int count, SIZE* size) {
  return GetTextExtentPoint32W(dc, text, count, size);
}
// fit: characters that fit in maxExtent (when fit is given); dx: width of each
// prefix up to the characters that fit.
BOOL GetTextExtentExPointW(HDC dc, const wchar_t* text, int count, int maxExtent, int* fit, int* dx, SIZE* size);
inline BOOL GetTextExtentExPoint(HDC dc, const wchar_t* text, int count, int maxExtent, int* fit, int* dx,
                                 SIZE* size) {
  return GetTextExtentExPointW(dc, text, count, maxExtent, fit, dx, size);
}
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICW* metrics) { return GetTextMetricsW(dc, metrics); }

struct ENUMLOGFONTW {
  LOGFONTW elfLogFont;
  wchar_t elfFullName[64];
  wchar_t elfStyle[32];
};
using ENUMLOGFONT = ENUMLOGFONTW;
using FONTENUMPROCW = int (*)(const ENUMLOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM param);
// Without a face: one call per family; with a face: one call per style of that
// family. Returns the last value the callback returned (0 when not called);
// a zero from the callback stops the enumeration.
int EnumFontFamiliesW(HDC dc, const wchar_t* face, FONTENUMPROCW proc, LPARAM param);
inline int EnumFontFamilies(HDC dc, const wchar_t* face, FONTENUMPROCW proc, LPARAM param) {
  return EnumFontFamiliesW(dc, face, proc, param);
}

}  // namespace plat
