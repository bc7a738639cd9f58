/*
 * Runs a report-style list view: window messages enter at Handle, which changes rows, columns,
 * selection or scroll position, asks for a redraw and tells the parent through notifications. An
 * ordinary list stores its rows in m_rows; an owner-data list keeps only a count and a state per
 * row. Columns stay in index order in m_columns, while m_order maps each shown position to a
 * column index. A press on a row, the header or the scroll thumb is remembered in members that
 * later move and release messages use, so those messages depend on the button-down before them.
 */
#include "platform/ui/controls/listview_control.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <cwctype>

#include "platform/ui/gfx/image_list.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

namespace plat::ctl {
namespace {

// The state image bits double as the check box: image 2 means checked, image 1 unchecked.
constexpr UINT kCheckMask = LVIS_STATEIMAGEMASK;

// 17 pixels at 96 dpi, scaled in whole pixels: 120 dpi gives 21.
int DefaultRowHeight() { return 17 * GetScreenConfig().dpi / 96; }

int ListviewControlCompareNoCase(const std::wstring& a, const std::wstring& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const auto ca = std::towlower(static_cast<wint_t>(a[i]));
    const auto cb = std::towlower(static_cast<wint_t>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// Empty for an owner-data list, which holds no texts, and for a column the row has no text for
// yet, since rows may hold fewer texts than there are columns.
std::wstring ListViewControl::Text(int item, int sub) const {
  if (OwnerData() || !Valid(item)) return {};
  const Row& row = m_rows[static_cast<size_t>(item)];
  return sub >= 0 && static_cast<size_t>(sub) < row.texts.size() ? row.texts[static_cast<size_t>(sub)] : std::wstring();
}

UINT ListViewControl::State(int item) const {
  if (!Valid(item)) return 0;
  return OwnerData() ? m_ownerStates[static_cast<size_t>(item)] : m_rows[static_cast<size_t>(item)].state;
}

// Does no range check, so the index must be valid; State is the reader that accepts any index.
UINT& ListViewControl::StateRef(int item) {
  return OwnerData() ? m_ownerStates[static_cast<size_t>(item)] : m_rows[static_cast<size_t>(item)].state;
}

int ListViewControl::HeaderHeight() const { return (Style() & LVS_NOCOLUMNHEADER) ? 0 : DefaultRowHeight() + 2; }

// Counts whole rows only: a client height of 200 with a header of 19 and rows of 17 gives 10. At
// least 1, so paging always moves and a tiny window still has a page.
int ListViewControl::RowsPerPage() const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  return std::max(1, (client.bottom - HeaderHeight()) / std::max(1, m_rowHeight));
}

bool ListViewControl::HasScrollBar() const { return !(Style() & LVS_NOSCROLL) && Count() > RowsPerPage(); }

// Built afresh from the current m_top and row count, so a bar object is out of date once the list
// scrolls. The bar starts below the header and lies inside the border.
ListScrollBar ListViewControl::ScrollBar() const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  const int border = (Style() & WS_BORDER) ? 1 : 0;
  const RECT bar{client.right - border - GetSystemMetrics(SM_CXVSCROLL), HeaderHeight(), client.right - border,
                 client.bottom - border};
  return ListScrollBar(bar, m_top, RowsPerPage(), Count());
}

// Rows scrolled off the top get a rectangle above the first visible row; nothing is clipped here.
// The right edge stops short of the scroll bar, and HitTest and ShownWidths rely on that.
RECT ListViewControl::ItemRect(int item) const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  const int top = HeaderHeight() + (item - m_top) * m_rowHeight;
  const int right = HasScrollBar() ? client.right - GetSystemMetrics(SM_CXVSCROLL) - 1 : client.right;
  return RECT{0, top, right, top + m_rowHeight};
}

// Widths in display order, not column order, with negative widths taken as 0. HeaderPositionAt
// uses them too, so presses on the header match narrowed columns.
std::vector<int> ListViewControl::ShownWidths() const {
  std::vector<int> widths;
  long total = 0;
  for (size_t pos = 0; pos < m_columns.size(); ++pos) {
    const size_t index = pos < m_order.size() ? static_cast<size_t>(m_order[pos]) : pos;
    widths.push_back(std::max(0, m_columns[index].width));
    total += widths.back();
  }
  // Columns that fit the list only without the bar are narrowed to fit beside
  // it; those wider than the whole list run on past its edge as before.
  if (!HasScrollBar()) return widths;
  RECT client;
  GetClientRect(m_hwnd, &client);
  const int room = std::max(0, static_cast<int>(ItemRect(m_top).right));
  if (total <= room || total > client.right) return widths;
  long before = 0;
  int left = 0;
  // Each right edge is scaled from the running total and the width is the difference, so rounding
  // never leaves a gap. Three columns of 100 in a room of 280 have edges 93, 186 and 280, hence
  // widths 93, 93 and 94. The total cannot be 0 here, as it exceeds room.
  for (int& w : widths) {
    before += w;
    const int right = static_cast<int>(before * room / total);
    w = right - left;
    left = right;
  }
  return widths;
}

// True means the press belonged to the bar and must not reach the rows or header.
bool ListViewControl::TapScrollBar(POINT pt) {
  if (!HasScrollBar()) return false;
  const ListScrollBar bar = ScrollBar();
  if (pt.x < bar.Up().left || pt.y < bar.Up().top) return false;
  if (bar.OnThumb(pt)) {
    // Remembers how far below the thumb's top it was caught, so that the thumb does not jump to
    // the pointer when the drag starts.
    m_thumbGrab = pt.y - bar.Thumb().top;
    SetCapture(m_hwnd);
  } else {
    Scroll(bar.TapDelta(pt));
  }
  return true;
}

void ListViewControl::OnVScroll(WORD code, int pos) {
  const int page = RowsPerPage();
  switch (code) {
    case SB_LINEUP: Scroll(-1); break;
    case SB_LINEDOWN: Scroll(1); break;
    case SB_PAGEUP: Scroll(-page); break;
    case SB_PAGEDOWN: Scroll(page); break;
    case SB_THUMBPOSITION:
    // Thumb codes carry an absolute first row, while Scroll takes a distance and does the
    // clamping.
    case SB_THUMBTRACK: Scroll(pos - m_top); break;
    default: break;
  }
}

// Fills in the row's own data value so the parent can identify the item; it is 0 for owner data or
// an index that is not valid.
void ListViewControl::NotifyItem(int code, int item, UINT newState, UINT oldState, UINT changed, POINT action) {
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.ptAction = action;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = !OwnerData() && Valid(item) ? m_rows[static_cast<size_t>(item)].data : 0;
  NotifyParent(nm.hdr, code);
}

// Changes only the bits in mask and stays silent if nothing changes, so repeating a request sends
// no second notification. The new state is stored before the parent hears of it, so a query from
// its handler already sees it.
void ListViewControl::SetOneState(int item, UINT state, UINT mask) {
  const UINT old = StateRef(item);
  const UINT updated = (old & ~mask) | (state & mask);
  if (updated == old) return;
  StateRef(item) = updated;
  NotifyItem(LVN_ITEMCHANGED, item, updated, old, LVIF_STATE);
}

// Takes a valid index, or -1 for all rows. Other rows lose the focus, and in a single-selection
// list the selection, before the target gets it, so the parent hears of the losses first. In a
// multiple-selection list the other rows stay selected.
void ListViewControl::SetState(int item, UINT state, UINT mask) {
  const bool selecting = (mask & LVIS_SELECTED) && (state & LVIS_SELECTED);
  const bool focusing = (mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED);
  // One focused item always, one selected item in single-selection lists.
  if (item >= 0 && (focusing || (selecting && (Style() & LVS_SINGLESEL)))) {
    const UINT clear = (focusing ? LVIS_FOCUSED : 0) | (selecting && (Style() & LVS_SINGLESEL) ? LVIS_SELECTED : 0);
    for (int i = 0; i < Count(); ++i) {
      if (i != item && (State(i) & clear)) SetOneState(i, 0, clear);
    }
  }
  if (item == -1) {
    for (int i = 0; i < Count(); ++i) SetOneState(i, state, mask);
  } else {
    SetOneState(item, state, mask);
  }
  Redraw();
}

// Returns the index where the row really went, which in a sorted list ignores iItem. The initial
// state is written straight into the row, so it sends LVN_INSERTITEM but no LVN_ITEMCHANGED, and
// it does not take focus or selection from other rows.
int ListViewControl::Insert(const LVITEM& item) {
  if (OwnerData()) return -1;
  Row row;
  // A row has at least one text even when there are no columns; the sorted insert below reads
  // texts[0] without checking.
  row.texts.assign(std::max<size_t>(1, m_columns.size()), std::wstring());
  if ((item.mask & LVIF_TEXT) && item.pszText) row.texts[0] = item.pszText;
  if (item.mask & LVIF_PARAM) row.data = item.lParam;
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_STATE) row.state = item.state & item.stateMask;
  // An index past the end appends, and a negative one inserts at the front.
  int index = std::clamp(item.iItem, 0, Count());
  if (Style() & LVS_SORTASCENDING) {
    index = static_cast<int>(std::upper_bound(m_rows.begin(), m_rows.end(), row.texts[0],
                                              [](const std::wstring& t, const Row& r) { return ListviewControlCompareNoCase(t, r.texts[0]) < 0; }) -
                             m_rows.begin());
  }
  m_rows.insert(m_rows.begin() + index, std::move(row));
  // The mark is an index, so it moves down with its row.
  if (m_selectionMark >= index) ++m_selectionMark;
  NotifyItem(LVN_INSERTITEM, index, 0, 0, 0);
  Redraw();
  return index;
}

