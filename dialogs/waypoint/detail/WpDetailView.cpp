/*
 * Shows a waypoint as a ring of pages, drawn into an off-screen canvas that Paint copies to the
 * window. StepPage changes the page, then loads and fits its picture, but draws nothing; Layout
 * must follow to fill the canvas, and an invalidation to bring it to the screen. Page -1 means
 * that no page is set up yet, which the next paint resolves. Zoom and centre, the latter in
 * picture pixels, are the state shared by the stylus handlers, which change them, and PictureRect,
 * which turns them into the visible part.
 */
#include "dialogs/waypoint/detail/WpDetailView.h"

#include <algorithm>
#include <cmath>

#include "app/ui/shell/Gesture.h"
#include "config/settings/Settings.h"
#include "core/io/StrmHeap.h"
#include "core/io/ZipArchive.h"
#include "core/lists/StrList.h"
#include "core/style/ScreenScale.h"
#include "dialogs/waypoint/detail/WpDetailPage.h"
#include "igc/security/Rc5.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "render/picture/DecodeImage.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/cupx/Cupx.h"
#include "waypoints/point/WpItem.h"

using namespace plat;

namespace {

// The least time between two blink changes; the change itself happens only when the detail page is
// drawn.
constexpr uint32_t kBlinkMs = 2000;

// Every whole 8-byte block deciphered in place; a last partial block stays.
void DecipherPicture(CStrmHeap& stream, const uint8_t key[kCupxKeyBytes]) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  if (stream.GetBuffer(&data, &size) != 0 || !data) return;
  SRc5Keys keys;
  Rc5SetKey(keys, key);
  // With 20 bytes the blocks at 0 and 8 are deciphered and the last 4 bytes stay as they are.
  for (uint32_t at = 0; at + 8 <= size; at += 8) {
    uint32_t block[2];
    for (int w = 0; w < 2; ++w) {
      const uint8_t* b = data + at + 4 * w;
      // Words are put together byte by byte, lowest first, so the result does not depend on the
      // processor's byte order or on alignment.
      block[w] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    Rc5DecryptBlock(keys, block, block);
    for (int w = 0; w < 2; ++w)
      for (int k = 0; k < 4; ++k) data[at + 4 * w + k] = uint8_t(block[w] >> (8 * k));
  }
}
// Zoom is a divisor in ClampCentre and PictureRect, so it must stay above 0.
constexpr double kLeastZoom = 0.01;
constexpr int kIconTop = 5;

// Stylus travel in pixels, |dx| + |dy|, above which a press counts as a drag.
int DragLimit() { return g_settings ? g_settings->system.dragLimit : 12; }

int IconSize() { return std::max(16, static_cast<int>(ScaleMin(32))); }

void FillColour(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Black laid over the rectangle, transparency out of 255 (255 leaves it as it is).
void Shade(HDC dc, const RECT& r, int transparency) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      // Each channel is scaled down, so shading twice adds up: white goes from 255 to 200 under
      // 200, then to 117 under 150.
      auto part = [transparency](int v) { return v * transparency / 255; };
      SetPixel(dc, x, y, RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c))));
    }
}

