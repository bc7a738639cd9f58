/*
 * Runs a tool bar whose buttons come either from the program or from the top level of a menu.
 * Handle edits the button list, and the layout is worked out afresh from it whenever a rectangle
 * is needed, so no positions are stored. A tap is recorded on button down and acted on at button
 * up through Press, which sends a command, posts a menu command or opens a sub-menu. Menu buttons
 * mirror the menu's enabled and checked states, so SyncMenuStates has to run before those are
 * relied on. Pictures come from an image list if one is set, else from bitmap strips numbered as
 * one sequence.
 */
#include "platform/ui/controls/toolbar_control.h"

#include <algorithm>
#include <utility>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/ui/gfx/masked_image.h"
#include "platform/ui/gfx/text_layout.h"
#include "platform/ui/menu/command_bar.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

namespace plat::ctl {
namespace {

// Tool bar bitmaps show the button face where they are light grey.
constexpr COLORREF kBitmapBackground = RGB(192, 192, 192);

const wchar_t* ButtonText(intptr_t iString) {
  // Small values are indexes into a string pool this toolbar does not keep.
  return iString > 0xFFFF ? reinterpret_cast<const wchar_t*>(iString) : nullptr;
}

// Scales a length given for 96 dpi: 12 stays 12 there and becomes 24 at 192 dpi.
int ToolbarControlScaled(int px) { return px * GetScreenConfig().dpi / 96; }


}  // namespace

// The bar owns the inserted menu and the strips it loaded itself. Bitmaps passed in as handles and
// the image list stay with the caller.
ToolbarControl::~ToolbarControl() {
  if (m_menu) DestroyMenu(m_menu);
  for (const Strip& s : m_strips) {
    if (s.owned) DeleteObject(s.bitmap);
  }
}

SIZE ToolbarControl::ImageSize() const {
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(m_images, &cx, &cy)) return SIZE{cx, cy};
  return m_bitmapSize;
}

// The order of the tests sets the priority: hidden buttons take no room even if they are
// separators, then an explicit width beats the common button size, which TBSTYLE_AUTOSIZE buttons
// ignore. What remains is measured: at 96 dpi an image of 16, a gap of 4, text of 30 and padding
// of 12 make 62.
int ToolbarControl::ButtonWidth(const Button& b) const {
  if (b.state & TBSTATE_HIDDEN) return 0;
  if (b.style & TBSTYLE_SEP) return 6;
  if (b.width > 0) return b.width;
  if (!(b.style & TBSTYLE_AUTOSIZE) && m_buttonSize.cx > 0) return m_buttonSize.cx;
  const int pad = ToolbarControlScaled(12);
  const int image = b.image >= 0 ? ImageSize().cx + (b.text.empty() ? 0 : ToolbarControlScaled(4)) : 0;
  const int text = b.text.empty() ? 0 : MeasureText(reinterpret_cast<HFONT>(SendMessage(m_hwnd, WM_GETFONT, 0, 0)), b.text).cx;
  return image + text + pad;
}

// Lays the buttons out left to right. Hidden ones still get a rectangle, of zero width, so that an
// index here is the same as in m_buttons: widths of 24, 0 and 6 give 0 to 24, 24 to 24 and 24 to
// 30.
std::vector<RECT> ToolbarControl::ButtonRects() const {
  RECT client;
  GetClientRect(m_hwnd, &client);
  const int height = m_buttonSize.cy > 0 ? m_buttonSize.cy : client.bottom;
  std::vector<RECT> rects;
  rects.reserve(m_buttons.size());
  int x = 0;
  for (const Button& b : m_buttons) {
    const int width = ButtonWidth(b);
    rects.push_back(RECT{x, 0, x + width, height});
    x += width;
  }
  return rects;
}

// The index is not checked here, so callers must pass a valid one.
RECT ToolbarControl::ButtonRect(int index) const { return ButtonRects()[static_cast<size_t>(index)]; }

// Finds the first button with this command; a later duplicate can't be reached through it.
int ToolbarControl::IndexOf(int command) const {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].command == command) return static_cast<int>(i);
  }
  return -1;
}

