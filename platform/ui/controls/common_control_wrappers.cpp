/*
 * Fills the item and column structures for list view and tab messages, sends them and turns the
 * answers into plain values. The structures live only for the call, which is enough because
 * SendMessage returns after the message is handled.
 */
#include "platform/ui/controls/common_control_wrappers.h"

using namespace plat;

int CListCtrl::InsertColumn(int col, const std::wstring& heading, int format, int width, int subItem) {
  LVCOLUMN c;
  // A negative width or subItem leaves its flag out, so the control does not read that field.
  c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
  c.fmt = format;
  c.cx = width;
  c.pszText = const_cast<wchar_t*>(heading.c_str());
  c.iSubItem = subItem;
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::InsertItem(int item, const std::wstring& text) {
  LVITEM it;
  it.mask = LVIF_TEXT;
  it.iItem = item;
  it.pszText = const_cast<wchar_t*>(text.c_str());
  return InsertItem(&it);
}

bool CListCtrl::SetItemText(int item, int sub, const std::wstring& text) {
  LVITEM it;
  it.iSubItem = sub;
  it.pszText = const_cast<wchar_t*>(text.c_str());
  return SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)) != 0;
}

std::wstring CListCtrl::GetItemText(int item, int sub) const {
  std::wstring buffer(260, L'\0');
  // A result that fills the buffer may be cut short, so the read is repeated at twice the size.
  // From 260 characters, a text of 258 is returned at once, and one of 259 or more goes round
  // again with 520.
  for (;;) {
    LVITEM it;
    it.iSubItem = sub;
    it.pszText = buffer.data();
    it.cchTextMax = static_cast<int>(buffer.size());
    const auto n = static_cast<size_t>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)));
    if (n + 1 < buffer.size()) return buffer.substr(0, n);
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

bool CListCtrl::SetItemData(int item, uintptr_t data) {
  LVITEM it;
  it.mask = LVIF_PARAM;
  it.iItem = item;
  it.lParam = static_cast<LPARAM>(data);
  return SetItem(&it);
}

uintptr_t CListCtrl::GetItemData(int item) const {
  LVITEM it;
  it.mask = LVIF_PARAM;
  it.iItem = item;
  // 0 also stands for failure, so a stored 0 cannot be told from a bad index.
  return GetItem(&it) ? static_cast<uintptr_t>(it.lParam) : 0;
}

bool CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEM it;
  it.state = state;
  // Bits outside mask keep their value. The item's index travels in wParam, not in the structure.
  it.stateMask = mask;
  return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it)) != 0;
}

bool CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const {
  if (!rect) return false;
  // The message takes the wanted part of the item in left and overwrites it with the answer.
  rect->left = static_cast<LONG>(code);
  return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)) != 0;
}

int CListCtrl::HitTest(POINT pt, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = pt;
  const int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (flags) *flags = info.flags;
  return item;
}

bool CListCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_DRAWITEM || msg == WM_MEASUREITEM) {
    if (msg == WM_DRAWITEM) DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    else MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    if (result) *result = TRUE;
    return true;
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}

int CTabCtrl::InsertItem(int index, const std::wstring& text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  return static_cast<int>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
