/*
 * Fills, measures and paints a list in which the row number is also the index into the enumeration
 * shown. FillNotams and FillAtPoint pass an enumeration to Adopt, have it sorted and let Show
 * insert one row per entry; DrawItem fetches the item again by its row at each paint. Sorting
 * therefore has to come before Show, or texts and painted rows would disagree.
 */
#include "airspace/dialogs/AirspaceListCtrl.h"

#include "airspace/database/AirspaceContainer.h"
#include "airspace/dialogs/RowPaint.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/WarningClock.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "config/settings/Settings.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {
constexpr COLORREF kAirspaceListCtrlWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = 0xC0C0C0;
constexpr uint32_t kAirspaceListCtrlItemTimeout = 1000;
constexpr DWORD kListStyles = 0x32;  // full-row selection, header drag-and-drop, sub-item images

}  // namespace

// The caller owns the result and must release it; FillAtPoint does so by adopting it as owned.
CAirspaceEnum* AirspacesAtPoint(CAirspaceContainer& database, const CGeoBox& area, const CGeoPoint& point) {
  auto* airspaces = new CAirspaceEnum(true, true, true, false, &database, area, &point);
  airspaces->Sort(kAirspaceSortLower, true);
  return airspaces;
}

// Waits for the item's lock and gives "?" when it is not obtained, so a busy item still gets a
// row.
std::wstring AirspaceRowText(CAirspaceEnum& airspaces, int index) {
  CAirspaceItem* item = airspaces.GetAtItem(index, ITF_LOCK_SHARED, kAirspaceListCtrlItemTimeout);
  if (!item) return L"?";
  bool bold = false;
  std::wstring text = item->GetDisplayName();
  const std::wstring status = AirspaceStatusText(*item, airspace::ProgramSeconds(), bold);
  if (!status.empty()) text += L" | " + status;
  ReleaseLockedItem(item, ITF_LOCK_SHARED);
  return text;
}

CAirspaceListCtrl::CAirspaceListCtrl() = default;

CAirspaceListCtrl::~CAirspaceListCtrl() { Adopt(nullptr, true); }

// Releases the old enumeration only if the list owned it, and does so before storing the new one,
// so do not pass the one already owned. The destructor passes null to let go of the last.
void CAirspaceListCtrl::Adopt(CAirspaceEnum* airspaces, bool owned) {
  if (m_enum && m_owned) m_enum->Release();
  m_enum = airspaces;
  m_owned = owned;
}

void CAirspaceListCtrl::PreSubclassWindow() {
  CVtxListCtrl::PreSubclassWindow();
  if (g_settings) {
    CMapPage* page = nullptr;
    auto lock = g_settings->ReadLock();
    if (g_settings->GetCurrentOrFirstPage(page)) m_page = page;
  }
  RECT client{};
  GetClientRect(&client);
  // The order matters: Build creates the fonts that MeasureRow needs, and RemeasureItems relies on
  // the new height. The column leaves room for the vertical scroll bar, so its appearance does not
  // force sideways scrolling.
  m_style.Build(client);
  m_rowHeight = MeasureRow();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_style.GetFont()), 0);
  SetExtendedStyle(kListStyles);
  InsertColumn(0, L"Name", LVCFMT_LEFT, client.right - client.left - GetSystemMetrics(SM_CXVSCROLL), 0);
  RemeasureItems();
  DeleteAllItems();
}

// Depends on the layout and the flags, whose setters only store them. After a change to either on
// a live list, RecalcRowHeight has to follow.
int CAirspaceListCtrl::MeasureRow() const {
  return m_notamLayout ? m_style.MeasureNotamRow(m_hWnd) : m_style.MeasureAirspaceRow(m_hWnd, m_flags);
}

void CAirspaceListCtrl::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (m_rowHeight > 0) item->itemHeight = static_cast<UINT>(m_rowHeight);
}


