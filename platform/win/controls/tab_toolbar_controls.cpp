/*
 * Implements a tab strip and a toolbar as message-driven controls: each Handle decodes a message,
 * reads or changes its list of items, and passes other messages to Default. Changes made by the
 * program redraw the control, while a user's click also tells the parent. The tab control does so
 * with one notification before the change and one after it, the toolbar with WM_COMMAND once the
 * press is released over the same button. Toolbar messages name a button by command id or by
 * position, both carried in wParam.
 */
#include "platform/win/controls/tab_toolbar_controls.h"

#include <algorithm>
#include <utility>

#include "platform/win/screen.h"
#include "platform/win/text_measure.h"

namespace plat::ctl {
namespace {

const wchar_t* ButtonText(intptr_t iString) {
  // Small values are indexes into a string pool this toolbar does not keep.
  return iString > 0xFFFF ? reinterpret_cast<const wchar_t*>(iString) : nullptr;
}

}  // namespace

// Selects a tab on behalf of the user. The parent can refuse by answering TCN_SELCHANGING with a
// nonzero value; a click on the current tab sends nothing.
void TabControl::UserSelect(int index) {
  if (index < 0 || index >= static_cast<int>(m_tabs.size()) || index == m_current) return;
  NMHDR hdr;
  if (NotifyParent(hdr, TCN_SELCHANGING)) return;
  // The parent's handler may have destroyed the window, and then there is nothing left to redraw
  // or report.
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
      // A position past the end appends.
      const int at = std::min(index, count);
      Tab tab;
      if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
      if (item->mask & TCIF_PARAM) tab.data = item->lParam;
      m_tabs.insert(m_tabs.begin() + at, tab);
      // The first tab becomes current at once. Later inserts keep the same tab selected: with tab
      // 2 current, inserting at 1 makes it tab 3.
      if (m_current < 0) m_current = 0;
      else if (m_current >= at && count > 0) ++m_current;
      Redraw();
      return at;
    }
    case TCM_DELETEITEM:
      if (index < 0 || index >= count) return FALSE;
      m_tabs.erase(m_tabs.begin() + index);
      // Keeps the selection in range: when the last of three tabs is current and deleted, it goes
      // from 2 to 1, and deleting the only tab leaves -1.
      if (m_current >= static_cast<int>(m_tabs.size())) m_current = static_cast<int>(m_tabs.size()) - 1;
      Redraw();
      return TRUE;
    case TCM_DELETEALLITEMS: m_tabs.clear(); m_current = -1; Redraw(); return TRUE;
    case TCM_GETCURSEL: return m_current;
    // Returns the previous index. The parent is not notified, unlike a selection made by a click.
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
        // The caller's buffer size limits the copy; a negative size counts as 0.
        if (item->mask & TCIF_TEXT) CopyText(tab.text, item->pszText, static_cast<size_t>(std::max(item->cchTextMax, 0)));
        if (item->mask & TCIF_PARAM) item->lParam = tab.data;
      }
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(m_hwnd, &client);
      // Tabs share the width equally: with 4 tabs in a client 200 wide, x = 130 gives 130 * 4 /
      // 200 = 2. The max avoids dividing by zero, and the clamp keeps points outside the client on
      // the first or last tab.
      if (count > 0) UserSelect(std::clamp(GET_X_LPARAM(lParam) * count / std::max(1, static_cast<int>(client.right)), 0, count - 1));
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

// The first rule that applies wins: hidden buttons take no room, separators a fixed 6, then the
// button's own width, then the common size unless it sizes itself, and last the measured text.
int ToolbarControl::ButtonWidth(const Button& b) const {
  if (b.state & TBSTATE_HIDDEN) return 0;
  if (b.style & TBSTYLE_SEP) return 6;
  if (b.width > 0) return b.width;
  if (!(b.style & TBSTYLE_AUTOSIZE) && m_buttonSize.cx > 0) return m_buttonSize.cx;
  // The padding grows with the screen density: 12 at 96 dpi, 24 at 192.
  const int pad = 12 * GetScreenConfig().dpi / 96;
  return MeasureText(reinterpret_cast<HFONT>(SendMessage(m_hwnd, WM_GETFONT, 0, 0)), b.text).cx + pad;
}

