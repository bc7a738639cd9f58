/*
 * Shows the profile's wind bands as owner-drawn rows and tells the parent window which bands are
 * selected. The items hold only a helper text; DrawItem takes wind and altitude from the profile
 * at paint time, through RowTexts and DrawArrow. Row numbers run against band numbers, and
 * BandOfRow depends on the profile's current highest band, so Refill has to run when that band
 * changes. PreSubclassWindow makes the fonts and the row height that the drawing needs. Presses
 * and drags end in TellRange.
 */
#include "dialogs/waypoint/WindListCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "flight/wind/WindProfile.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "render/canvas/DibCanvas.h"
#include "render/wind/WindArrows.h"

using namespace plat;

namespace {
constexpr COLORREF kWindListCtrlGrey = RGB(192, 192, 192);
constexpr COLORREF kWindListCtrlWhite = RGB(255, 255, 255);
constexpr double kWindListCtrlUnset = wind::kUnset;
constexpr int kIndent = 2;

int WindListCtrlTextHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32(dc, L"H", 1, &size);
  return size.cy;
}

// Takes the list font of the settings, or a character height of 12 when there are no settings or
// their height is 0. The caller owns the handle and must delete it.
HFONT WindListCtrlListFont(bool bold) {
  LOGFONTW font{};
  if (g_settings) g_settings->fonts[kFontListItem].GetLogFont(&font);
  if (font.lfHeight == 0) font.lfHeight = -12;
  if (bold) font.lfWeight = 700;
  return CreateFontIndirect(&font);
}

void WindListCtrlFill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// An unset speed counts as calm too, so its marker value never reaches the scaling in DrawArrow.
bool Calm(double speed) { return std::fabs(speed) < 1e-6 || std::fabs(speed - kWindListCtrlUnset) < 1e-6; }
}  // namespace

CWindListCtrl::~CWindListCtrl() {
  if (m_font) DeleteObject(m_font);
  if (m_boldFont) DeleteObject(m_boldFont);
}

// A highest band of 9 gives 10 rows; the cap keeps the count within the profile's bands.
int CWindListCtrl::ShownBands() const { return std::min(m_profile.GetHighestBand() + 1, wind::kBandCount); }

void CWindListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  m_font = WindListCtrlListFont(false);
  m_boldFont = WindListCtrlListFont(true);
  HDC dc = ::plat::GetDC(m_hWnd);
  HGDIOBJ old = SelectObject(dc, m_font);
  // Measured with the normal font, which must exist by now. A text height of 12 gives 4 + 264 / 10
  // = 30, room for two lines of text. RemeasureItems comes last because MeasureItem answers with
  // this height.
  m_rowHeight = 4 + WindListCtrlTextHeight(dc) * 22 / 10;
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
  SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RECT client;
  GetClientRect(&client);
  // The column leaves out the width of a vertical scroll bar, so that the row still fits when the
  // bar appears.
  InsertColumn(0, L"Name", LVCFMT_LEFT, client.right - client.left - GetSystemMetrics(SM_CXVSCROLL), 0);
  RemeasureItems();
}

void CWindListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
  // Until PreSubclassWindow has set the height, the given default stays.
  if (m_rowHeight > 0) item->itemHeight = static_cast<UINT>(m_rowHeight);
}