void CAirspaceListCtrl::DrawItem(DRAWITEMSTRUCT* draw) {
  const int row = static_cast<int>(draw->itemID);
  const RECT rect = draw->rcItem;
  HDC dc = draw->hDC;
  const bool marked = (draw->itemState & ODS_SELECTED) || GetDropTarget() == row ||
                      (GetItemState(row, LVIS_DROPHILITED) & LVIS_DROPHILITED);
  // Even rows, the first included, are grey and odd ones white. The text colour set next is a
  // default that the row style may replace with grey.
  FillSolid(dc, rect, marked ? GetSysColor(COLOR_HIGHLIGHT) : row % 2 ? kAirspaceListCtrlWhite : kGrey);
  SetTextColor(dc, marked ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
  if (m_enum && row < m_enum->GetCount()) {
    // Drawn without waiting (one try of the item's lock): a row whose item the
    // warning pass holds this instant is drawn at the next repaint.
    CAirspaceItem* item = m_enum->GetAtItem(row, ITF_LOCK_SHARED, 0);
    if (item) {
      if (m_notamLayout) m_style.DrawNotamRow(dc, rect, *item);
      else m_style.DrawAirspaceRow(dc, rect, *item, m_flags, m_page, false);
      ReleaseLockedItem(item, ITF_LOCK_SHARED);
    } else {
      InvalidateRect(&rect, false);
    }
  }
  if (draw->itemState & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

void CAirspaceListCtrl::RefreshRowTexts() {
  const int count = m_enum ? m_enum->GetCount() : 0;
  for (int row = 0; row < count && row < GetItemCount(); ++row) SetItemText(row, 0, AirspaceRowText(*m_enum, row));
}

void CAirspaceListCtrl::Show(const CAirspaceItem* select) {
  DeleteAllItems();
  const int count = m_enum ? m_enum->GetCount() : 0;
  int selected = 0;
  for (int row = 0; row < count; ++row) {
    InsertItem(row, AirspaceRowText(*m_enum, row));
    if (select) {
      // Only the address is compared, so no lock is needed, but the item fetched must still be
      // released. If select is null or not found, the first row is selected.
      CAirspaceItem* item = m_enum->GetAtItem(row, ITF_LOCK_NONE, 0);
      if (item == select) selected = row;
      if (item) item->Release();
    }
  }
  if (count > 0) {
    SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetSelectionMark(selected);
    EnsureVisible(selected);
  }
  Invalidate(false);
}

void CAirspaceListCtrl::FillNotams(int sortKey, bool showInactive, bool showFiltered, const CAirspaceItem* select) {
  Adopt(new CAirspaceEnum(false, true, showInactive, showFiltered, &GetAirspaceDatabase(), nullptr), true);
  m_enum->Sort(sortKey, true);
  Show(select);
}

void CAirspaceListCtrl::FillAtPoint(const CGeoBox& area, const CGeoPoint& point, bool byView,
                                    const CAirspaceItem* select, CAirspaceEnum* borrowed) {
  if (byView) {
    Adopt(AirspacesAtPoint(GetAirspaceDatabase(), area, point), true);
  } else {
    if (borrowed) Adopt(borrowed, false);
    else Adopt(CreateViewAirspaceEnum(area, &point), true);
    // This sorts a borrowed enumeration in place too, so its owner sees the new order. The other
    // branch gets its enumeration already sorted.
    if (m_enum) m_enum->Sort(kAirspaceSortLower, true);
  }
  Show(select);
}

void CAirspaceListCtrl::RecalcRowHeight() {
  m_rowHeight = MeasureRow();
  if (GetItemCount() > 0) EnsureVisible(0);
  RemeasureItems();
  Invalidate(true);
}

void CAirspaceListCtrl::SetPauseForSelected(int64_t value) {
  if (!m_enum) return;
  // Starting at -1 finds the first selected row, and each further call continues after the last
  // one found. The texts are rebuilt afterwards because a pause changes the status in them.
  for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
    if (row >= m_enum->GetCount()) break;
    SetWarningPause(*m_enum, row, value, &GetAirspaceDatabase(), true);
  }
  RefreshRowTexts();
  Invalidate(false);
}