// For an owner-data list only the state part has an effect; texts, images and data are ignored
// although the call succeeds.
bool ListViewControl::SetItem(const LVITEM& item) {
  if (!Valid(item.iItem)) return false;
  if (!OwnerData()) {
    Row& row = m_rows[static_cast<size_t>(item.iItem)];
    if ((item.mask & LVIF_TEXT) && item.iSubItem >= 0) {
      if (row.texts.size() <= static_cast<size_t>(item.iSubItem)) row.texts.resize(static_cast<size_t>(item.iSubItem) + 1);
      // A null text clears the cell instead of leaving the old string.
      row.texts[static_cast<size_t>(item.iSubItem)] = item.pszText ? item.pszText : L"";
    }
    if ((item.mask & LVIF_PARAM) && item.iSubItem == 0) row.data = item.lParam;
    if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) row.image = item.iImage;
    if ((item.mask & LVIF_IMAGE) && item.iSubItem > 0) {
      // Images of further columns are stored from column 1 on, so column 3 uses slot 2. Slots
      // skipped while growing hold -1, meaning no image.
      const auto at = static_cast<size_t>(item.iSubItem - 1);
      if (row.subImages.size() <= at) row.subImages.resize(at + 1, -1);
      row.subImages[at] = item.iImage;
    }
  }
  // Goes through SetState rather than writing the bits, so focus and selection rules hold and the
  // parent is notified.
  if (item.mask & LVIF_STATE) SetState(item.iItem, item.state, item.stateMask);
  Redraw();
  return true;
}