// Zoom out, fit and zoom in: a magnifier with "-", a frame, a magnifier with "+".
void DrawIcon(HDC dc, int kind, int cx, int top, int size) {
  HPEN pen = CreatePen(0, std::max(2, size / 12), RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  const int r = size / 3, cy = top + size / 2 - size / 8;
  if (kind == 1) {
    Rectangle(dc, cx - size / 2 + 2, top + 2, cx + size / 2 - 2, top + size - 2);
  } else {
    Ellipse(dc, cx - r - size / 8, cy - r, cx + r - size / 8, cy + r);
    MoveToEx(dc, cx + r / 2, cy + r / 2, nullptr);
    LineTo(dc, cx + size / 2 - 2, top + size - 2);
    MoveToEx(dc, cx - size / 8 - r / 2, cy, nullptr);
    LineTo(dc, cx - size / 8 + r / 2, cy);
    if (kind == 2) {
      MoveToEx(dc, cx - size / 8, cy - r / 2, nullptr);
      LineTo(dc, cx - size / 8, cy + r / 2);
    }
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// The right and bottom edges are outside, as usual for a RECT.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

CWpDetailView::CWpDetailView() = default;

CWpDetailView::~CWpDetailView() {
  m_picture.reset();
  if (m_pictureDc) DeleteDC(m_pictureDc);
  if (m_canvas) {
    // The bitmap has to leave the canvas before it can be deleted.
    SelectObject(m_canvas, m_oldBitmap);
    DeleteDC(m_canvas);
  }
  if (m_bitmap) DeleteObject(m_bitmap);
}

int CWpDetailView::GetPictureCount() const {
  const CStrList* pictures = m_point ? m_point->GetPictures() : nullptr;
  return pictures ? pictures->GetSize() : 0;
}

// The view keeps the pointer, not a copy, so the point must live as long as it is shown. Page -1
// makes the next Paint run StepPage(0), which ends on the detail page.
void CWpDetailView::SetPoint(CWpItem* point) {
  m_point = point;
  m_picture.reset();
  m_page = -1;
}

void CWpDetailView::StepPage(int step) {
  if (m_nameEdit) ::plat::SetWindowText(m_nameEdit, L"");
  const int count = GetPictureCount();
  // Page -1 counts as 0 here. With 3 pictures, a step forward from page 3 gives 4 and wraps to 0,
  // and a step back from 0 wraps to 3; without pictures each step ends on 0.
  m_page = std::max(m_page, 0) + step;
  if (m_page < 0) m_page = count;
  if (m_page > count) m_page = 0;
  if (m_pictureDc) {
    // The picture's bitmap must be out of the context before m_picture gives it up.
    SelectObject(m_pictureDc, m_oldPicture);
    DeleteDC(m_pictureDc);
    m_pictureDc = nullptr;
  }
  m_picture.reset();
  if (m_page > 0) LoadPicture();
  FitPicture();
}

// Needs m_page above 0, since the page less one is the index in the list. Each failure simply
// returns and leaves m_picture null, which the page shows as a cross; the name is already in the
// edit by then.
void CWpDetailView::LoadPicture() {
  const CStrList* pictures = m_point ? m_point->GetPictures() : nullptr;
  if (!pictures || m_page > pictures->GetSize()) return;
  const std::wstring name = pictures->GetAt(m_page - 1);
  if (m_nameEdit) ::plat::SetWindowText(m_nameEdit, L"PICS/" + name);
  CWpLoadedFile file;
  // An offset of 0 is taken as no picture archive to read from.
  if (!GetWpContainer()->GetLoadedFile(m_point->fileIndex, file) || file.archiveOffset == 0) return;
  CStrmHeap stream;
  if (ReadCupxPicture(file.path, file.archiveOffset, name, &stream) != kUnzipDone) return;
  uint8_t key[kCupxKeyBytes];
  // Without a key the data goes to the decoder just as it was read.
  if (ReadCupxPictureKey(file.path, key)) DecipherPicture(stream, key);
  const size_t dot = name.find_last_of(L'.');
  // The extension keeps its dot (".jpg") and chooses the decoder.
  const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
  std::unique_ptr<CDibImage> picture = DecodeImageByExtension(extension.c_str(), &stream, 0);
  if (!picture) return;
  m_picture = ConvertToScreenFormat(std::move(picture));
  if (!m_picture) return;
  // StretchBlt needs a device context as its source, so the picture stays selected in one of its
  // own until StepPage releases it.
  m_pictureDc = CreateCompatibleDC(nullptr);
  m_oldPicture = SelectObject(m_pictureDc, m_picture->GetHandle());
}

void CWpDetailView::FitPicture() {
  RECT client;
  GetClientRect(&client);
  m_zoom = 1;
  if (!m_picture || m_picture->GetWidth() <= 0 || m_picture->GetHeight() <= 0) return;
  const double w = m_picture->GetWidth(), h = m_picture->GetHeight();
  // The smaller ratio shows the whole picture: 800x600 in a 240x240 view gives min(0.3, 0.4) =
  // 0.3, so 240x180 on screen. A picture smaller than the view is enlarged in the same way.
  m_zoom = std::max(kLeastZoom, std::min(client.Width() / w, client.Height() / h));
  m_centreX = w / 2;
  m_centreY = h / 2;
}

void CWpDetailView::ClampCentre() {
  if (!m_picture) return;
  RECT client;
  GetClientRect(&client);
  const double w = m_picture->GetWidth(), h = m_picture->GetHeight();
  // Half of the visible extent, in picture pixels, is the least distance of the centre from an
  // edge: 800 wide in a 240 view at zoom 1 allows 120 to 680. The cap at half the picture keeps
  // the lower limit from passing the upper one, which std::clamp requires; a picture narrower than
  // the view is thus centred.
  const double halfX = std::min(client.Width() / 2.0 / m_zoom, w / 2), halfY = std::min(client.Height() / 2.0 / m_zoom, h / 2);
  m_centreX = std::clamp(m_centreX, halfX, w - halfX);
  m_centreY = std::clamp(m_centreY, halfY, h - halfY);
}

// Where the visible part of the picture lands in the view; source gets that part in picture pixels.
RECT CWpDetailView::PictureRect(const RECT& client, RECT* source) const {
  // Needs a picture. For 800x600 at zoom 0.3 in a 240x240 view the visible span in y is -100 to
  // 700; cut to 0 to 600, it lands at 30 to 210 in the view.
  const double w = m_picture->GetWidth(), h = m_picture->GetHeight();
  double left = m_centreX - client.Width() / 2.0 / m_zoom, right = m_centreX + client.Width() / 2.0 / m_zoom;
  double top = m_centreY - client.Height() / 2.0 / m_zoom, bottom = m_centreY + client.Height() / 2.0 / m_zoom;
  double dl = client.left, dr = client.right, dt = client.top, db = client.bottom;
  // The view edge moves in by the overhang before the picture edge is cut; the other way round the
  // overhang would already be 0.
  if (left < 0) dl += -left * m_zoom, left = 0;
  if (right > w) dr -= (right - w) * m_zoom, right = w;
  if (top < 0) dt += -top * m_zoom, top = 0;
  if (bottom > h) db -= (bottom - h) * m_zoom, bottom = h;
  if (source)
    *source = RECT{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                   static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom))};
  return RECT{static_cast<int>(std::lround(dl)), static_cast<int>(std::lround(dt)), static_cast<int>(std::lround(dr)),
              static_cast<int>(std::lround(db))};
}

void CWpDetailView::Layout() {
  RECT client;
  GetClientRect(&client);
  if (client.Width() <= 0 || client.Height() <= 0) return;
  // The canvas is rebuilt only when the view's size has changed; an empty view has already
  // returned and keeps the old one.
  if (!m_canvas || m_canvasWidth != client.Width() || m_canvasHeight != client.Height()) {
    if (m_canvas) {
      SelectObject(m_canvas, m_oldBitmap);
      DeleteDC(m_canvas);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
    HDC screen = GetDC(m_hWnd);
    m_canvas = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield another.
    m_bitmap = CreateCompatibleBitmap(screen, client.Width(), client.Height());
    ReleaseDC(m_hWnd, screen);
    m_oldBitmap = SelectObject(m_canvas, m_bitmap);
    m_canvasWidth = client.Width();
    m_canvasHeight = client.Height();
  }
  if (m_page <= 0)
    DrawDetailPage(m_canvas, client);
  else
    DrawPicturePage(m_canvas, client);
}

void CWpDetailView::DrawDetailPage(HDC dc, const RECT& client) {
  FillColour(dc, client, GetSysColor(COLOR_WINDOW));
  if (!m_point) return;
  const uint32_t now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps.
  if (now - m_blinkTick >= kBlinkMs) {
    m_blink = !m_blink;
    m_blinkTick = now;
  }
  SWpDetailPageStyle style;
  style.landscape = GetScreenKind() == kScreenLandscape;
  style.tall = GetScreenKind() == kScreenTallPortrait;
  style.sunWarning = m_blink;
  // 0 means not chosen yet. A height once reduced is kept for later drawings and does not grow
  // back.
  if (m_valueFontHeight == 0) {
    LOGFONTW font{};
    if (g_settings) g_settings->fonts[kFontStatLarge].GetLogFont(&font);
    m_valueFontHeight = font.lfHeight != 0 ? font.lfHeight : -16;
  }
  // A page that does not fit is drawn again in a smaller value font.
  std::vector<std::wstring> texts;
  for (;;) {
    style.valueFontHeight = m_valueFontHeight;
    texts.clear();
    FillColour(dc, client, GetSysColor(COLOR_WINDOW));
    const int bottom = DrawWpDetailPage(dc, client, *m_point, style, texts);
    // The height moves towards 0 by one, from -18 to -17, and stops at 1 or -1. It must not reach
    // 0, which would select the settings' height again. Each attempt clears the page and the
    // texts, so only the last one counts.
    if (bottom <= client.bottom || std::abs(m_valueFontHeight) <= 1) break;
    m_valueFontHeight += m_valueFontHeight > 0 ? -1 : 1;
  }
  ShowTexts(texts);
}

void CWpDetailView::DrawPicturePage(HDC dc, const RECT& client) {
  FillColour(dc, client, RGB(255, 255, 255));
  std::vector<std::wstring> texts;
  if (!m_picture) {
    HPEN pen = CreatePen(0, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, client.left, client.top, nullptr);
    LineTo(dc, client.right, client.bottom);
    MoveToEx(dc, client.right, client.top, nullptr);
    LineTo(dc, client.left, client.bottom);
    SelectObject(dc, old);
    DeleteObject(pen);
    texts.push_back(L"no picture");
  } else {
    RECT source;
    const RECT shown = PictureRect(client, &source);
    StretchBlt(dc, shown.left, shown.top, shown.Width(), shown.Height(), m_pictureDc, source.left, source.top,
               source.Width(), source.Height(), SRCCOPY);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const double w = m_picture->GetWidth(), h = m_picture->GetHeight();
    // Half a pixel of tolerance keeps rounding from giving a fitted picture a bar.
    if (w * m_zoom > client.Width() + 0.5) {
      const RECT track{client.left, client.bottom - bar, client.right, client.bottom};
      Shade(dc, track, 200);
      // The darker part covers the same share of the track as the visible part does of the
      // picture: columns 200 to 440 of 800 in a 240 wide view give 60 to 132.
      Shade(dc, RECT{static_cast<int>(client.left + source.left * client.Width() / w), track.top,
                     static_cast<int>(client.left + source.right * client.Width() / w), track.bottom}, 150);
    }
    if (h * m_zoom > client.Height() + 0.5) {
      const RECT track{client.right - bar, client.top, client.right, client.bottom};
      Shade(dc, track, 200);
      Shade(dc, RECT{track.left, static_cast<int>(client.top + source.top * client.Height() / h), track.right,
                     static_cast<int>(client.top + source.bottom * client.Height() / h)}, 150);
    }
    texts.push_back(L"picture " + std::to_wstring(m_picture->GetWidth()) + L"x" +
                    std::to_wstring(m_picture->GetHeight()) + L" shown " + std::to_wstring(shown.Width()) + L"x" +
                    std::to_wstring(shown.Height()));
  }
  const int size = IconSize(), third = client.Width() / 3;
  // The icons sit in the middle of the three thirds by which OnRelease tells them apart; their
  // order must match there.
  for (int kind = 0; kind < 3; ++kind) DrawIcon(dc, kind, client.left + third * kind + third / 2, client.top + kIconTop, size);
  // -100 marks that no rectangle is being drawn.
  if (m_zoomRect && m_corner.x != -100) {
    RECT r{std::min(m_last.x, m_corner.x), std::min(m_last.y, m_corner.y), std::max(m_last.x, m_corner.x),
           std::max(m_last.y, m_corner.y)};
    Shade(dc, r, 150);
  }
  ShowTexts(texts);
}

void CWpDetailView::ShowTexts(const std::vector<std::wstring>& texts) {
  std::wstring joined;
  for (const std::wstring& text : texts) joined += (joined.empty() ? L"" : L"\n") + text;
  // Goes straight to the default handler, past this class's own WindowProc.
  DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(joined.c_str()));
}

void CWpDetailView::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client;
  GetClientRect(&client);
  // The first paint after SetPoint sets up and draws the page. Later paints only copy the canvas,
  // so whoever changes the page has to call Layout first.
  if (m_page == -1) {
    StepPage(0);
    Layout();
  }
  if (m_canvas)
    BitBlt(dc, 0, 0, client.Width(), client.Height(), m_canvas, 0, 0, SRCCOPY);
  else
    FillColour(dc, client, RGB(255, 255, 255));
  EndPaint(m_hWnd, &ps);
}

