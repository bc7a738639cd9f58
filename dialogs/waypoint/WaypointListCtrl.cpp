/*
 * Draws and sorts the waypoint rows and keeps them in step with incoming GPS fixes. A fix arrives
 * in OnFix, is parked in m_latestFix under m_fixLock and announced by a posted message;
 * OnFixUpdate then copies it to m_currentFix, the only fix that sorting and drawing read.
 * PreSubclassWindow builds fonts, columns and rows before it registers for fixes, and WM_DESTROY
 * undoes the registration first. The chosen point is held in m_kept with one reference, so it can
 * still be fetched after the window is gone.
 */
#include "dialogs/waypoint/WaypointListCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/ui/controls/WaypointSymbol.h"
#include "app/ui/lists/OwnerData.h"
#include "app/ui/shell/ShellUtils.h"
#include "render/canvas/IconStrip.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "core/objects/ItfArray.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"

using namespace plat;

namespace {

// Percent of the client width left beside the scroll bar. They add up to 190, so the default
// columns run past the right edge and scroll: with 200 pixels the name gets 82 and the symbol 24.
constexpr int kDefaultWidths[kWaypointColumns] = {41, 12, 19, 28, 33, 27, 30};
constexpr COLORREF kWaypointListCtrlGreen = RGB(0, 255, 0);
constexpr COLORREF kWaypointListCtrlYellow = RGB(255, 255, 0);
constexpr COLORREF kWaypointListCtrlGrey = RGB(192, 192, 192);
constexpr COLORREF kWaypointListCtrlWhite = RGB(255, 255, 255);
constexpr double kWaypointListCtrlUnset = CWpBase::kUnset;
constexpr int kTextIndent = 5;

std::wstring UnitName(EQuantity q) { return g_activeUnits ? g_activeUnits->Quantity(q).unitName : std::wstring(); }

// Puts the unit in place of the first "%s" by plain replacement, so a translation without the mark
// is returned unchanged. Without a unit converter the brackets stay empty.
std::wstring WithUnit(int32_t id, const wchar_t* english, EQuantity q) {
  std::wstring text = TranslatedText(id, english);
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, UnitName(q));
  return text;
}

std::vector<std::wstring> HeaderTexts() {
  std::vector<std::wstring> texts = {TranslatedText(45482, L"Name"),
                                     TranslatedText(45483, L"T"),
                                     TranslatedText(45484, L"Brg"),
                                     WithUnit(45485, L"Dis [%s]", EQuantity::Distance),
                                     WithUnit(45486, L"Arrival [%s]", EQuantity::Altitude),
                                     TranslatedText(45487, L"Req.L/D"),
                                     TranslatedText(45488, L"Code")};
  // Only the headings trade places; column numbers, widths and sort keys stay. FormatRow likewise
  // puts the point's name into the last column when points are shown by code.
  if (g_settings && g_settings->Read(&CSettings::system).wpByCode) std::swap(texts[0], texts[6]);
  return texts;
}

// The text cut with "..." to fit the width.
std::wstring Fitted(HDC dc, const std::wstring& text, int width) {
  // Measures with the font selected in dc, so the caller must select the drawing font first.
  auto fits = [dc, width](const std::wstring& t) {
    SIZE size{};
    GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &size);
    return size.cx <= width;
  };
  if (fits(text)) return text;
  // Drops one character at a time until the rest fits together with the dots. If not even the dots
  // fit, they are returned all the same, wider than asked.
  std::wstring cut = text;
  while (!cut.empty() && !fits(cut + L"...")) cut.pop_back();
  return cut + L"...";
}

// The height of the font now selected in dc, which is why PreSubclassWindow calls it before and
// after selecting the list font.
int WaypointListCtrlTextHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32(dc, L"H", 1, &size);
  return size.cy;
}