// Fills only the fields named in mask. For owner data the text comes back empty, and the data and
// image fields are left as the caller had them.
bool ListViewControl::GetItem(LVITEM* item) const {
  if (item == nullptr || !Valid(item->iItem)) return false;
  if (item->mask & LVIF_TEXT) CopyText(Text(item->iItem, item->iSubItem), item->pszText, static_cast<size_t>(std::max(item->cchTextMax, 0)));
  if (item->mask & LVIF_STATE) item->state = State(item->iItem) & item->stateMask;
  if (!OwnerData()) {
    const Row& row = m_rows[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_PARAM) item->lParam = row.data;
    if (item->mask & LVIF_IMAGE) item->iImage = Image(item->iItem, item->iSubItem);
  }
  return true;
}

// For lists that store their rows; the caller rules out owner data and checks the index. The
// parent is told first, while the row and its data still exist.
void ListViewControl::Delete(int item) {
  NotifyItem(LVN_DELETEITEM, item, 0, 0, 0);
  // The parent's handler may have destroyed the window or removed rows, so both are checked again
  // before the erase.
  if (!IsWindow(m_hwnd) || !Valid(item)) return;
  m_rows.erase(m_rows.begin() + item);
  if (m_selectionMark == item) m_selectionMark = -1;
  else if (m_selectionMark > item) --m_selectionMark;
  // Keeps the top row an existing one, or 0 when the list becomes empty.
  m_top = std::clamp(m_top, 0, std::max(0, Count() - 1));
  Redraw();
}

