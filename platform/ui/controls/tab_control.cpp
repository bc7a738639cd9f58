/*
 * Keeps a list of tabs and the index of the current one, which is -1 only while the list is empty.
 * Messages change both directly; a tap goes through UserSelect, the one path that asks and tells
 * the parent.
 */
#include "platform/ui/controls/tab_control.h"

#include <algorithm>
#include <utility>


namespace plat::ctl {

void TabControl::UserSelect(int index) {
  if (index < 0 || index >= static_cast<int>(m_tabs.size()) || index == m_current) return;
  NMHDR hdr;
  // A nonzero answer refuses the switch, so m_current must not change before this.
  if (NotifyParent(hdr, TCN_SELCHANGING)) return;
  if (!IsWindow(m_hwnd)) return;
  m_current = index;
  Redraw();
  NotifyParent(hdr, TCN_SELCHANGE);
}

LRESULT TabControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  const int count = static_cast<int>(m_tabs.size());
  switch (msg) {
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      if (!item || index < 0) return -1;
      const int at = std::min(index, count);
      Tab tab;
      if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
      if (item->mask & TCIF_PARAM) tab.data = item->lParam;
      m_tabs.insert(m_tabs.begin() + at, tab);
      // The first tab becomes current by itself. Otherwise an insertion at or before the current
      // tab moves its index along, so the same tab stays current: with 2 current, inserting at 1
      // gives 3.
      if (m_current < 0) m_current = 0;
      else if (m_current >= at && count > 0) ++m_current;
      Redraw();
      return at;
    }
    case TCM_DELETEITEM:
      if (index < 0 || index >= count) return FALSE;
      m_tabs.erase(m_tabs.begin() + index);
      // Keeps the index inside the shorter list; removing the last remaining tab gives -1.
      if (m_current >= static_cast<int>(m_tabs.size())) m_current = static_cast<int>(m_tabs.size()) - 1;
      Redraw();
      return TRUE;
    case TCM_DELETEALLITEMS: m_tabs.clear(); m_current = -1; Redraw(); return TRUE;
    case TCM_GETCURSEL: return m_current;
    case TCM_SETCURSEL: {
      if (index < 0 || index >= count) return -1;
      const int old = m_current;
      m_current = index;
      Redraw();
      return old;
    }
    case TCM_GETITEM:
    case TCM_SETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      if (!item || index < 0 || index >= count) return FALSE;
      Tab& tab = m_tabs[static_cast<size_t>(index)];
      if (msg == TCM_SETITEM) {
        if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
        if (item->mask & TCIF_PARAM) tab.data = item->lParam;
        Redraw();
      } else {
        if (item->mask & TCIF_TEXT) CopyText(tab.text, item->pszText, static_cast<size_t>(std::max(item->cchTextMax, 0)));
        if (item->mask & TCIF_PARAM) item->lParam = tab.data;
      }
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(m_hwnd, &client);
      // Tabs share the width equally: with 3 tabs in 240 pixels, a tap at 130 gives 390 / 240 = 1.
      if (count > 0) UserSelect(std::clamp(GET_X_LPARAM(lParam) * count / std::max(1, static_cast<int>(client.right)), 0, count - 1));
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