void WaypointListCtrlFill(HDC dc, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Without the map's pictures, a small mark for the point's style: a circle,
// with a bar along the runway for landable points.
void DrawSymbol(HDC dc, const RECT& cell, const SWaypointRow& row, COLORREF color) {
  // The mark stays 4 pixels smaller than the shorter cell side, but at least 4: a cell of 24 by 20
  // gives size 16 and r 8, so a circle of radius 4 with the bar reaching 8 each way.
  const int size = std::max(4, std::min(cell.right - cell.left, cell.bottom - cell.top) - 4);
  const int cx = (cell.left + cell.right) / 2, cy = (cell.top + cell.bottom) / 2, r = size / 2;
  HPEN pen = CreatePen(0, 1, color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(5 /*NULL_BRUSH*/));
  Ellipse(dc, cx - r / 2, cy - r / 2, cx + r / 2 + 1, cy + r / 2 + 1);
  if (row.landable) {
    // The direction is in radians clockwise from north. Screen y grows downwards, hence the
    // negated cosine: 0 gives dx 0 and dy -r, an upright bar, which also stands for an unknown
    // runway direction.
    const double direction = row.runwayDirection == kWaypointListCtrlUnset ? 0 : row.runwayDirection;
    const int dx = static_cast<int>(std::lround(std::sin(direction) * r)), dy = static_cast<int>(std::lround(-std::cos(direction) * r));
    MoveToEx(dc, cx - dx, cy - dy, nullptr);
    LineTo(dc, cx + dx, cy + dy);
  }
  // The old objects go back first, since GDI does not delete a pen that is still selected in a
  // device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// The style's picture from the map's symbol strips, turned to the runway and
// centred in the cell (shrunk to fit); false while there is no strip.
bool DrawStylePicture(HDC dc, const RECT& cell, const SWaypointRow& row) {
  const void* strip = nullptr;
  int32_t frame = 0, size = 0;
  GetWaypointSymbol(strip, frame, size, row.style, row.runwayDirection == kWaypointListCtrlUnset ? 0 : row.runwayDirection);
  if (!strip || size <= 0) return false;
  // Never larger than the strip's own frame, and 2 pixels less than the shorter cell side: a frame
  // of 32 in a cell of 24 by 20 is drawn at 18, set in by 3 and 1 pixels.
  const int shown = std::max(1, std::min<int>(size, std::min(cell.right - cell.left, cell.bottom - cell.top) - 2));
  const int x = (cell.left + cell.right - shown) / 2, y = (cell.top + cell.bottom - shown) / 2;
  return static_cast<const CIconStrip*>(strip)->DrawIcon(dc, x, y, frame, shown) != 0;
}

// Builds the list font from the settings; the caller owns it and must delete it. A height of 0, as
// without settings, becomes -12, a character height of 12 pixels. Italic is inverted rather than
// set, so the second font differs from the first even when the pilot chose an italic one.
HFONT WaypointListCtrlListFont(bool invertItalic) {
  LOGFONTW font{};
  if (g_settings) g_settings->fonts[kFontListItem].GetLogFont(&font);
  if (font.lfHeight == 0) font.lfHeight = -12;
  if (invertItalic) font.lfItalic = font.lfItalic ? 0 : 1;
  return CreateFontIndirect(&font);
}

}  // namespace

CWaypointListCtrl::CWaypointListCtrl() {
  m_currentFix.Clear();
  m_latestFix.Clear();
  // Sorting by bearing counts from the track, unless the pilot circles.
  if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd)) {
    const CGpsFix& fix = view->GetCurrentFix();
    if (!fix.IsCircling() && fix.track != kWaypointListCtrlUnset) m_reference = fix.track;
    // The list opens with the last fix the map had, not blank until the next one comes.
    if (fix.latitude != CMapView::kUnset) {
      m_currentFix = fix;
      m_hasFix = true;
    }
  }
}

// m_destroyed tells that WM_DESTROY has already taken the list off the fix listeners. The fonts
// are deleted only here because the control uses them until its window is gone.
CWaypointListCtrl::~CWaypointListCtrl() {
  if (!m_destroyed) RemoveDialogFixListener(this);
  ReleaseKept();
  if (m_font) DeleteObject(m_font);
  if (m_pictureFont) DeleteObject(m_pictureFont);
}

// Gives back the one reference UpdateSelection took. Clearing the pointer makes a second call
// harmless.
void CWaypointListCtrl::ReleaseKept() {
  if (!m_kept) return;
  m_kept->Release();  // kept without a lock
  m_kept = nullptr;
}

// Keeps the pointer, not a copy, so the filter must outlive its use here. Before the first fill it
// is only remembered, and PreSubclassWindow applies it.
void CWaypointListCtrl::SetFilter(const CWpFilter* filter) {
  m_filter = filter;
  if (m_rows.HasSnapshot()) Refill(true);
}