// Sends a single notification with item -1, before the rows go; there is no LVN_DELETEITEM for
// each row.
void ListViewControl::DeleteAll() {
  NMLISTVIEW nm;
  nm.iItem = -1;
  NotifyParent(nm.hdr, LVN_DELETEALLITEMS);
  m_rows.clear();
  // Sets the owner-data count to 0 and empties its states in one step, so the two sizes stay
  // equal.
  m_ownerStates.assign(static_cast<size_t>(m_ownerCount = 0), 0);
  m_top = 0;
  m_selectionMark = -1;
  Redraw();
}

int ListViewControl::HitTest(POINT pt, UINT* flags) const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  const int y = pt.y - HeaderHeight();
  // With a header of 19, rows of 17 and m_top 5, y = 60 leaves 41, so row 5 + 2 = 7. The test for
  // y >= 0 matters because -5 / 17 is 0 in integer division and would hit the top row from inside
  // the header.
  const int item = y >= 0 && m_rowHeight > 0 ? m_top + y / m_rowHeight : -1;
  if (!Valid(item) || pt.x < 0 || pt.x >= ItemRect(item).right) {
    if (flags) *flags = LVHT_NOWHERE;
    return -1;
  }
  if (flags) {
    *flags = pt.x < CheckBoxWidth() ? LVHT_ONITEMSTATEICON : pt.x < LabelIndent() ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  }
  return item;
}

// Gives -1 when there is no image, also for columns beyond those that were ever given one.
int ListViewControl::Image(int item, int sub) const {
  if (OwnerData() || !Valid(item)) return -1;
  const Row& row = m_rows[static_cast<size_t>(item)];
  if (sub == 0) return row.image;
  const auto at = static_cast<size_t>(sub - 1);
  return sub > 0 && at < row.subImages.size() ? row.subImages[at] : -1;
}

// The check box is a square as wide as a row is high.
int ListViewControl::CheckBoxWidth() const { return (m_exStyle & LVS_EX_CHECKBOXES) ? m_rowHeight : 0; }

// Where the label starts: after the check box, then the small icon with a gap of 2 pixels. HitTest
// and LVM_GETITEMRECT both use it, so taps and reported rectangles agree.
int ListViewControl::LabelIndent() const {
  int cx = 0, cy = 0;
  const bool images = ImageList_GetIconSize(m_smallImages, &cx, &cy) != FALSE;
  return CheckBoxWidth() + (images ? cx + 2 : 0);
}

// Returns the previous list without destroying it. A kind that is neither small nor state selects
// the normal list.
HIMAGELIST ListViewControl::SetImageList(int kind, HIMAGELIST list) {
  HIMAGELIST* slot = kind == LVSIL_SMALL ? &m_smallImages : kind == LVSIL_STATE ? &m_stateImages : &m_normalImages;
  Redraw();
  return std::exchange(*slot, list);
}

HIMAGELIST ListViewControl::GetImageList(int kind) const {
  return kind == LVSIL_SMALL ? m_smallImages : kind == LVSIL_STATE ? m_stateImages : m_normalImages;
}

