#pragma once
// The page area of the point details: page 0 is the detail page, pages 1..N
// the point's pictures from its CUPX file, each fitted to the view, zoomed by
// the three icons at the top or a rectangle drawn after a tap-and-hold, and
// panned with the stylus. The page is drawn off screen and copied; the
// view's window text says what the page shows, a line per text.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/controls.h"

class CDibImage;
class CWpItem;

class CWpDetailView : public CStatic {
 public:
  CWpDetailView();
  ~CWpDetailView() override;

  // The point shown (the dialog's copy); any picture is dropped and the page laid out anew.
  void SetPoint(CWpItem* point);
  // The read-only edit that names the shown picture.
  void SetPictureNameEdit(plat::HWND edit) { m_nameEdit = edit; }
  // Moves by step with wrap-around (after the last picture the detail page)
  // and loads the picture of the new page.
  void StepPage(int step);
  // Draws the page into the off-screen canvas.
  void Layout();
  int GetPage() const { return m_page; }
  int GetPictureCount() const;
  bool HasPicture() const { return m_picture != nullptr; }
  double GetZoom() const { return m_zoom; }

 protected:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void LoadPicture();
  void FitPicture();
  void ClampCentre();
  void DrawDetailPage(plat::HDC dc, const plat::RECT& client);
  void DrawPicturePage(plat::HDC dc, const plat::RECT& client);
  plat::RECT PictureRect(const plat::RECT& client, plat::RECT* source) const;
  void OnPress(plat::POINT at);
  void OnMove(plat::POINT at);
  void OnRelease(plat::POINT at);
  void Paint();
  void ShowTexts(const std::vector<std::wstring>& texts);

  CWpItem* m_point = nullptr;
  int m_page = -1;
  plat::HWND m_nameEdit = nullptr;
  plat::HDC m_canvas = nullptr;
  plat::HBITMAP m_bitmap = nullptr;
  plat::HGDIOBJ m_oldBitmap = nullptr;
  int m_canvasWidth = 0, m_canvasHeight = 0;
  std::unique_ptr<CDibImage> m_picture;
  plat::HDC m_pictureDc = nullptr;
  plat::HGDIOBJ m_oldPicture = nullptr;
  double m_zoom = 1;
  double m_centreX = 0, m_centreY = 0;
  plat::POINT m_last{0, 0};
  plat::POINT m_corner{-100, -100};
  bool m_panning = false;
  bool m_zoomRect = false;
  bool m_captured = false;
  bool m_blink = false;
  unsigned m_blinkTick = 0;
  int m_valueFontHeight = 0;
};