void CWaypointListCtrl::PreSubclassWindow() {
  CSortableListCtrl::PreSubclassWindow();
  m_font = WaypointListCtrlListFont(false);
  m_pictureFont = WaypointListCtrlListFont(true);
  HDC dc = ::plat::GetDC(m_hWnd);
  // Measured before the list font is selected, so h0 is two lines of the device context's default
  // font, while c below is one line of the list font.
  const int h0 = 2 * WaypointListCtrlTextHeight(dc);
  HGDIOBJ old = SelectObject(dc, m_font);
  const int c = WaypointListCtrlTextHeight(dc);
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  const int e = c * 3 / 2;
  m_rowHeight = h0;
  // Rows are at least h0 high and grow to one and a half text lines for a larger font, held at 2 *
  // h0 while the text still fits in that. With h0 26: c 16 gives 26, c 20 gives 30, c 40 gives 52
  // instead of 60, and c 60 gives 90.
  if (e > h0) m_rowHeight = e > 2 * h0 && 2 * h0 > c ? 2 * h0 : e;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_SUBITEMIMAGES);
  InsertColumns();
  // Items may have been measured while m_rowHeight was still 0, when MeasureItem leaves the height
  // alone, so they are measured again now that it is known.
  RemeasureItems();
  Refill(false);
  m_parent = ::plat::GetParent(m_hWnd);
  // Registered last, because OnFix may be called from the other thread from here on and needs the
  // window and rows ready.
  AddDialogFixListener(this);
}

void CWaypointListCtrl::InsertColumns() {
  const std::vector<std::wstring> texts = HeaderTexts();
  CDialogStateSettings saved;
  if (g_settings) saved = g_settings->Read(&CSettings::dialogs);
  RECT client;
  GetClientRect(&client);
  const int available = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  // Seven widths of 4 bytes make 28; up to 3 spare bytes are tolerated. They are copied out
  // bytewise because the stored block need not be aligned for integers.
  const bool savedWidths = saved.gotoWidth.size() >= 28 && saved.gotoWidth.size() <= 31;
  for (int i = 0; i < kWaypointColumns; ++i) {
    int width = kDefaultWidths[i] * available / 100;
    if (savedWidths) std::memcpy(&width, saved.gotoWidth.data() + 4 * i, 4);
    InsertColumn(i, texts[static_cast<size_t>(i)], LVCFMT_LEFT, width, i);
  }
  // The order must be exactly 28 bytes with each position in 0 to 6; otherwise the columns stay as
  // inserted.
  if (saved.gotoOrder.size() / 4 == kWaypointColumns && saved.gotoOrder.size() % 4 == 0) {
    int order[kWaypointColumns];
    std::memcpy(order, saved.gotoOrder.data(), sizeof(order));
    bool valid = true;
    for (int position : order) valid = valid && position >= 0 && position < kWaypointColumns;
    if (valid) SetColumnOrderArray(kWaypointColumns, order);
  }
}

void CWaypointListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (m_rowHeight > 0) item->itemHeight = static_cast<UINT>(m_rowHeight);
}

// Takes a new snapshot and brings sort, count and selection back onto it. The selection follows
// m_selectName, not the row selected before, and falls back to the first row, or to none in an
// empty list.
void CWaypointListCtrl::Refill(bool redraw) {
  m_rows.Fill(GetWpContainer(), m_filter);
  const int32_t sort = m_sort;
  // With the old sort at 0, SetSortColumn has no previous arrow to clear and just marks and sorts
  // again. A sort of 0 leaves the snapshot's own order.
  m_sort = 0;
  SetSortColumn(sort);
  SetItemCount(m_rows.GetCount());
  int row = m_selectName.empty() ? -1 : m_rows.FindName(m_selectName);
  if (row < 0) row = m_rows.GetCount() > 0 ? 0 : -1;
  SelectRow(row);
  if (redraw) Invalidate();
}

void CWaypointListCtrl::SelectRow(int row) {
  // Item -1 addresses all items of a list view, so this clears any earlier selection and focus.
  // The selection mark is kept equal to the row because UpdateSelection falls back on it.
  SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row < 0) {
    SetSelectionMark(-1);
    return;
  }
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetSelectionMark(row);
  EnsureVisible(row);
}

// Leaves the header arrows alone, unlike SetSortColumn. Before the first fill there is nothing to
// sort, but the value stays in m_sort and Refill applies it.
void CWaypointListCtrl::SetSort(int32_t sort, bool select) {
  m_sort = sort;
  m_rows.Sort(sort, m_reference, HasFix() ? &m_currentFix : nullptr);
  SetItemCount(m_rows.GetCount());
  if (select) {
    const int row = m_selectName.empty() ? -1 : m_rows.FindName(m_selectName);
    SelectRow(row >= 0 ? row : (m_rows.GetCount() > 0 ? 0 : -1));
  }
}

