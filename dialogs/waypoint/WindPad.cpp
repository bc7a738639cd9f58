/*
 * Turns a stylus stroke into a wind direction and speed and writes them as text into two edits of
 * the parent dialog, which Bind has to name first. A press arms the pad, a move beyond the drag
 * limit starts the stroke, and the release ends it; a short tap therefore leaves the edits alone.
 * The edits hold the result: once the drag is over, Paint reads them back and draws its arrow from
 * their text.
 */
#include "dialogs/waypoint/WindPad.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "flight/wind/WindArrow.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "render/canvas/DibCanvas.h"
#include "render/wind/WindArrows.h"

using namespace plat;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kMargin = 5;
constexpr int kCorner = 10;
constexpr int kHollowBrush = 5;
constexpr double kNoValue = -16384.0;

// The coordinates must be signed: with the mouse captured, the stroke can run left of or above the
// pad, where they are negative.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
}  // namespace

void CWindPad::Bind(int directionId, int speedId) {
  m_directionId = directionId;
  m_speedId = speedId;
}

void CWindPad::EndDrag() {
  // A capture held by another window is left alone.
  if (::plat::GetCapture() == m_hWnd) ::plat::ReleaseCapture();
  m_dragging = false;
}

LRESULT CWindPad::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      EndDrag();
      m_armed = true;
      m_press = m_current = PointOf(lParam);
      Invalidate();
      return 0;
    case WM_MOUSEMOVE: {
      const POINT at = PointOf(lParam);
      const int limit = g_settings ? g_settings->Read(&CSettings::system).dragLimit : 12;
      // With the default limit of 12, a move of 12 pixels is still a tap and 13 along either axis
      // starts the stroke. The capture then keeps the moves coming when the stylus leaves the pad.
      if (m_armed && (std::abs(at.x - m_press.x) > limit || std::abs(at.y - m_press.y) > limit)) {
        ::plat::SetCapture(m_hWnd);
        m_armed = false;
        m_dragging = true;
      }
      if (m_dragging) {
        m_current = at;
        RECT client;
        GetClientRect(&client);
        WriteStroke(client.right - client.left);
        Invalidate();
      }
      return 0;
    }
    case WM_LBUTTONUP:
      m_armed = false;
      EndDrag();
      Invalidate();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(m_hWnd, &ps);
      Paint(dc);
      EndPaint(m_hWnd, &ps);
      return 0;
    }
    // Paint covers the whole client area from its canvas, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    default: break;
  }
  return CStatic::WindowProc(msg, wParam, lParam);
}

void CWindPad::WriteStroke(int width) {
  CUnitConverter* units = g_activeUnits;
  CWnd* parent = GetParent();
  if (!units || !parent) return;
  // The added 540 is the half turn plus 360, which keeps the angle from going negative. A stroke
  // to the right gives 90 + 540 = 630, which leaves 270, a wind from the west. Rounding comes
  // before fmod, so 719.6 ends as 0 and not as 360.
  const double dx = m_current.x - m_press.x, dy = m_current.y - m_press.y;
  // The stroke's compass direction (screen up is north), turned round.
  const double degrees = std::fmod(std::lround(std::atan2(dx, -dy) * 180.0 / kPi + 540.0), 360.0);
  std::wstring direction, speed;
  units->FormatBearing(direction, degrees * kPi / 180.0, true, true, false);
  units->FormatWind(speed, L"%.0f", wind::WindSpeedFromArrow(dx, dy, width), false);
  // Only a change: each change of an edit redraws the pad.
  if (parent->GetDlgItemText(m_directionId) != direction) parent->SetDlgItemText(m_directionId, direction);
  if (parent->GetDlgItemText(m_speedId) != speed) parent->SetDlgItemText(m_speedId, speed);
}

void CWindPad::Paint(HDC dc) {
  RECT client;
  GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  CDibCanvas canvas;
  canvas.Resize(width, height, false);
  canvas.FillRect(client, GetSysColor(COLOR_BTNFACE));
  // Kept because the hollow brush, which leaves the frame unfilled, takes its place until
  // SetBrushColor below.
  const uint32_t brush = canvas.GetBrushColor();
  canvas.SelectStockObject(kHollowBrush);
  canvas.SetPenColor(0x000000);
  canvas.SetPenWidth(2);
  canvas.RoundRect(RECT{kMargin, kMargin, width - kMargin, height - kMargin}, kCorner, nullptr);
  canvas.SetBrushColor(brush);
  canvas.SetPenWidth(1);
  if (m_dragging) {
    // Drawn from the points themselves, so the arrow follows the stylus without the rounding of
    // the edits' text.
    wind::DrawWindArrow(canvas, m_press, m_current, false, 3);
  } else if (CUnitConverter* units = g_activeUnits; units && GetParent()) {
    bool bad = false;
    const double direction = units->ParseAngle(GetParent()->GetDlgItemText(m_directionId), 180.0 / kPi, &bad);
    const double speed =
        units->ParseSpeed(GetParent()->GetDlgItemText(m_speedId), units->Quantity(EQuantity::Wind).factor, &bad);
    // "---" reads as no value: no arrow for it.
    if (!bad && direction != kNoValue && speed != kNoValue) wind::DrawWindArrowForSpeed(canvas, client, direction, speed);
  }
  BitBlt(dc, 0, 0, width, height, canvas.GetDC(), 0, 0, SRCCOPY);
}