// An index equal to the count appends. The text is copied, so the caller's string need not outlive
// the call.
bool ToolbarControl::Insert(int index, const TBBUTTON& button) {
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

// On success the bar takes over the menu and destroys it when another replaces it or the bar goes
// away. A refused call changes nothing and leaves the menu with the caller.
bool ToolbarControl::InsertMenu(int index, HMENU menu) {
  const int count = GetMenuItemCount(menu);
  if (count < 0 || index < 0 || index > static_cast<int>(m_buttons.size())) return false;
  if (m_menu && m_menu != menu) {
    // One menu bar per command bar: the old one's buttons and menu go.
    std::erase_if(m_buttons, [](const Button& b) { return b.menuItem >= 0; });
    DestroyMenu(m_menu);
    // Removing the old menu's buttons may leave the index past the end: with 5 buttons, 3 of them
    // from the menu, an index of 5 becomes 2.
    index = std::min(index, static_cast<int>(m_buttons.size()));
  }
  m_menu = menu;
  for (int pos = 0; pos < count; ++pos) {
    Button b;
    b.menuItem = pos;
    b.style = TBSTYLE_AUTOSIZE;
    const UINT state = GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    if (state & MF_SEPARATOR) b.style = TBSTYLE_SEP;
    // An item with a sub-menu has no command ID of its own, so it gets one made from its position:
    // the third item gets kCommandBarPopupCommand + 2.
    b.command = GetSubMenu(menu, pos) ? static_cast<int>(kCommandBarPopupCommand) + pos
                                      : static_cast<int>(GetMenuItemID(menu, pos));
    b.text = StripPrefixes(GetMenuString(menu, static_cast<UINT>(pos), MF_BYPOSITION));
    m_buttons.insert(m_buttons.begin() + index + pos, b);
  }
  // The new buttons get their enabled and checked bits from the menu here.
  SyncMenuStates();
  Redraw();
  return true;
}

// Copies enabled and checked from the menu, which the program may change without telling the bar.
// Other bits, such as hidden, are kept. A missing or destroyed menu is skipped as a whole, and a
// position that no longer exists leaves its button as it was.
void ToolbarControl::SyncMenuStates() {
  if (!IsMenu(m_menu)) return;
  for (Button& b : m_buttons) {
    if (b.menuItem < 0) continue;
    const UINT state = GetMenuState(m_menu, static_cast<UINT>(b.menuItem), MF_BYPOSITION);
    if (state == 0xFFFFFFFFu) continue;
    b.state = static_cast<BYTE>((b.state & ~(TBSTATE_ENABLED | TBSTATE_CHECKED)) |
                                ((state & (MF_GRAYED | MF_DISABLED)) ? 0 : TBSTATE_ENABLED) |
                                ((state & MF_CHECKED) ? TBSTATE_CHECKED : 0));
  }
}

// The sub-menu opens above a bar in the lower half of the screen, else below it.
void ToolbarControl::OpenMenu(int index) {
  HMENU popup = GetSubMenu(m_menu, m_buttons[static_cast<size_t>(index)].menuItem);
  if (!popup) return;
  const RECT r = ButtonRect(index);
  POINT top{r.left, r.top}, bottom{r.left, r.bottom};
  ClientToScreen(m_hwnd, &top);
  ClientToScreen(m_hwnd, &bottom);
  // On a screen 320 high, a bar whose button starts at 294 is past 160, so the menu's bottom edge
  // is set at the button's top.
  const bool low = top.y > GetScreenConfig().height / 2;
  m_pressed = index;
  Redraw();
  // Commands handled while the menu is open may destroy this bar. The handle is therefore kept in
  // a local, and members are touched again only if the window still exists.
  const HWND self = m_hwnd;
  TrackPopupMenu(popup, TPM_LEFTALIGN | (low ? TPM_BOTTOMALIGN : TPM_TOPALIGN), low ? top.x : bottom.x,
                 low ? top.y : bottom.y, 0, GetParent(m_hwnd), nullptr);
  if (!IsWindow(self)) return;
  m_pressed = -1;
  Redraw();
}

void ToolbarControl::Press(int index) {
  if (index < 0 || index >= static_cast<int>(m_buttons.size())) return;
  // Comes before the state test below, so an item just greyed in the menu can't be pressed.
  SyncMenuStates();
  Button& b = m_buttons[static_cast<size_t>(index)];
  if (!(b.state & TBSTATE_ENABLED) || (b.style & TBSTYLE_SEP) || (b.state & TBSTATE_HIDDEN)) return;
  HWND parent = GetParent(m_hwnd);
  // A high command number alone does not prove a popup, since a plain item may have such an ID, so
  // the sub-menu is looked up too.
  if (b.menuItem >= 0) {
    // Menu items reach the parent as menus send them: posted, without a control.
    if (static_cast<UINT>(b.command) >= kCommandBarPopupCommand && GetSubMenu(m_menu, b.menuItem)) OpenMenu(index);
    else if (parent) PostMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.command), 0), 0);
    return;
  }
  // The check flips before the command is sent, so a parent that asks for the state in its handler
  // gets the new one.
  if (b.style & TBSTYLE_CHECK) b.state ^= TBSTATE_CHECKED;
  Redraw();
  // b refers into m_buttons, which the parent's handler may change, so the command is copied and b
  // is not used after the send.
  const int command = b.command;
  if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), reinterpret_cast<LPARAM>(m_hwnd));
}

