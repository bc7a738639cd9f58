/*
 * Shows the items of the combo box that opened it and turns stylus presses, drags and releases
 * into a pick or a close. The items stay in the combo box and are looked up through its handle on
 * each use; only the hot row, the first visible row and the state of the gesture are kept here.
 * Press starts a gesture, moves update it, and Release may end it through the combo box's
 * UserSelect or CloseList, which destroy this window.
 */
#include "platform/ui/controls/combo_list.h"

#include <algorithm>

#include "platform/ui/controls/combo_control.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/screen.h"

namespace plat::ctl {

// Null when the handle has no combo box behind it, so callers test the result each time; Count is
// then 0.
ComboControl* ComboListControl::Combo() const {
  auto state = GetControlState(m_combo);
  return dynamic_cast<ComboControl*>(state.get());
}

int ComboListControl::Count() const {
  ComboControl* combo = Combo();
  return combo ? combo->Items().Count() : 0;
}

int ComboListControl::Rows() const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  // The inverse of the height the combo box chose: 82 pixels with 16 pixel rows is (82 - 2) / 16 =
  // 5.
  return std::max(1, (client.bottom - 2) / ListBoxControl::ItemHeight());
}

RECT ComboListControl::ItemArea() const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  const int right = HasScrollBar() ? client.right - 1 - GetSystemMetrics(SM_CXVSCROLL) : client.right - 1;
  return RECT{1, 1, right, client.bottom - 1};
}

ListScrollBar ComboListControl::ScrollBar() const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  return ListScrollBar(RECT{ItemArea().right, 1, client.right - 1, client.bottom - 1}, m_top, Rows(), Count());
}

int ComboListControl::ItemAt(POINT pt) const {
  const RECT area = ItemArea();
  if (!area.Contains(pt)) return -1;
  const int item = m_top + (pt.y - area.top) / ListBoxControl::ItemHeight();
  return item < Count() ? item : -1;
}

void ComboListControl::SetHot(int item) {
  if (item < 0 || item >= Count()) return;
  m_hot = item;
  if (item < m_top) m_top = item;
  // Scrolls just far enough: with 5 rows starting at 0, item 7 makes m_top 3, so items 3 to 7
  // show.
  if (item >= m_top + Rows()) m_top = item - Rows() + 1;
  Redraw();
}

void ComboListControl::Press(POINT pt) {
  RECT client;
  GetClientRect(m_hwnd, &client);
  if (!client.Contains(pt)) {
    // A tap elsewhere closes the list and still reaches what it was meant for
    // (a tap on the box itself only closes).
    POINT screen = pt;
    // The screen point and the box's rectangle are taken before CloseList, which destroys this
    // window.
    ClientToScreen(m_hwnd, &screen);
    RECT box;
    GetWindowRect(m_combo, &box);
    if (ComboControl* combo = Combo()) combo->CloseList();
    if (!box.Contains(screen)) InjectStylus(StylusAction::kDown, screen);
    return;
  }
  m_tracking = true;
  if (HasScrollBar() && pt.x >= ItemArea().right) {
    const ListScrollBar bar = ScrollBar();
    // The grab offset keeps the thumb from jumping under the stylus. The clamp below has a valid
    // range, as the bar exists only when Count exceeds Rows.
    if (bar.OnThumb(pt)) m_thumbGrab = pt.y - bar.Thumb().top;
    else m_top = std::clamp(m_top + bar.TapDelta(pt), 0, Count() - Rows());
    Redraw();
    return;
  }
  if (const int item = ItemAt(pt); item >= 0) {
    m_hot = item;
    Redraw();
  }
}

void ComboListControl::Release(POINT pt) {
  if (m_thumbGrab >= 0) {
    // Ends a thumb drag wherever the stylus is, without picking or closing.
    m_thumbGrab = -1;
    return;
  }
  // The release of the tap that opened the list lands on the box: the list stays.
  if (!m_tracking) return;
  RECT client;
  GetClientRect(m_hwnd, &client);
  ComboControl* combo = Combo();
  if (!combo) return;
  const int item = ItemAt(pt);
  if (item >= 0) combo->UserSelect(item);
  else if (!client.Contains(pt)) combo->CloseList();  // a drag from the box that ended elsewhere
}

LRESULT ComboListControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_CREATE:
      // Set before Combo is called below, which needs it. A combo box with no selection gives -1,
      // which SetHot ignores.
      m_combo = static_cast<HWND>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
      if (ComboControl* combo = Combo()) SetHot(combo->Items().Selection());
      return 0;
    case WM_LBUTTONDOWN: Press(pt); return 0;
    case WM_MOUSEMOVE: {
      if (!(wParam & MK_LBUTTON)) return 0;
      if (m_thumbGrab >= 0) {
        const ListScrollBar bar = ScrollBar();
        m_top = std::clamp(bar.FirstRowForThumbAt(pt.y - m_thumbGrab), 0, Count() - Rows());
        Redraw();
      } else if (const int item = ItemAt(pt); item >= 0 && item != m_hot) {
        // A drag from the box into the list picks what it ends on.
        m_tracking = true;
        m_hot = item;
        Redraw();
      }
      return 0;
    }
    case WM_LBUTTONUP: Release(pt); return 0;
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