// Buttons lie in one row from the left, so x is the sum of the widths before; after a 24 wide
// button and a separator the next starts at 30. The index must be valid.
RECT ToolbarControl::ButtonRect(int index) const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  int x = 0;
  for (int i = 0; i < index; ++i) x += ButtonWidth(m_buttons[static_cast<size_t>(i)]);
  const int height = m_buttonSize.cy > 0 ? m_buttonSize.cy : client.bottom;
  return RECT{x, 0, x + ButtonWidth(m_buttons[static_cast<size_t>(index)]), height};
}

// When several buttons share a command, the first one is found.
int ToolbarControl::IndexOf(int command) const {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].command == command) return static_cast<int>(i);
  }
  return -1;
}

bool ToolbarControl::Insert(int index, const TBBUTTON& button) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > static_cast<int>(m_buttons.size())) return false;
  Button b;
  b.command = button.idCommand;
  b.state = button.fsState;
  b.style = button.fsStyle;
  b.data = button.dwData;
  b.image = button.iBitmap;
  if (const wchar_t* text = ButtonText(button.iString)) b.text = text;
  m_buttons.insert(m_buttons.begin() + index, b);
  Redraw();
  return true;
}

void ToolbarControl::Press(int index) {
  if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
  Button& b = m_buttons[static_cast<size_t>(index)];
  // Disabled and hidden buttons and separators swallow the press without telling the parent.
  if (!(b.state & TBSTATE_ENABLED) || (b.style & TBSTYLE_SEP) || (b.state & TBSTATE_HIDDEN)) return;
  // Toggled before the parent is told, so a handler asking for the checked state gets the new one.
  if (b.style & TBSTYLE_CHECK) b.state ^= TBSTATE_CHECKED;
  Redraw();
  const int command = b.command;
  if (HWND parent = GetParent(m_hwnd)) {
    // The command id is cut to 16 bits for the low word; the high word stays 0.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), reinterpret_cast<LPARAM>(m_hwnd));
  }
}