// Returns the number of the strip's first image, counted across all strips: after strips of 4 and
// 3, the next one starts at 7. With a module handle, nID names a resource and the bar owns the
// loaded bitmap; without one, nID is itself a bitmap handle.
int ToolbarControl::AddBitmap(int count, const void* add) {
  const auto* info = static_cast<const TBADDBITMAP*>(add);
  if (!info || count <= 0) return -1;
  Strip strip;
  strip.count = count;
  if (info->hInst) {
    strip.bitmap = LoadBitmap(info->hInst, static_cast<int>(info->nID));
    strip.owned = true;
  } else {
    strip.bitmap = reinterpret_cast<HBITMAP>(info->nID);
  }
  if (!strip.bitmap) return -1;
  int first = 0;
  for (const Strip& s : m_strips) first += s.count;
  m_strips.push_back(strip);
  Redraw();
  return first;
}

// Finds the strip by subtracting the counts of those before it: with strips of 4 and 3, image 5 is
// cell 1 of the second, read from x 16 if cells are 16 wide. A number past the last strip draws
// nothing.
void ToolbarControl::DrawImage(HDC dc, int image, int x, int y, bool enabled) const {
  if (m_images) {
    ImageList_Draw(m_images, image, dc, x, y, enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50);
    return;
  }
  // The strip bitmaps are read when painting: their owner may redraw them.
  for (const Strip& s : m_strips) {
    if (image < s.count) {
      const int cx = m_bitmapSize.cx, cy = m_bitmapSize.cy;
      if (enabled) {
        TransparentImage(dc, x, y, cx, cy, s.bitmap, image * cx, 0, cx, cy, kBitmapBackground);
      } else {
        // A disabled button's picture fades into the button face.
        MaskedDraw faded;
        faded.blend = GetSysColor(COLOR_BTNFACE);
        DrawMaskedImage(dc, x, y, cx, cy, ReadKeyedImage(s.bitmap, kBitmapBackground, image * cx, 0, cx, cy), faded);
      }
      return;
    }
    image -= s.count;
  }
}

// Changes only the fields named in the mask; a null text clears the label. Handle has already
// checked the index.
LRESULT ToolbarControl::SetButtonInfo(int index, const TBBUTTONINFO& info) {
  Button& b = m_buttons[static_cast<size_t>(index)];
  if (info.dwMask & TBIF_TEXT) b.text = info.pszText ? info.pszText : L"";
  if (info.dwMask & TBIF_STATE) b.state = info.fsState;
  if (info.dwMask & TBIF_STYLE) b.style = info.fsStyle;
  if (info.dwMask & TBIF_SIZE) b.width = info.cx;
  if (info.dwMask & TBIF_LPARAM) b.data = info.lParam;
  if (info.dwMask & TBIF_COMMAND) b.command = info.idCommand;
  if (info.dwMask & TBIF_IMAGE) b.image = info.iImage;
  Redraw();
  return TRUE;
}

LRESULT ToolbarControl::GetButtonInfo(int index, TBBUTTONINFO& info) const {
  const Button& b = m_buttons[static_cast<size_t>(index)];
  if (info.dwMask & TBIF_TEXT) CopyText(b.text, info.pszText, static_cast<size_t>(std::max(info.cchText, 0)));
  if (info.dwMask & TBIF_STATE) info.fsState = b.state;
  if (info.dwMask & TBIF_STYLE) info.fsStyle = b.style;
  // Reports the width as laid out, so a hidden button gives 0 and a measured one its measured
  // width.
  if (info.dwMask & TBIF_SIZE) info.cx = static_cast<WORD>(ButtonWidth(b));
  if (info.dwMask & TBIF_LPARAM) info.lParam = b.data;
  if (info.dwMask & TBIF_COMMAND) info.idCommand = b.command;
  if (info.dwMask & TBIF_IMAGE) info.iImage = b.image;
  return index;
}