// Moves the header arrow to the new column and sorts. The sign gives the direction: -4 marks
// column 3, the distance, with the down arrow.
void CWaypointListCtrl::SetSortColumn(int32_t sort) {
  CHeaderCtrl* header = GetHeaderCtrl();
  auto mark = [header](int32_t s, int format) {
    const int column = std::abs(s) - 1;
    // The special sort 99 would be column 98 and 0 would be -1; neither has a heading, so no arrow
    // is drawn.
    if (!header || column < 0 || column >= kWaypointColumns) return;
    HDITEM item;
    item.mask = HDI_FORMAT;
    header->GetItem(column, &item);
    item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | format;
    header->SetItem(column, &item);
  };
  // For the same column the second call replaces the arrow anyway, as from 4 to -4.
  if (std::abs(m_sort) != std::abs(sort)) mark(m_sort, 0);
  m_sort = sort;
  mark(sort, sort > 0 ? HDF_SORTUP : HDF_SORTDOWN);
  m_rows.Sort(sort, m_reference, HasFix() ? &m_currentFix : nullptr);
}

// Releases the old point first, so a failed lookup cannot leave an earlier choice behind. The
// selected row counts before the mark. The row number is returned even if its point could not be
// had; GetSelectedPoint then gives null.
int CWaypointListCtrl::UpdateSelection() {
  ReleaseKept();
  if (!m_hWnd) return -1;
  int mark = GetNextItem(-1, LVNI_SELECTED);
  if (mark < 0) mark = GetSelectionMark();
  if (mark < 0) return -1;
  if (mark >= m_rows.GetCount()) return m_rows.GetCount();
  m_kept = m_rows.ReferencePoint(mark);
  return mark;
}

CWpBase* CWaypointListCtrl::GetSelectedPoint() {
  if (!m_kept) return nullptr;
  // The extra reference belongs to the caller, who must unlock and release the point; m_kept holds
  // its own. Null also comes back when the shared lock is not obtained within kWpItemTimeout.
  m_kept->AddRef();
  if (!ItfLockReferenced(m_kept, ITF_LOCK_SHARED, kWpItemTimeout)) return nullptr;
  return m_kept;
}

std::wstring CWaypointListCtrl::RowText(int row) {
  SWaypointRow texts;
  if (!m_rows.RowTexts(row, HasFix() ? &m_currentFix : nullptr, texts)) return {};
  std::wstring line = texts.cells[0];
  // Column 1 holds the symbol and has no text, so it is left out.
  for (int i = 2; i < kWaypointColumns; ++i) line += L" | " + texts.cells[i];
  return line;
}

// Called on the fix source's thread, so it only stores the fix and posts a message; the window
// work is done in OnFixUpdate. If several fixes come before that, the newest one replaces the
// others.
void CWaypointListCtrl::OnFix(const CGpsFix& fix) {
  {
    CCritSecLock lock(m_fixLock);
    m_latestFix = fix;
  }
  if (m_hWnd) ::PostMessageUnique(m_hWnd, WM_MV_FIX_UPDATE, 0, 0);
}

void CWaypointListCtrl::OnFixUpdate() {
  {
    CCritSecLock lock(m_fixLock);
    // Copied under the lock once, so that drawing and sorting can read m_currentFix without it.
    m_currentFix = m_latestFix;
  }
  m_hasFix = true;
  // The fix is already stored at this point, so a repaint for another reason uses it even when the
  // periodic refresh is not due. The parent dialog hears of the fix only with a refresh.
  if (!CheckUpdateDue(m_refresh)) return;
  if (m_parent && IsWindow(m_parent)) ::PostMessageUnique(m_parent, WM_MV_FIX_UPDATE, 0, 0);
  Invalidate();
}

// Runs while the window still exists, since the selection and the column layout are read from it.
// The listener goes first, so no further fix reaches a closing list.
void CWaypointListCtrl::OnDestroyList() {
  RemoveDialogFixListener(this);
  m_destroyed = true;
  UpdateSelection();
  if (!g_settings) return;
  {
    auto lock = g_settings->WriteLock();
    CDialogStateSettings& saved = g_settings->dialogs;
    // The special sort depends on distances that the current owner supplied, so neither direction
    // of it is stored.
    if (m_rememberSort && m_sort != kSpecialSort && m_sort != -kSpecialSort) saved.gotoSort = m_sort;
    StoreColumnLayout(*this, kWaypointColumns, saved.gotoOrder, saved.gotoWidth);
  }
  if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd))
    ::plat::PostMessage(view->m_hWnd, CMapView::kMsgNotice, 4, 0);
}