LRESULT ToolbarControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  const int command = static_cast<int>(static_cast<intptr_t>(wParam));
  // The position of the button whose command id is in wParam, or -1. Messages that carry a
  // position in wParam use command directly and ignore this value.
  const int index = IndexOf(command);
  auto setState = [&](BYTE bit, bool on) -> LRESULT {
    if (index < 0) return FALSE;
    BYTE& state = m_buttons[static_cast<size_t>(index)].state;
    state = on ? (state | bit) : (state & ~bit);
    Redraw();
    return TRUE;
  };
  switch (msg) {
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(m_buttons.size());
    case TB_ADDBUTTONS: {
      auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
      // The count is read afresh for each button, so they are appended in the order given.
      for (WPARAM i = 0; buttons && i < wParam; ++i) Insert(static_cast<int>(m_buttons.size()), buttons[i]);
      return buttons != nullptr;
    }
    case TB_INSERTBUTTON: {
      auto* button = reinterpret_cast<const TBBUTTON*>(lParam);
      // A negative position appends.
      const int at = command < 0 ? static_cast<int>(m_buttons.size()) : command;
      return button && Insert(at, *button);
    }
    case TB_DELETEBUTTON:
      if (command < 0 || command >= static_cast<int>(m_buttons.size())) return FALSE;
      m_buttons.erase(m_buttons.begin() + command);
      Redraw();
      return TRUE;
    case TB_COMMANDTOINDEX: return index;
    case TB_ENABLEBUTTON: return setState(TBSTATE_ENABLED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_CHECKBUTTON: return setState(TBSTATE_CHECKED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_ISBUTTONENABLED: return index >= 0 && (m_buttons[static_cast<size_t>(index)].state & TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return index >= 0 && (m_buttons[static_cast<size_t>(index)].state & TBSTATE_CHECKED);
    // A state of 0 is possible, so an unknown command is reported as -1.
    case TB_GETSTATE: return index >= 0 ? m_buttons[static_cast<size_t>(index)].state : -1;
    case TB_SETSTATE:
      if (index < 0) return FALSE;
      // Replaces all state bits at once, where TB_ENABLEBUTTON and TB_CHECKBUTTON change a single
      // one.
      m_buttons[static_cast<size_t>(index)].state = static_cast<BYTE>(LOWORD(static_cast<uintptr_t>(lParam)));
      Redraw();
      return TRUE;
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (!out || command < 0 || command >= static_cast<int>(m_buttons.size())) return FALSE;
      // The text pointer handed out points into the button's own string, so it holds only until
      // that text or the button list changes.
      const Button& b = m_buttons[static_cast<size_t>(command)];
      *out = TBBUTTON{b.image, b.command, b.state, b.style, b.data, reinterpret_cast<intptr_t>(b.text.c_str())};
      return TRUE;
    }
    case TB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || command < 0 || command >= static_cast<int>(m_buttons.size())) return FALSE;
      *rect = ButtonRect(command);
      return TRUE;
    }
    case TB_SETBUTTONSIZE:
      // Width is in the low word and height in the high word. A zero width makes buttons fall back
      // to their text, a zero height to the client height.
      m_buttonSize = SIZE{LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      Redraw();
      return TRUE;
    case TB_SETBITMAPSIZE: return TRUE;
    case TB_SETCMDID:
      if (command < 0 || command >= static_cast<int>(m_buttons.size())) return FALSE;
      m_buttons[static_cast<size_t>(command)].command = static_cast<int>(lParam);
      return TRUE;
    case TB_GETBUTTONINFO:
    case TB_SETBUTTONINFO: {
      auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
      // Reading returns the button's index on success, and 0 is a valid index, so its failure
      // value is -1; setting reports plain FALSE.
      if (!info || index < 0) return msg == TB_GETBUTTONINFO ? -1 : FALSE;
      Button& b = m_buttons[static_cast<size_t>(index)];
      if (msg == TB_SETBUTTONINFO) {
        if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? info->pszText : L"";
        if (info->dwMask & TBIF_STATE) b.state = info->fsState;
        if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
        if (info->dwMask & TBIF_SIZE) b.width = info->cx;
        if (info->dwMask & TBIF_LPARAM) b.data = info->lParam;
        if (info->dwMask & TBIF_COMMAND) b.command = info->idCommand;
        if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
        Redraw();
        return TRUE;
      }
      if (info->dwMask & TBIF_TEXT) CopyText(b.text, info->pszText, static_cast<size_t>(std::max(info->cchText, 0)));
      if (info->dwMask & TBIF_STATE) info->fsState = b.state;
      if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
      // Gives the width in effect, not the stored one: a button without its own width reports the
      // common or measured width, a hidden one 0.
      if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(ButtonWidth(b));
      if (info->dwMask & TBIF_LPARAM) info->lParam = b.data;
      if (info->dwMask & TBIF_COMMAND) info->idCommand = b.command;
      if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
      return index;
    }
    case WM_LBUTTONDOWN:
      // Pressing only records the button; nothing is sent until the release.
      m_pressed = -1;
      for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        if (ButtonRect(i).Contains(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) m_pressed = i;
      }
      return 0;
    case WM_LBUTTONUP: {
      // Clearing the mark while reading it makes a second release do nothing, and it is already
      // reset when Press runs the parent's handler. Releasing outside the pressed button cancels
      // the press.
      const int pressed = std::exchange(m_pressed, -1);
      if (pressed >= 0 && ButtonRect(pressed).Contains(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Press(pressed);
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
