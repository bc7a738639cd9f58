#pragma once
// The one drawing surface of the program: a GDI-like pen, brush and text state
// over one SDL software surface in the screen format.
// Colours: caller colours 0xTTBBGGRR (TT transparency, 0 opaque, 255 invisible),
// stored as internal 0xRRGGBBAA; text colours and solid fills are COLORREF
// 0x00BBGGRR. Coordinates: callers pass picture coordinates (y down from the
// top line); the surface holds the picture upside down (row = maxY - y), so
// operations named "Rows" take surface rows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/style/CanvasStyle.h"
#include "platform/ui/gfx/gdi_types.h"

struct SDL_Surface;
struct SDL_Renderer;
class CFontDesc;
class CDibCanvas;

class CCanvas : public ICanvasStyle {
 public:
  CCanvas();
  explicit CCanvas(SDL_Surface* surface);
  CCanvas(int width, int height);
  ~CCanvas() override;
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  // --- surface ---
  bool Create(int width, int height);
  bool CreateFromRect(const plat::RECT& rect) { return Create(rect.right - rect.left, rect.bottom - rect.top); }
  bool Attach(SDL_Surface* surface, bool owned);
  void Release();
  bool CopyPixelsFrom(const CCanvas& source);
  SDL_Surface* GetSurface() const { return m_surface; }
  int GetWidth() const;
  int GetHeight() const;
  int GetMaxX() const { return m_maxX; }
  int GetMaxY() const { return m_maxY; }

  // --- pen, brush, state: setters return 1 when the value changed ---
  int SetPenWidth(int width) override;
  int SetPenColor(uint32_t color) override;
  int SetBrushColor(uint32_t color) override;
  uint32_t GetPenColor() const;
  uint32_t GetBrushColor() const override;
  uint32_t GetPenWidth() const { return m_penWidth; }
  void SetPattern(SDL_Surface* pattern);
  void ClearPattern();
  void SelectStockObject(int id);
  void MoveTo(int x, int y) {
    m_curX = x;
    m_curY = y;
  }
  void SetColorKey(plat::COLORREF color);
  void ClearColorKey();
  void CopyTextSettings(const CCanvas& source);

  // --- drawing ---
  int LineTo(int x, int y, bool antialias, bool roundEnds);
  int LineToRows(int x, int row, bool antialias, bool roundEnds);
  int LineTo(int x, int y) { return LineTo(x, y, false, false); }
  int Polyline(const plat::POINT* points, int count, bool closed, bool antialias, bool roundEnds);
  // Null points: draw the scratch vertices as they stand (count of them).
  int Polygon(const plat::POINT* points, int count, bool mergeRects, bool antialias);
  int Rectangle(const plat::RECT& rect);
  void FillRect(const plat::RECT& rect, plat::COLORREF color);
  void FillRectXY(int x, int y, int width, int height, plat::COLORREF color);
  void FillRectTransparent(const plat::RECT& rect, plat::COLORREF color, int transparency);
  void FillPolygonTransparent(const plat::POINT* points, int count, plat::COLORREF color, int transparency);
  int Circle(int x, int y, int radius, bool antialias);
  int CircleRows(int x, int row, int radius, bool antialias);
  int Blit(int x, int y, int width, int height, const CCanvas& source, int sourceX, int sourceRow, uint32_t rop);
  int StretchBlit(int x, int y, int width, int height, const CCanvas& source, int sourceX, int sourceRow,
                  int sourceWidth, int sourceHeight, uint32_t rop);
  int FlushPendingFill();

  // --- shapes ---
  int RoundRect(const plat::RECT& rect, int radius, const plat::RECT* clip);
  void FillRectGradient(const plat::RECT& rows, plat::COLORREF first, plat::COLORREF second);
  int Ellipse(int left, int top, int right, int bottom, bool antialias);
  int EllipseRect(const plat::RECT& r, bool antialias) { return Ellipse(r.left, r.top, r.right, r.bottom, antialias); }
  int Arc(int x, int y, int radius, double start, double end);

