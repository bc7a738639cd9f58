/*
 * Implements a column header that works either alone or as the child of a list view. Under a list
 * view the columns and their order belong to the list's state, and Items and Order hand out
 * references to those vectors; otherwise they return the header's own. The parent is looked up
 * afresh on each access. Items are indexed by column, while the order vector maps a display
 * position to a column index, so both must stay the same length.
 */
#include "platform/ui/controls/header_control.h"

#include <algorithm>
#include <numeric>

namespace plat::ctl {
namespace {

// The raw pointer is good only while *hold keeps the state alive. The result is null when the
// window has no state or is not a list view.
ListViewControl* ListState(HWND list, std::shared_ptr<ControlState>* hold) {
  *hold = GetControlState(list);
  return dynamic_cast<ListViewControl*>(hold->get());
}

}  // namespace

HWND HeaderControl::List() const {
  HWND parent = GetParent(m_hwnd);
  std::shared_ptr<ControlState> hold;
  return parent && ListState(parent, &hold) ? parent : nullptr;
}

// hold ends with this call, so the returned reference relies on the list view's state living on.
// Fetch it again after anything that may destroy the list or change its parent.
std::vector<HeaderControl::Item>& HeaderControl::Items() {
  std::shared_ptr<ControlState> hold;
  if (HWND list = List()) return ListState(list, &hold)->MutableColumns();
  return m_items;
}

std::vector<int>& HeaderControl::Order() {
  std::shared_ptr<ControlState> hold;
  if (HWND list = List()) return ListState(list, &hold)->MutableOrder();
  return m_order;
}

void HeaderControl::Changed() {
  // The whole list is invalidated because a changed width or order moves the cells below the
  // header too.
  if (HWND list = List()) InvalidateRect(list, nullptr, TRUE);
  else Redraw();
}

int HeaderControl::Insert(int index, const HDITEM& item) {
  if (index < 0) return -1;
  if (HWND list = List()) {
    LVCOLUMN col;
    // The list always gets a width and an alignment, 50 and left unless the item supplies them,
    // but a text only if one was given.
    col.mask = LVCF_WIDTH | LVCF_FMT | ((item.mask & HDI_TEXT) ? LVCF_TEXT : 0);
    col.cx = (item.mask & HDI_WIDTH) ? item.cxy : 50;
    col.fmt = (item.mask & HDI_FORMAT) ? item.fmt & HDF_JUSTIFYMASK : LVCFMT_LEFT;
    col.pszText = item.pszText;
    const int at = static_cast<int>(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&col)));
    // LVCOLUMN as filled here carries neither the sort mark nor the item data, so Set adds them
    // once the column exists.
    if (at >= 0) Set(at, item);
    return at;
  }
  const int at = std::min(index, static_cast<int>(m_items.size()));
  m_items.insert(m_items.begin() + at, Item{});
  // Appending the old count keeps the order a permutation: {0, 1, 2} becomes {0, 1, 2, 3}.
  m_order.push_back(static_cast<int>(m_order.size()));
  Set(at, item);
  return at;
}

bool HeaderControl::Delete(int index) {
  if (HWND list = List()) return SendMessage(list, LVM_DELETECOLUMN, static_cast<WPARAM>(index), 0) != 0;
  if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
  m_items.erase(m_items.begin() + index);
  m_order.pop_back();
  // Removing a column would leave a gap in the numbering, so the order restarts from 0 and any
  // custom arrangement is lost: {2, 0, 1} becomes {0, 1}.
  std::iota(m_order.begin(), m_order.end(), 0);
  Redraw();
  return true;
}

