/*
 * Shows the details of one flight file as text that scrolls by dragging. SetFile reads the file
 * into m_info and m_stats, Lines turns these into text lines, and Render walks the lines both to
 * measure and to draw. Prepare stores the measured height, which painting and dragging then use as
 * the scroll range. The dialog has to create the control object before its init step attaches it
 * to the template's static, and load the file after that.
 */
#include "dialogs/app/files/FileDetailsDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/frame/FrameMessages.h"
#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "igc/IgcFlight.h"
#include "igc/optimizer/FileOptimization.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kSideMargin = 8;
constexpr COLORREF kHeadingBand = RGB(255, 255, 0);

DialogTemplate DetailsTemplate(int id, int cx, int cy) {
  dlgt::Items items = {{kFileDetailsTextId, L"STATIC", L"", 0, 0, cx, cy, WS_CHILD | WS_VISIBLE | SS_LEFT, 0}};
  return dlgt::Dialog(id, L"File details", cx, cy, std::move(items));
}

// The caller owns the font and must delete it. Missing settings or a height of 0 fall back to -12,
// which in a LOGFONT means a character height of 12 rather than a cell height.
HFONT StatFont(bool bold) {
  LOGFONTW font{};
  if (g_settings) g_settings->fonts[kFontStatSmall].GetLogFont(&font);
  if (font.lfHeight == 0) font.lfHeight = -12;
  if (bold) font.lfWeight = 700;
  return CreateFontIndirect(&font);
}

// Measures with the font selected at the moment, so select the font first.
int FileDetailsDlgTextHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32(dc, L"Hg", 2, &size);
  return size.cy;
}

void FileDetailsDlgFill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

void RegisterFileDetailsTemplates() {
  RegisterDialogTemplate(DetailsTemplate(327, 160, 167));
  RegisterDialogTemplate(DetailsTemplate(10083, 213, 117));
  RegisterDialogTemplate(DetailsTemplate(11083, 181, 262));
}

// Needs the window, whose DC and width it uses. The bottom of 30000 merely gives ample room:
// Render returns the distance from the top, and nothing is drawn in this pass.
void CScrollTextStatic::Prepare() {
  HDC dc = ::plat::GetDC(m_hWnd);
  RECT client{};
  GetClientRect(&client);
  client.bottom = 30000;
  m_contentHeight = Render(dc, client, false);
  ReleaseDC(m_hWnd, dc);
  Invalidate();
}

void CScrollTextStatic::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  FileDetailsDlgFill(dc, client, RGB(255, 255, 255));
  RECT content = client;
  // Scrolling moves the content's top above the client area; Render is unaware of the offset.
  content.top -= m_offset;
  content.bottom = content.top + std::max<int>(m_contentHeight, client.bottom);
  Render(dc, content, true);
  const int height = client.bottom - client.top;
  if (m_contentHeight > height && m_contentHeight > 0) {
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    // Black over white at transparency 220 (track) and 150 (thumb).
    FileDetailsDlgFill(dc, RECT{client.right - width, client.top, client.right, client.bottom}, RGB(220, 220, 220));
    // The thumb shows the visible share of the content. With height 200, content 800 and offset
    // 200 it runs from 50 to 100.
    const int top = static_cast<int>(std::lround(static_cast<double>(m_offset) / m_contentHeight * height));
    const int bottom = static_cast<int>(std::lround(static_cast<double>(height + m_offset) / m_contentHeight * height));
    FileDetailsDlgFill(dc, RECT{client.right - width, top, client.right, bottom}, RGB(150, 150, 150));
  }
  EndPaint(m_hWnd, &ps);
}

void CScrollTextStatic::OnMove(int x, int y) {
  // The capture set on button down marks a drag in progress; moves without it are ignored.
  if (::plat::GetCapture() != m_hWnd) return;
  const int distance = std::abs(x - m_press.x) + std::abs(y - m_press.y);
  const int limit = g_settings ? g_settings->Read(&CSettings::system).dragLimit : 12;
  // Until the limit is passed m_press stays at the press point, so small steps add up. With limit
  // 12, a press at y = 100 and a move to 95 does nothing; a move on to 80 gives 20 and scrolls by
  // the full 20.
  if (!m_dragging && distance > limit) m_dragging = true;
  if (!m_dragging || distance == 0) return;
  RECT client{};
  GetClientRect(&client);
  const int height = client.bottom - client.top;
  m_offset = std::max(0, m_offset + m_press.y - y);
  // The upper end is the content less the window height, or 0 when the text fits. With content 800
  // and height 200 the offset stops at 600.
  if (m_offset + height > m_contentHeight) m_offset = m_contentHeight > height ? m_contentHeight - height : 0;
  // From here on each move counts from the last one, so the text follows the finger step by step.
  m_press = POINT{x, y};
  Invalidate(false);
  UpdateWindow();
}

LRESULT CScrollTextStatic::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The cast to short keeps the sign: during capture the pointer can be left of or above the
  // window, and 0xFFFB must read as -5.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the whole client area itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
      m_press = POINT{x, y};
      m_dragging = false;
      ::plat::SetCapture(m_hWnd);
      break;
    case WM_LBUTTONUP:
      ::plat::ReleaseCapture();
      m_dragging = false;
      break;
    case WM_MOUSEMOVE: {
      const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
      OnMove(x, y);
      return result;
    }
    default: break;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}