void CWindListCtrl::Refill() {
  std::vector<UINT> states;
  // Deleting the items loses their selection, so it is saved by row index first. With 5 old rows
  // and 7 new ones, rows 5 and 6 start unselected.
  for (int row = 0; row < GetItemCount(); ++row) states.push_back(GetItemState(row, LVIS_SELECTED));
  DeleteAllItems();
  std::wstring wind, altitude;
  for (int row = 0; row < ShownBands(); ++row) {
    RowTexts(row, wind, altitude);
    InsertItem(row, altitude + L" | " + wind);  // never shown: the row's description for the script
    if (row < static_cast<int>(states.size()) && states[static_cast<size_t>(row)])
      SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CWindListCtrl::RowTexts(int row, std::wstring& wind, std::wstring& altitude) const {
  wind.clear();
  altitude.clear();
  const int band = BandOfRow(row);
  CUnitConverter* units = g_activeUnits;
  // Both texts stay empty for a row below the last band or without a unit converter.
  if (band < 0 || !units) return;
  const WindBand b = m_profile.GetBandAt(band);
  std::wstring speed;
  units->FormatBearing(wind, b.direction, true, true, false);
  units->FormatWind(speed, L"%02.0f", b.speed, false);
  wind += L"/" + speed;
  units->FormatAltitude(altitude, L"%.0f", b.altitude, true);
}

RECT CWindListCtrl::ArrowSquare(const RECT& row) {
  // Leaves 4 pixels above and below: a row from 0 to 30 gives a side of 22, from 4 to 26. A very
  // low row still gets a side of 1.
  const int side = std::max(1, static_cast<int>(row.bottom - row.top) - 8);
  const int top = (row.top + row.bottom - side) / 2;
  return RECT{row.right - 4 - side, top, row.right - 4, top + side};
}

bool CWindListCtrl::SelectedBands(int& low, int& high) {
  low = high = -1;
  for (int row = 0; row < GetItemCount(); ++row) {
    if (!(GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    const int band = BandOfRow(row);
    low = low < 0 ? band : std::min(low, band);
    // Rows 2 and 3 of 10 are bands 7 and 6, which gives low 6 and high 8. Unselected bands between
    // two selected ones fall inside the range too.
    high = std::max(high, band + 1);
  }
  return low >= 0;
}

void CWindListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
  const int row = static_cast<int>(item->itemID);
  const RECT rect = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) || GetDropTarget() == row ||
                        (GetItemState(row, LVIS_DROPHILITED) & LVIS_DROPHILITED);
  const COLORREF background = selected ? GetSysColor(COLOR_HIGHLIGHT) : row % 2 ? kWindListCtrlWhite : kWindListCtrlGrey;
  HDC dc = item->hDC;
  WindListCtrlFill(dc, rect, background);
  std::wstring wind, altitude;
  RowTexts(row, wind, altitude);
  SetBkMode(dc, 1 /*TRANSPARENT*/);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, m_boldFont);
  const int half = (rect.bottom - rect.top) / 2;
  ExtTextOut(dc, rect.left + kIndent, rect.top + kIndent, 0, nullptr, wind.c_str(), static_cast<UINT>(wind.size()), nullptr);
  SelectObject(dc, m_font);
  ExtTextOut(dc, rect.left + kIndent, rect.top + half, 0, nullptr, altitude.c_str(), static_cast<UINT>(altitude.size()),
             nullptr);
  // The DC belongs to the caller, so its own font goes back in.
  SelectObject(dc, old);
  DrawArrow(dc, ArrowSquare(rect), BandOfRow(row), background);
  if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

// Scaled to the strongest band, so the strongest fills its square.
void CWindListCtrl::DrawArrow(HDC dc, const RECT& square, int band, COLORREF background) {
  if (band < 0) return;
  const WindBand b = m_profile.GetBandAt(band);
  double strongest = m_profile.GetStrongestBand();
  // Avoids a division by zero in a profile without wind. With a strongest band of 20, a band of 10
  // is drawn at 30 * 10 / 20 = 15.
  if (strongest <= 0) strongest = 1.0;
  const double speed = Calm(b.speed) ? 0.0 : 30.0 * b.speed / strongest;
  const int side = square.right - square.left;
  CDibCanvas canvas;
  canvas.Resize(side, side, false);
  const RECT local{0, 0, side, side};
  // BitBlt copies the whole square over the row, so the canvas needs the row's own colour behind
  // the arrow.
  canvas.FillRect(local, background);
  wind::DrawWindArrowForSpeed(canvas, local, b.direction, speed);
  BitBlt(dc, square.left, square.top, side, side, canvas.GetDC(), 0, 0, SRCCOPY);
}

void CWindListCtrl::TellRange() {
  int low = -1, high = -1;
  SelectedBands(low, high);
  if (HWND parent = ::plat::GetParent(m_hWnd)) ::plat::SendMessage(parent, kWindRangeMessage, low, high);
}

LRESULT CWindListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The base class handles the mouse first, so that TellRange reads the selection as it is after
  // the press or move.
  const LRESULT result = CVtxListCtrl::WindowProc(msg, wParam, lParam);
  if (msg == WM_LBUTTONDOWN || (msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON))) TellRange();
  return result;
}