void CWpDetailView::OnPress(POINT at) {
  m_last = at;
  // With the capture, the release arrives even when the stylus has left the view.
  SetCapture();
  m_captured = true;
  m_panning = m_zoomRect = false;
  if (m_page <= 0 || !m_picture) return;
  RECT client;
  GetClientRect(&client);
  // A rectangle can start only on the picture itself and only with a hold; other presses can
  // become a pan in OnMove.
  if (Inside(PictureRect(client, nullptr), at) && RecognizeTapAndHold(m_hWnd, at.x, at.y, false)) {
    m_zoomRect = true;
    m_corner = at;
  }
}

void CWpDetailView::OnMove(POINT at) {
  if (!m_captured || m_page <= 0) return;
  if (m_zoomRect) {
    m_corner = at;
  } else {
    // m_last stays at the press point until the limit is passed, so slow travel adds up. While a
    // rectangle is drawn it stays put as the first corner.
    if (!m_panning && std::abs(at.x - m_last.x) + std::abs(at.y - m_last.y) > DragLimit()) m_panning = true;
    if (!m_panning || !m_picture) return;
    // Screen travel is turned into picture pixels and subtracted, so the picture follows the
    // stylus: 30 pixels to the right at zoom 0.5 move the centre 60 to the left.
    m_centreX -= (at.x - m_last.x) / m_zoom;
    m_centreY -= (at.y - m_last.y) / m_zoom;
    ClampCentre();
    m_last = at;
  }
  Layout();
  Invalidate(false);
  UpdateWindow();
}