  // --- clipper and scratch ---
  int ClipPolyline(const plat::POINT* points, const uint32_t* values, int count, bool closed,
                   const plat::RECT* clip);
  void FlipRows(int count);
  void Midpoint(int index, plat::POINT* out) const;
  void LoadFlipped(const plat::POINT* points, int count);
  void EnsureScratch(int16_t** x, int16_t** y, int count);
  int IsQuadOffSurface(int count) const;
  const int16_t* ScratchX() const { return m_sx.data(); }
  const int16_t* ScratchY() const { return m_sy.data(); }
  const uint32_t* ScratchValues() const { return m_sv.data(); }
  int GetScratchCapacity() const { return m_capacity; }
  bool HasPendingFill() const { return m_hasPending; }

  // --- text ---
  void SetFont(const CFontDesc* font) override;
  int SetTextColor(plat::COLORREF color) override;
  plat::COLORREF GetTextColor() const { return m_textColor; }
  int SetTextAlign(uint8_t align);
  int SetTextStyle(uint8_t style);
  uint8_t GetTextAlign() const { return m_textAlign; }
  uint8_t GetTextStyle() const { return m_textStyle; }
  int HasFont() const { return m_font ? 1 : 0; }
  const CFontDesc* GetFont() const { return m_font; }
  void GetTextExtent(plat::SIZE* size, const wchar_t* text);
  void GetTextExtentN(plat::SIZE* size, const wchar_t* text, int length);
  // flags: 2 fills the box with the brush first, 4 clips the box to clip.
  int TextOut(int x, int y, int flags, const plat::RECT* clip, const wchar_t* text, uint8_t style);
  int DrawText(const wchar_t* text, plat::RECT* rect, unsigned format, int spacing, uint8_t style);
  // The grey of the halo around the text colour: 255 on dark text, 0 on light.
  int HaloGrey() const;

  // While a log is given, every text drawn is added to it with its box (for a
  // check of what lies over what; null stops it).
  struct SDrawnText {
    std::wstring text;
    plat::RECT box;
  };
  void LogTexts(std::vector<SDrawnText>* log) { m_textLog = log; }

  // The canvas used when no font was selected before TextOut.
  static void SetDefaultFont(const CFontDesc* font);

  // The internal 0xRRGGBBAA form of a caller colour, and back.
  static uint32_t ToInternal(uint32_t caller);
  static uint32_t ToCaller(uint32_t internal);

 private:
  friend class CTextRenderer;
  SDL_Renderer* Gfx();
  void DropRenderer();
  void ResetState();
  uint32_t MapColor(plat::COLORREF color) const;
  void ThickCopies(int x0, int r0, int x1, int r1, bool antialias);
  static double CapAngle(int x0, int y0, int x1, int y1);
  void RoundCaps(int x0, int r0, int x1, int r1, double angle);
  void FillScratchPolygon(int n);
  void MergeRect(int n);
  void FillPending();
  void DrawSpan(int x0, int x1, int row);
  void CircleOutlines(int x, int row, int radius, bool antialias, bool shiftedCopies);
  plat::HDC PrepareTextBuffer(int width, int height);
  // The text drawn into the text canvas; x and y move to the box's top-left corner.
  SDL_Surface* RenderText(plat::SIZE* size, int& x, int& y, const wchar_t* text, int length, int haloGrey,
                          uint8_t callStyle);
  int DrawTextLine(int flags, const plat::RECT& rect, const wchar_t* text, int length, uint8_t style);
  bool GrowScratch(int count);

  bool m_owned = false;
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::unique_ptr<CDibCanvas> m_textCanvas;
  std::vector<int16_t> m_sx, m_sy;
  std::vector<uint32_t> m_sv;
  std::vector<int32_t> m_fx, m_fy;
  std::vector<uint32_t> m_fv;
  int16_t m_maxX = 0, m_maxY = 0;
  bool m_hasPending = false;
  int m_pendingX = 0, m_pendingY = 0, m_pendingW = 0, m_pendingH = 0;
  plat::COLORREF m_pendingColor = 0;
  int32_t m_curX = 0, m_curY = 0;
  int32_t m_capacity = 0;
  std::vector<int32_t> m_scan;  // edge crossings of the polygon filler
  plat::COLORREF m_textColor = 0;
  plat::COLORREF m_textKey = 0;
  uint8_t m_textAlign = 0;
  uint8_t m_textStyle = 1;
  const CFontDesc* m_font = nullptr;
  uint32_t m_penWidth = 1;
  uint32_t m_penColor = 0x000000FF;
  uint32_t m_brushColor = 0xFFFFFFFF;
  SDL_Surface* m_pattern = nullptr;
  std::vector<SDrawnText>* m_textLog = nullptr;
};