CFlightStatsStatic::CFlightStatsStatic() {
  // Drops the exclusive lock m_info holds from its construction, so that later users can lock it.
  m_info.Unlock(ITF_LOCK_EXCLUSIVE);
  m_font = StatFont(false);
  m_bold = StatFont(true);
}

CFlightStatsStatic::~CFlightStatsStatic() {
  if (m_font) DeleteObject(m_font);
  if (m_bold) DeleteObject(m_bold);
}

// Call it once the control is attached, as Prepare and SetWindowText need the window. An
// unreadable file clears the statistics; an empty path skips the reading.
void CFlightStatsStatic::SetFile(const std::wstring& path) {
  m_path = path;
  if (!path.empty()) {
    CUnitConverter units;
    CIgcFlight flight(&m_info, nullptr);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    bool hasStats = false;
    if (!flight.ReadSummary(path, units, m_stats, hasStats)) m_stats.Clear();
    // Another recorder's file has no statistics block: its distances come from its fixes.
    else if (!hasStats) OptimiseFlightFile(path, g_settings ? g_settings->Read(&CSettings::system).optLegs : 5, m_stats);
  }
  Prepare();
  // The text as the window's own, for readers of the screen (it is drawn from the lines).
  std::wstring text;
  for (const SStatLine& line : Lines())
    if (line.kind != SStatLine::kHalfGap) text += line.text + L"\n";
  SetWindowText(text);
}

// Built anew on each call, so a paint uses the units active at that time; the height stays as
// Prepare measured it.
std::vector<SStatLine> CFlightStatsStatic::Lines() {
  CUnitConverter fallback;
  return FlightStatsLines(m_info, m_stats, g_activeUnits ? *g_activeUnits : fallback);
}

int CFlightStatsStatic::Render(HDC dc, const RECT& area, bool draw) {
  RECT rect{area.left + kSideMargin, area.top, area.right - kSideMargin, area.bottom};
  HGDIOBJ old = SelectObject(dc, m_font);
  const int lineHeight = FileDetailsDlgTextHeight(dc);
  SetBkMode(dc, 1 /*TRANSPARENT*/);
  SetTextColor(dc, RGB(0, 0, 0));
  for (const SStatLine& line : Lines()) {
    if (line.kind == SStatLine::kHalfGap) {
      rect.top += lineHeight / 2;
      continue;
    }
    if (line.kind == SStatLine::kHeading) {
      SelectObject(dc, m_bold);
      const int h = FileDetailsDlgTextHeight(dc);
      // The band spans the whole area, while the text keeps the side margins.
      if (draw) FileDetailsDlgFill(dc, RECT{area.left, rect.top, area.right, rect.top + h}, kHeadingBand);
      if (draw) DrawText(dc, line.text.c_str(), static_cast<int>(line.text.size()), &rect, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
      rect.top += h + 1 + 3;
      SelectObject(dc, m_font);
      continue;
    }
    if (draw) DrawText(dc, line.text.c_str(), static_cast<int>(line.text.size()), &rect, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    rect.top += lineHeight;
  }
  // The old font goes back in before the DC is released, as a font should not be deleted while
  // selected.
  SelectObject(dc, old);
  return rect.top - area.top;
}

CFileDetailsDlg::CFileDetailsDlg(CWnd* parent) : CVtxDialog(327, parent, L"filedetails") {
  SetTemplate(327, 10083, 11083);
  SetHideKeyboardButton(true);
  SetAutoClose(0, false);
}

CFileDetailsDlg::~CFileDetailsDlg() = default;

// Created on first use; OnInitDialogBody attaches it only if it exists by then, otherwise the
// template's plain static remains.
CFlightStatsStatic& CFileDetailsDlg::Static() {
  if (!m_static) m_static = std::make_unique<CFlightStatsStatic>();
  return *m_static;
}

bool CFileDetailsDlg::OnInitDialogBody() {
  CDialogLayout layout(m_hWnd, kFileDetailsTextId, false, false);
  layout.Apply();
  CVtxDialog::OnInitDialogBody();
  if (m_static) m_static->SubclassDlgItem(kFileDetailsTextId, this);
  return true;
}

CFileDetailsPathDlg::CFileDetailsPathDlg(CWnd* parent, const std::wstring& path) : CFileDetailsDlg(parent), m_path(path) {
  SetMenuBarId(196);
}

bool CFileDetailsPathDlg::OnInitDialogBody() {
  // Creates the control ahead of the base call, which attaches it; SetFile can follow only then.
  Static();
  CFileDetailsDlg::OnInitDialogBody();
  Static().SetFile(m_path);
  // Cuts at the last backslash or colon: "\Flights\a.igc" gives "a.igc", and a bare name is shown
  // whole.
  const size_t cut = m_path.find_last_of(L"\\:");
  SetWindowText(cut == std::wstring::npos ? m_path : m_path.substr(cut + 1));
  return true;
}

bool CFileDetailsPathDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // SendMessage returns after the frame has finished, so the pointer into m_path stays valid
  // throughout. A non-zero answer closes this dialog too, by a posted IDOK, which RunFileTools in
  // turn reports to its own sender as 1.
  if (LOWORD(wParam) == 30999) {
    HWND frame = GetMainWindow();
    if (!m_path.empty() && frame &&
        ::plat::SendMessage(frame, WM_MV_FILE_TOOLS_PLAIN, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(m_path.c_str())) != 0)
      PostMessage(WM_COMMAND, IDOK, 0);
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}