void CWpDetailView::OnRelease(POINT at) {
  if (!m_captured) return;
  m_captured = false;
  ReleaseCapture();
  // OnMove has already drawn the panned picture, so nothing is left to do.
  if (m_panning || m_page <= 0) {
    m_panning = false;
    return;
  }
  RECT client;
  GetClientRect(&client);
  const int dx = at.x - m_last.x, dy = at.y - m_last.y;
  // Both sides must differ from 0, as each is a divisor below. A rectangle that fails these tests
  // is treated as a plain tap.
  if (m_zoomRect && m_picture && Inside(PictureRect(client, nullptr), at) && std::abs(dx) + std::abs(dy) > DragLimit() &&
      dx != 0 && dy != 0) {
    RECT source;
    const RECT shown = PictureRect(client, &source);
    const double scaleX = double(source.Width()) / std::max(1, static_cast<int>(shown.Width()));
    const double scaleY = double(source.Height()) / std::max(1, static_cast<int>(shown.Height()));
    // The middle of the rectangle becomes the new centre, converted from view to picture pixels.
    m_centreX = source.left + ((m_last.x + at.x) / 2.0 - shown.left) * scaleX;
    m_centreY = source.top + ((m_last.y + at.y) / 2.0 - shown.top) * scaleY;
    // The smaller factor keeps the whole rectangle in view: 60x60 drawn on a picture shown at
    // 240x180 gives min(4, 3) = 3, so zoom 0.3 becomes 0.9.
    m_zoom *= std::min(double(shown.Width()) / std::abs(dx), double(shown.Height()) / std::abs(dy));
  } else if (at.y < client.top + client.Height() / 10) {
    const int third = client.Width() / 3;
    if (at.x < client.left + third)
      m_zoom = std::max(kLeastZoom, m_zoom / 2);
    else if (at.x < client.left + 2 * third)
      FitPicture();
    else
      m_zoom *= 2;
  }
  // A new zoom changes how near the centre may come to an edge, so it is clamped before drawing.
  ClampCentre();
  m_zoomRect = false;
  m_corner = POINT{-100, -100};
  Layout();
  Invalidate(false);
}

LRESULT CWpDetailView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The signed macros matter: with the capture held, positions left of or above the view are
  // negative.
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_PAINT: Paint(); return 0;
    // Paint covers the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: OnPress(at); return 0;
    case WM_MOUSEMOVE: OnMove(at); return 0;
    case WM_LBUTTONUP: OnRelease(at); return 0;
    default: break;
  }
  return CStatic::WindowProc(msg, wParam, lParam);
}