LRESULT ToolbarControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  // wParam means different things by message: a command ID, a button position or a count. So index
  // is the button found by command, while validIndex tests the same number as a position; each
  // case must use the right one.
  const int command = static_cast<int>(static_cast<intptr_t>(wParam));
  // These queries report button state, so menu buttons are brought up to date first.
  if (msg == TB_ISBUTTONENABLED || msg == TB_ISBUTTONCHECKED || msg == TB_GETSTATE || msg == TB_GETBUTTON) SyncMenuStates();
  const int index = IndexOf(command);
  const bool validIndex = command >= 0 && command < static_cast<int>(m_buttons.size());
  auto setState = [&](BYTE bit, bool on) -> LRESULT {
    if (index < 0) return FALSE;
    BYTE& state = m_buttons[static_cast<size_t>(index)].state;
    state = on ? (state | bit) : (state & ~bit);
    Redraw();
    return TRUE;
  };
  switch (msg) {
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(m_buttons.size());
    case TB_BUTTONSTRUCTSIZE:
    case TB_AUTOSIZE: return 0;
    case TB_ADDBUTTONS: {
      auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
      for (WPARAM i = 0; buttons && i < wParam; ++i) Insert(static_cast<int>(m_buttons.size()), buttons[i]);
      return buttons != nullptr;
    }
    case TB_INSERTBUTTON: {
      auto* button = reinterpret_cast<const TBBUTTON*>(lParam);
      // A negative position appends; one past the end is refused by Insert.
      const int at = command < 0 ? static_cast<int>(m_buttons.size()) : command;
      return button && Insert(at, *button);
    }
    case TB_DELETEBUTTON:
      if (!validIndex) return FALSE;
      m_buttons.erase(m_buttons.begin() + command);
      Redraw();
      return TRUE;
    case TB_COMMANDTOINDEX: return index;
    case TB_ENABLEBUTTON: return setState(TBSTATE_ENABLED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_CHECKBUTTON: return setState(TBSTATE_CHECKED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_ISBUTTONENABLED: return index >= 0 && (m_buttons[static_cast<size_t>(index)].state & TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return index >= 0 && (m_buttons[static_cast<size_t>(index)].state & TBSTATE_CHECKED);
    case TB_GETSTATE: return index >= 0 ? m_buttons[static_cast<size_t>(index)].state : -1;
    case TB_SETSTATE:
      if (index < 0) return FALSE;
      m_buttons[static_cast<size_t>(index)].state = static_cast<BYTE>(LOWORD(static_cast<uintptr_t>(lParam)));
      Redraw();
      return TRUE;
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (!out || !validIndex) return FALSE;
      // The text pointer handed out is the button's own string, so it holds only until that button
      // is changed, moved or removed.
      const Button& b = m_buttons[static_cast<size_t>(command)];
      *out = TBBUTTON{b.image, b.command, b.state, b.style, b.data, reinterpret_cast<intptr_t>(b.text.c_str())};
      return TRUE;
    }
    case TB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !validIndex) return FALSE;
      *rect = ButtonRect(command);
      return TRUE;
    }
    case TB_SETBUTTONSIZE:
      // A zero height makes buttons as high as the client area, and a zero width makes them
      // measured.
      m_buttonSize = SIZE{LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      Redraw();
      return TRUE;
    case TB_SETBITMAPSIZE:
      m_bitmapSize = SIZE{LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
      Redraw();
      return TRUE;
    case TB_ADDBITMAP: return AddBitmap(command, reinterpret_cast<const void*>(lParam));
    case TB_SETIMAGELIST: {
      HIMAGELIST old = std::exchange(m_images, reinterpret_cast<HIMAGELIST>(lParam));
      Redraw();
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(m_images);
    case TB_SETCMDID:
      if (!validIndex) return FALSE;
      m_buttons[static_cast<size_t>(command)].command = static_cast<int>(lParam);
      return TRUE;
    case TB_GETBUTTONINFO:
    case TB_SETBUTTONINFO: {
      auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
      // Getting returns the index on success, where 0 is valid, so its failure has to be -1;
      // setting returns TRUE or FALSE.
      if (!info || index < 0) return msg == TB_GETBUTTONINFO ? -1 : FALSE;
      return msg == TB_SETBUTTONINFO ? SetButtonInfo(index, *info) : GetButtonInfo(index, *info);
    }
    case TB_MV_INSERTMENU: return InsertMenu(command, reinterpret_cast<HMENU>(lParam));
    case TB_MV_GETMENU: return reinterpret_cast<LRESULT>(m_menu);
    case WM_LBUTTONDOWN: {
      m_pressed = -1;
      const std::vector<RECT> rects = ButtonRects();
      for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Contains(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) m_pressed = static_cast<int>(i);
      }
      if (m_pressed >= 0) Redraw();
      return 0;
    }
    case WM_LBUTTONUP: {
      // m_pressed is cleared before Press, because the command may destroy the bar and OpenMenu
      // sets the field again for its own use. Lifting the stylus outside the button cancels the
      // tap.
      const int pressed = std::exchange(m_pressed, -1);
      if (pressed >= 0) Redraw();
      if (pressed >= 0 && ButtonRect(pressed).Contains(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Press(pressed);
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