// Fills only the fields named in item->mask. For text the caller supplies the buffer in pszText
// and its size in cchTextMax.
bool HeaderControl::Get(int index, HDITEM* item) {
  std::vector<Item>& items = Items();
  if (!item || index < 0 || index >= static_cast<int>(items.size())) return false;
  const Item& it = items[static_cast<size_t>(index)];
  if (item->mask & HDI_WIDTH) item->cxy = it.width;
  if (item->mask & HDI_TEXT) CopyText(it.text, item->pszText, static_cast<size_t>(std::max(item->cchTextMax, 0)));
  if (item->mask & HDI_FORMAT) item->fmt = (it.fmt & HDF_JUSTIFYMASK) | it.sortMark | HDF_STRING;
  if (item->mask & HDI_LPARAM) item->lParam = it.data;
  if (item->mask & HDI_ORDER) {
    const std::vector<int>& order = Order();
    // Turns a column index into its display position: with order {2, 0, 1}, column 0 is at
    // position 1.
    item->iOrder = static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
  }
  return true;
}

bool HeaderControl::Set(int index, const HDITEM& item) {
  std::vector<Item>& items = Items();
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  Item& it = items[static_cast<size_t>(index)];
  if (item.mask & HDI_WIDTH) it.width = item.cxy;
  // A null text pointer leaves the old title in place.
  if ((item.mask & HDI_TEXT) && item.pszText) it.text = item.pszText;
  if (item.mask & HDI_FORMAT) {
    it.fmt = item.fmt & HDF_JUSTIFYMASK;
    // Alignment and sort mark are replaced together, so a format without a sort flag clears the
    // arrow. To keep it, read the format with Get first.
    it.sortMark = item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  }
  if (item.mask & HDI_LPARAM) it.data = item.lParam;
  Changed();
  return true;
}

RECT HeaderControl::ItemRect(int index) {
  std::vector<Item>& items = Items();
  const std::vector<int>& order = Order();
  RECT client;
  GetClientRect(m_hwnd, &client);
  int x = 0;
  // Adds up widths in display order until the column turns up. With widths {100, 50, 80} and order
  // {2, 0, 1}, column 0 spans 80 to 180. A column absent from the order gets an empty rectangle.
  for (int shown : order) {
    const int width = items[static_cast<size_t>(shown)].width;
    if (shown == index) return RECT{x, 0, x + width, client.bottom};
    x += width;
  }
  return RECT{};
}

LRESULT HeaderControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Read as an item index by most header messages, as a display position by HDM_ORDERTOINDEX and
  // as an element count by the order-array pair.
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (msg) {
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(Items().size());
    case HDM_INSERTITEM: return lParam ? Insert(index, *reinterpret_cast<const HDITEM*>(lParam)) : -1;
    case HDM_DELETEITEM: return Delete(index);
    case HDM_GETITEM: return Get(index, reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM: return lParam && Set(index, *reinterpret_cast<const HDITEM*>(lParam));
    case HDM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || index < 0 || index >= static_cast<int>(Items().size())) return FALSE;
      *rect = ItemRect(index);
      return TRUE;
    }
    case HDM_ORDERTOINDEX: {
      const std::vector<int>& order = Order();
      // A position out of range is returned unchanged.
      return index >= 0 && index < static_cast<int>(order.size()) ? order[static_cast<size_t>(index)] : index;
    }
    case HDM_GETORDERARRAY:
    case HDM_SETORDERARRAY: {
      std::vector<int>& order = Order();
      auto* array = reinterpret_cast<int*>(lParam);
      // The count must match the number of columns exactly; a negative one becomes huge in the
      // cast and fails too. A new order must be a permutation of the column indices, since
      // ItemRect uses its entries to index the items.
      if (!array || static_cast<size_t>(index) != order.size()) return FALSE;
      if (msg == HDM_GETORDERARRAY) std::copy(order.begin(), order.end(), array);
      else order.assign(array, array + index);
      if (msg == HDM_SETORDERARRAY) Changed();
      return TRUE;
    }
    case WM_LBUTTONUP: {
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      for (int i = 0; i < static_cast<int>(Items().size()); ++i) {
        // i is a column index and ItemRect applies the display order, so the parent is told the
        // right column even after rearranging. A click beyond the last column sends nothing.
        if (!ItemRect(i).Contains(pt)) continue;
        NMHEADER nm;
        nm.iItem = i;
        NotifyParent(nm.hdr, HDN_ITEMCLICK);
        break;
      }
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