LRESULT CWaypointListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) {
    // A held press on a row is the shell's context-menu gesture, told to the dialog.
    const LRESULT result = CSortableListCtrl::WindowProc(msg, wParam, lParam);
    TellHoldOnRow(lParam);
    return result;
  }
  switch (msg) {
    case WM_MV_FIX_UPDATE: OnFixUpdate(); return 0;
    // Breaks instead of returning, so the base class also gets the message. The header, a child
    // window, still exists now and its layout can be saved.
    case WM_DESTROY: OnDestroyList(); break;
    default: break;
  }
  return CSortableListCtrl::WindowProc(msg, wParam, lParam);
}

// Owner data: the texts come from the snapshot.
std::wstring CWaypointListCtrl::ItemText(int row, int subItem) {
  // Works out the whole row for a single cell; a point that is locked elsewhere gives an empty
  // text.
  SWaypointRow texts;
  if (subItem < 0 || subItem >= kWaypointColumns ||
      !m_rows.RowTexts(static_cast<int32_t>(row), HasFix() ? &m_currentFix : nullptr, texts))
    return std::wstring();
  return texts.cells[subItem];
}

// Repaints by hand because the items are virtual: the count is the same, but other points now
// stand behind the row numbers.
void CWaypointListCtrl::SortByTap(int32_t sort) {
  SetSortColumn(sort);
  Invalidate();
}

int CWaypointListCtrl::FindTyped(const std::wstring& typed, int start) { return m_rows.FindPrefix(typed, start); }

void CWaypointListCtrl::DrawItem(DRAWITEMSTRUCT* item) {
  const int row = static_cast<int>(item->itemID);
  // A row under a drag is painted like a selected one.
  const bool selected = (item->itemState & ODS_SELECTED) || GetDropTarget() == row ||
                        (GetItemState(row, LVIS_DROPHILITED) & LVIS_DROPHILITED);
  DrawRow(item->hDC, item->rcItem, row, selected);
  // Drawn last, since DrawRow fills the whole row.
  if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
}

void CWaypointListCtrl::DrawRow(HDC dc, const RECT& rect, int row, bool selected) {
  if (!m_rows.HasSnapshot()) {
    // Plain red shows that the list was never filled; the magenta below shows that the column
    // order could not be read.
    WaypointListCtrlFill(dc, rect, RGB(255, 0, 0));
    return;
  }
  SWaypointRow texts;
  const bool had = m_rows.RowTexts(row, HasFix() ? &m_currentFix : nullptr, texts);
  COLORREF background = row % 2 == 0 ? kWaypointListCtrlGrey : kWaypointListCtrlWhite;
  COLORREF color = RGB(0, 0, 0);
  if (selected) {
    background = GetSysColor(COLOR_HIGHLIGHT);
    color = GetSysColor(COLOR_HIGHLIGHTTEXT);
  } else if (had && m_colorize && texts.landable && g_settings && g_settings->Read(&CSettings::system).colorizeWpList) {
    // Green is tested first, so yellow is left for points reached only at best glide: arrivals of
    // -50 and 120 give yellow, 30 and 120 give green. Unknown values keep the stripe colour.
    if (texts.arrival != kWaypointListCtrlUnset && texts.arrival > 0)
      background = kWaypointListCtrlGreen;
    else if (texts.arrivalBestGlide != kWaypointListCtrlUnset && texts.arrivalBestGlide > 0)
      background = kWaypointListCtrlYellow;
  }
  WaypointListCtrlFill(dc, rect, background);
  // A point that could not be locked leaves an empty stripe, filled by a later repaint.
  if (!had) return;
  int order[kWaypointColumns];
  if (!GetColumnOrderArray(order, kWaypointColumns)) {
    WaypointListCtrlFill(dc, rect, RGB(255, 0, 255));
    return;
  }
  // Points with pictures stand out by the inverted italic.
  HGDIOBJ oldFont = SelectObject(dc, texts.hasPictures ? m_pictureFont : m_font);
  SetBkMode(dc, 1 /*TRANSPARENT*/);
  SetTextColor(dc, color);
  int left = rect.left;
  // Goes by display order, as the pilot may have dragged the headings, and adds up the widths to
  // find each cell's left edge.
  for (int column : order) {
    const int width = GetColumnWidth(column);
    RECT cell{left, rect.top, left + width, rect.bottom};
    if (column == 1) {
      if (!DrawStylePicture(dc, cell, texts)) DrawSymbol(dc, cell, texts, color);
    } else {
      // The indent is taken off the room for the text: a column of 60 pixels leaves 55.
      const std::wstring shown = Fitted(dc, texts.cells[column], width - kTextIndent);
      RECT textRect{left + kTextIndent, rect.top, left + width, rect.bottom};
      DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    left += width;
  }
  // The list's fonts outlive this call, so none may stay selected in the borrowed device context.
  SelectObject(dc, oldFont);
}