// Starts a drag once per press, when the pointer has moved further than the system drag distance
// on either axis. The button is checked as well, so a plain move after a lost release starts
// nothing.
void ListViewControl::TrackDrag(POINT pt) {
  if (m_dragItem < 0 || m_dragging || !(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return;
  if (std::abs(pt.x - m_dragFrom.x) <= GetSystemMetrics(SM_CXDRAG) &&
      std::abs(pt.y - m_dragFrom.y) <= GetSystemMetrics(SM_CYDRAG)) {
    return;
  }
  // A drag is no click: the release that ends it sends no NM_CLICK.
  m_dragging = true;
  m_pressed = -1;
  // Reports the point where the press began, not where the pointer is now.
  NotifyItem(LVN_BEGINDRAG, m_dragItem, 0, 0, 0, m_dragFrom);
}

// Forgets the possible drag and gives up the capture. It leaves m_pressed, m_headerPress and
// m_thumbGrab alone, because the release handler still reads them after this call.
void ListViewControl::EndPress() {
  m_dragItem = -1;
  m_dragging = false;
  if (GetCapture() == m_hwnd) ReleaseCapture();
}

void ListViewControl::EnsureVisible(int item) {
  if (!Valid(item)) return;
  const int page = RowsPerPage();
  // Scrolls as little as possible: with m_top 5 and a page of 10, item 20 makes m_top 11, so it
  // becomes the last row shown.
  if (item < m_top) m_top = item;
  else if (item >= m_top + page) m_top = item - page + 1;
  Redraw();
}

void ListViewControl::Scroll(int rows) {
  // The lowest position still fills the last page; a list shorter than a page stays at 0.
  m_top = std::clamp(m_top + rows, 0, std::max(0, Count() - RowsPerPage()));
  Redraw();
}

// Sets the row height that hit testing, paging and rectangles are computed from, so it has to run
// again when the font changes.
void ListViewControl::Measure() {
  m_rowHeight = DefaultRowHeight();
  if (!(Style() & LVS_OWNERDRAWFIXED)) {
    // A font taller than a row gets rows of its height, not lines drawn over each other.
    if (const HFONT font = reinterpret_cast<HFONT>(Default(WM_GETFONT, 0, 0)))
      m_rowHeight = std::max(m_rowHeight, static_cast<int>(MeasureText(font, L"Hg").cy) + 2);
    return;
  }
  MEASUREITEMSTRUCT mi;
  mi.CtlType = ODT_LISTVIEW;
  mi.CtlID = static_cast<UINT>(Id());
  // The owner starts from the default height and may change it; an answer of 0 keeps the default.
  mi.itemHeight = static_cast<UINT>(m_rowHeight);
  if (HWND parent = GetParent(m_hwnd)) SendMessage(parent, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
  if (mi.itemHeight > 0) m_rowHeight = static_cast<int>(mi.itemHeight);
}

// Searches after start, so -1 begins at the first row. When both selected and focused are asked
// for, a row must have both.
int ListViewControl::NextItem(int start, int flags) const {
  for (int i = std::max(start + 1, 0); i < Count(); ++i) {
    if (flags == LVNI_ALL) return i;
    const UINT s = State(i);
    if (((flags & LVNI_SELECTED) == 0 || (s & LVIS_SELECTED)) && ((flags & LVNI_FOCUSED) == 0 || (s & LVIS_FOCUSED))) return i;
  }
  return -1;
}

// Returns a position in display order, which m_order turns into a column index; -1 means right of
// the last column. A hidden column of width 0 is never hit.
int ListViewControl::HeaderPositionAt(int x) const {
  int right = 0;
  const std::vector<int> widths = ShownWidths();
  for (size_t pos = 0; pos < widths.size(); ++pos) {
    right += widths[pos];
    if (x < right) return static_cast<int>(pos);
  }
  return -1;
}

// Ends a header press as a click or a column move. The press members are cleared first, so nothing
// is left over when the parent handles the click.
void ListViewControl::ReleaseHeader(POINT pt) {
  const int pressed = std::exchange(m_headerPress, -1);
  const bool dragged = std::exchange(m_headerDrag, false);
  // Columns may have been deleted while the button was down, so the position is checked again.
  if (pressed < 0 || static_cast<size_t>(pressed) >= m_order.size()) return;
  if (!dragged) {
    NMLISTVIEW nm;
    nm.iItem = -1;
    // The parent gets the column's index, not its place on screen.
    nm.iSubItem = m_order[static_cast<size_t>(pressed)];
    NotifyParent(nm.hdr, LVN_COLUMNCLICK);
    return;
  }
  // Dropped past the last column: it goes last.
  int target = HeaderPositionAt(pt.x);
  if (target < 0) target = pt.x < 0 ? 0 : static_cast<int>(m_order.size()) - 1;
  const int column = m_order[static_cast<size_t>(pressed)];
  // Removing first makes target the final position: order 0, 1, 2 with position 0 dropped on
  // position 2 becomes 1, 2 and then 1, 2, 0.
  m_order.erase(m_order.begin() + pressed);
  m_order.insert(m_order.begin() + target, column);
  Redraw();
}

// A header press is only noted here and acted on at release, when it is known whether it was a
// click or a drag. A row press takes effect at once.
void ListViewControl::Tap(POINT pt) {
  if (pt.y < HeaderHeight()) {
    m_headerPress = HeaderPositionAt(pt.x);
    m_headerFrom = pt;
    if (m_headerPress >= 0) SetCapture(m_hwnd);
    return;
  }
  UINT flags = 0;
  const int item = HitTest(pt, &flags);
  m_pressed = item;
  if (item < 0) return;
  // A tap on the check box flips it without selecting the row or moving the focus. m_pressed is
  // already set, so the release still sends NM_CLICK.
  if (flags == LVHT_ONITEMSTATEICON) {
    const UINT checked = (State(item) & kCheckMask) == INDEXTOSTATEIMAGEMASK(2);
    SetState(item, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), kCheckMask);
    return;
  }
  m_selectionMark = item;
  SetState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

LRESULT ListViewControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Many messages carry an item or column index in wParam; reading it as signed lets -1 through.
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (msg) {
    case WM_CREATE: Measure(); return 0;
    case WM_WINDOWPOSCHANGED: Measure(); return Default(msg, wParam, lParam);
    case WM_SETFONT: {
      // An owner-drawn list's rows are measured by its owner when it asks.
      const LRESULT result = Default(msg, wParam, lParam);
      if (!(Style() & LVS_OWNERDRAWFIXED)) {
        Measure();
        Redraw();
      }
      return result;
    }
    case LVM_GETITEMCOUNT: return Count();
    case LVM_SETITEMCOUNT:
      if (OwnerData()) {
        m_ownerCount = std::max(index, 0);
        // Rows that remain keep their state, and added ones start with none.
        m_ownerStates.resize(static_cast<size_t>(m_ownerCount), 0);
        m_top = std::clamp(m_top, 0, std::max(0, m_ownerCount - 1));
        Redraw();
      }
      return TRUE;
    case LVM_INSERTITEM: return lParam ? Insert(*reinterpret_cast<LVITEM*>(lParam)) : -1;
    case LVM_SETITEM: return lParam && SetItem(*reinterpret_cast<LVITEM*>(lParam));
    case LVM_GETITEM: return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
      if (!lParam) return FALSE;
      // Works on a copy, so the caller's structure is untouched and only the text can change,
      // whatever its mask says.
      LVITEM item = *reinterpret_cast<LVITEM*>(lParam);
      item.iItem = index;
      item.mask = LVIF_TEXT;
      return SetItem(item);
    }
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item) return 0;
      return CopyText(Text(index, item->iSubItem), item->pszText, static_cast<size_t>(std::max(item->cchTextMax, 0)));
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      // -1 is let through on purpose: SetState applies it to all rows.
      if (!item || (index != -1 && !Valid(index))) return FALSE;
      SetState(index, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE: return State(index) & static_cast<UINT>(lParam);
    case LVM_GETNEXTITEM: return NextItem(index, static_cast<int>(lParam));
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (int i = 0; i < Count(); ++i) n += (State(i) & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_DELETEITEM:
      if (!Valid(index) || OwnerData()) return FALSE;
      Delete(index);
      return TRUE;
    case LVM_DELETEALLITEMS: DeleteAll(); return TRUE;
    case LVM_INSERTCOLUMN: {
      auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
      if (!col) return -1;
      const int at = std::clamp(index, 0, static_cast<int>(m_columns.size()));
      Column c;
      if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
      if (col->mask & LVCF_WIDTH) c.width = col->cx;
      if (col->mask & LVCF_FMT) c.fmt = col->fmt;
      m_columns.insert(m_columns.begin() + at, c);
      // Grows with m_columns, so each position has an entry. An untouched order 0, 1 becomes 0, 1,
      // 2, and a column inserted at 1 shows in second place.
      m_order.push_back(static_cast<int>(m_order.size()));
      for (Row& row : m_rows) {
        // Rows too short to reach the new column are left alone, since a missing text reads as
        // empty.
        if (at > 0 && row.texts.size() >= static_cast<size_t>(at)) row.texts.insert(row.texts.begin() + at, std::wstring());
      }
      Redraw();
      return at;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || static_cast<size_t>(index) >= m_columns.size()) return FALSE;
      m_columns.erase(m_columns.begin() + index);
      m_order.pop_back();
      for (Row& row : m_rows) {
        // The last remaining text is kept even when its column goes, because sorted insertion
        // reads texts[0] of each row.
        if (static_cast<size_t>(index) < row.texts.size() && row.texts.size() > 1) row.texts.erase(row.texts.begin() + index);
      }
      Redraw();
      return TRUE;
    case LVM_GETCOLUMNWIDTH:
      return index >= 0 && static_cast<size_t>(index) < m_columns.size() ? m_columns[static_cast<size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (index < 0 || static_cast<size_t>(index) >= m_columns.size()) return FALSE;
      // The width is the signed low word; a negative one is stored as it is, and ShownWidths
      // counts it as 0.
      m_columns[static_cast<size_t>(index)].width = static_cast<int>(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))));
      Redraw();
      return TRUE;
    case LVM_GETCOLUMN:
    case LVM_SETCOLUMN: {
      auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
      if (!col || index < 0 || static_cast<size_t>(index) >= m_columns.size()) return FALSE;
      Column& c = m_columns[static_cast<size_t>(index)];
      if (msg == LVM_SETCOLUMN) {
        if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
        if (col->mask & LVCF_WIDTH) c.width = col->cx;
        if (col->mask & LVCF_FMT) c.fmt = col->fmt;
        Redraw();
      } else {
        if (col->mask & LVCF_TEXT) CopyText(c.text, col->pszText, static_cast<size_t>(std::max(col->cchTextMax, 0)));
        if (col->mask & LVCF_WIDTH) col->cx = c.width;
        if (col->mask & LVCF_FMT) col->fmt = c.fmt;
      }
      return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      const int* order = reinterpret_cast<const int*>(lParam);
      // The array must list exactly as many entries as there are columns, or the old order stays.
      if (!order || static_cast<size_t>(index) != m_order.size()) return FALSE;
      m_order.assign(order, order + index);
      Redraw();
      return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY: {
      int* order = reinterpret_cast<int*>(lParam);
      // A larger buffer is accepted, but only as many entries as there are columns are written.
      if (!order || static_cast<size_t>(index) < m_order.size()) return FALSE;
      std::copy(m_order.begin(), m_order.end(), order);
      return TRUE;
    }
    case LVM_GETHEADER:
      // The header draws nothing itself: the list shows the columns it edits.
      if (!m_header) m_header = CreateWindowEx(0, L"SysHeader32", L"", WS_CHILD, 0, 0, 0, 0, m_hwnd, 0);
      return reinterpret_cast<LRESULT>(m_header);
    case LVM_GETTOPINDEX: return m_top;
    case LVM_GETCOUNTPERPAGE: return RowsPerPage();
    case LVM_ENSUREVISIBLE: EnsureVisible(index); return Valid(index);
    // The distance comes in pixels but the list moves by whole rows: 40 pixels with rows of 17
    // scroll 2 rows.
    case LVM_SCROLL: Scroll(m_rowHeight > 0 ? static_cast<int>(lParam) / m_rowHeight : 0); return TRUE;
    case LVM_REDRAWITEMS: Redraw(); return TRUE;
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !Valid(index)) return FALSE;
      // On entry left holds the requested part, so it must be read before the rectangle overwrites
      // it.
      const LONG part = rect->left;
      *rect = ItemRect(index);
      if (part == LVIR_LABEL) rect->left += LabelIndent();
      if (part == LVIR_ICON) {
        rect->left += CheckBoxWidth();
        // The icon lies between check box and label; without small images this comes out with no
        // width.
        rect->right = std::max(rect->left, static_cast<LONG>(LabelIndent()));
      }
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitTest(info->pt, &info->flags);
      return info->iItem;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = m_exStyle;
      // A mask of 0 means that all style bits are replaced.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      // When check boxes are switched on, rows without a state image become unchecked, while those
      // that have one keep it. The bits are written directly, so the parent gets no
      // LVN_ITEMCHANGED.
      if ((m_exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        for (int i = 0; i < Count(); ++i) {
          if (!(StateRef(i) & kCheckMask)) StateRef(i) |= INDEXTOSTATEIMAGEMASK(1);
        }
      }
      Redraw();
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return m_exStyle;
    case LVM_GETSELECTIONMARK: return m_selectionMark;
    case LVM_SETSELECTIONMARK: return std::exchange(m_selectionMark, static_cast<int>(lParam));
    case LVM_SETIMAGELIST: return reinterpret_cast<LRESULT>(SetImageList(index, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(GetImageList(index));
    // Inside a dialog, arrow keys and characters would otherwise go to dialog navigation instead
    // of WM_KEYDOWN and WM_CHAR below.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
      // Drops what is left of an earlier press whose release never arrived, before this one is
      // recorded.
      EndPress();
      if (!TapScrollBar(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Tap(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // Only a press on a row can become a drag. The window is checked because the tap notifies
      // the parent, which may destroy it.
      if (m_pressed >= 0 && IsWindow(m_hwnd)) {
        m_dragItem = m_pressed;
        m_dragFrom = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetCapture(m_hwnd);
      }
      return 0;
    case WM_MOUSEMOVE:
      // Taking off the grab offset gives the thumb's top; the row found there is absolute, so
      // m_top is subtracted to get the distance for Scroll.
      if (m_thumbGrab >= 0) Scroll(ScrollBar().FirstRowForThumbAt(GET_Y_LPARAM(lParam) - m_thumbGrab) - m_top);
      else TrackDrag(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (m_headerPress >= 0 && (m_exStyle & LVS_EX_HEADERDRAGDROP) &&
          std::abs(GET_X_LPARAM(lParam) - m_headerFrom.x) > GetSystemMetrics(SM_CXDRAG)) {
        // Stays set until release, so moving back to the starting point does not turn the drag
        // into a click.
        m_headerDrag = true;
      }
      return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))); return 0;
    case WM_LBUTTONUP:
      EndPress();
      if (m_headerPress >= 0) {
        ReleaseHeader(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      if (m_thumbGrab >= 0) {
        m_thumbGrab = -1;
        if (GetCapture() == m_hwnd) ReleaseCapture();
      }
      if (m_pressed >= 0 && IsWindow(m_hwnd)) {
        NMLISTVIEW nm;
        // Cleared as it is read, so one press gives at most one click. TrackDrag has already set
        // it to -1 if a drag began.
        nm.iItem = std::exchange(m_pressed, -1);
        nm.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        NotifyParent(nm.hdr, NM_CLICK);
      }
      return 0;
    case WM_KEYDOWN: {
      // With no focused row this is -1, and either arrow key then goes to row 0. In an empty list
      // the Valid test below stops both.
      const int focused = NextItem(-1, LVNI_FOCUSED);
      int target = focused;
      if (wParam == VK_DOWN) target = std::min(focused + 1, Count() - 1);
      if (wParam == VK_UP) target = std::max(focused - 1, 0);
      if (target != focused && Valid(target)) {
        m_selectionMark = target;
        SetState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(target);
      }
      return 0;
    }
    case WM_CHAR:
      // Codes below 0x20 are control characters such as Enter or Tab and start no search.
      if (OwnerData() && wParam >= 0x20) {
        // Incremental search in owner data: the parent knows the texts.
        const std::wstring text(1, static_cast<wchar_t>(wParam));
        NMLVFINDITEM find;
        find.iStart = std::max(0, NextItem(-1, LVNI_FOCUSED));
        find.lvfi.psz = text.c_str();
        const LRESULT found = NotifyParent(find.hdr, LVN_ODFINDITEM);
        // The parent answers with a row index; -1 or one out of range leaves the selection as it
        // was.
        if (IsWindow(m_hwnd) && Valid(static_cast<int>(found))) {
          SetState(static_cast<int>(found), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          EnsureVisible(static_cast<int>(found));
        }
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      Redraw();
      NMHDR hdr;
      NotifyParent(hdr, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
