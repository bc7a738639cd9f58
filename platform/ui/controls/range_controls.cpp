/*
 * Turns window messages into changes of a bounded number for a spin, a slider, a progress bar and
 * a scroll bar. Handle stores the ranges and positions it is sent and passes messages it has no
 * case for to Default. Taps and arrow keys report to the parent through NotifyScroll, while
 * messages that set a position change it without that call. Slider, progress bar and scroll bar
 * share RangeControl's fields. The spin keeps its own range, which may run backwards, and with
 * UDS_SETBUDDYINT it takes the text of its buddy window as the current value when that is a
 * number.
 */
#include "platform/ui/controls/range_controls.h"
#include "platform/ui/controls/trackbar_channel.h"

#include <algorithm>
#include <utility>
#include <string>

namespace plat::ctl {
namespace {

// The cast to int16_t keeps the sign of a packed 16-bit value: a low word of 0xFFFF comes out as
// -1, not 65535.
int Low(LPARAM v) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(v))); }
int High(LPARAM v) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(v))); }

}  // namespace

// The bounds are sorted first because m_lower may be above m_upper, and std::clamp needs its low
// bound first.
int UpDownControl::Clamp(int v) const { return std::clamp(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper)); }

// Splits the buddy's rectangle between the two windows. With a buddy 100 wide at x 10 and a spin
// 20 wide, UDS_ALIGNRIGHT leaves the buddy 10 to 90 and puts the spin at 90 to 110. Each call
// narrows the buddy again, so it belongs only where a buddy is attached.
void UpDownControl::AlignWithBuddy() {
  const DWORD align = Style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT);
  // Both windows must have the same parent, since one set of client coordinates places them both.
  if (!m_buddy || !align || GetParent(m_buddy) != GetParent(m_hwnd)) return;
  RECT buddy;
  RECT own;
  GetWindowRect(m_buddy, &buddy);
  GetWindowRect(m_hwnd, &own);
  HWND parent = GetParent(m_hwnd);
  POINT topLeft{buddy.left, buddy.top};
  ScreenToClient(parent, &topLeft);
  // The spin takes its width from the buddy's side and the buddy's height.
  const int width = std::min<int>(own.Width(), buddy.Width());
  const int height = buddy.Height();
  const int rest = buddy.Width() - width;
  if (align & UDS_ALIGNRIGHT) {
    MoveWindow(m_buddy, topLeft.x, topLeft.y, rest, height, TRUE);
    MoveWindow(m_hwnd, topLeft.x + rest, topLeft.y, width, height, TRUE);
  } else {
    MoveWindow(m_hwnd, topLeft.x, topLeft.y, width, height, TRUE);
    MoveWindow(m_buddy, topLeft.x + width, topLeft.y, rest, height, TRUE);
  }
}

void UpDownControl::ShowInBuddy() {
  if (m_buddy && (Style() & UDS_SETBUDDYINT)) SetWindowText(m_buddy, std::to_wstring(m_pos));
}

// Succeeds only if the whole text is a number once the thousands commas are gone: "1,234" gives
// 1234, while "12a" fails because stoi used 2 of 3 characters. Empty or too large text makes stoi
// throw, which also counts as failure. On failure *value stays as it was, and on success it is not
// yet limited to the range, so callers check that themselves.
bool UpDownControl::ReadBuddy(int* value) const {
  if (!m_buddy || !(Style() & UDS_SETBUDDYINT)) return false;
  std::wstring text = GetWindowText(m_buddy);
  std::erase(text, L',');
  try {
    size_t used = 0;
    const int v = std::stoi(text, &used);
    if (used != text.size()) return false;
    *value = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void UpDownControl::Step(int delta) {
  int current = m_pos;
  // A number typed into the buddy replaces m_pos as the starting point; if it can't be read, the
  // step starts from m_pos.
  ReadBuddy(&current);
  // The arrow "up" goes towards the upper end, whichever way the range runs.
  const int dir = m_upper >= m_lower ? delta : -delta;
  int next = current + dir;
  const int lo = std::min(m_lower, m_upper);
  const int hi = std::max(m_lower, m_upper);
  // With UDS_WRAP a step past one end lands on the other. In the default range, 100 down to 0,
  // "up" from 0 gives -1, which wraps to 100; without the style it stays at 0.
  if (next < lo || next > hi) next = (Style() & UDS_WRAP) ? (next < lo ? hi : lo) : Clamp(next);
  m_pos = next;
  // The new position is stored and shown before the parent is told, so a parent that asks for it
  // while handling the message gets the new value.
  ShowInBuddy();
  NotifyScroll(!(Style() & UDS_HORZ), SB_THUMBPOSITION, m_pos);
  Redraw();
}

LRESULT UpDownControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case UDM_SETRANGE:
      // UDM_SETRANGE packs the upper end in the low word and the lower end in the high word;
      // UDM_SETRANGE32 below takes the lower end first, in wParam.
      m_upper = Low(lParam);
      m_lower = High(lParam);
      m_pos = Clamp(m_pos);
      return 0;
    case UDM_GETRANGE:
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower)));
    case UDM_SETRANGE32:
      m_lower = static_cast<int>(static_cast<intptr_t>(wParam));
      m_upper = static_cast<int>(lParam);
      m_pos = Clamp(m_pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = m_lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = m_upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int old = m_pos;
      m_pos = Clamp(msg == UDM_SETPOS ? Low(lParam) : static_cast<int>(lParam));
      ShowInBuddy();
      Redraw();
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      int value = m_pos;
      bool error = false;
      // The user may have typed since the last step, so the buddy's text is read back into m_pos
      // here. In a range of 0 to 10, a typed 15 stores 10 and sets the error flag; unreadable text
      // sets the flag and leaves m_pos alone.
      if (m_buddy && (Style() & UDS_SETBUDDYINT)) {
        error = !ReadBuddy(&value);
        if (!error) {
          const int clamped = Clamp(value);
          error = clamped != value;
          m_pos = clamped;
        }
      }
      if (msg == UDM_GETPOS32) {
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error;
        return m_pos;
      }
      // The short form has no pointer for the error flag, so the high word carries it: 0 for a
      // good value, 1 for an error.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_pos), error ? 1 : 0));
    }
    case UDM_SETBUDDY: {
      HWND old = std::exchange(m_buddy, reinterpret_cast<HWND>(wParam));
      AlignWithBuddy();
      ShowInBuddy();
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(m_buddy);
    case WM_CREATE:
      if (Style() & UDS_AUTOBUDDY) {
        // The buddy is the window just before this one in the z-order, so it has to exist before
        // the spin is created.
        m_buddy = GetWindow(m_hwnd, GW_HWNDPREV);
        AlignWithBuddy();
        ShowInBuddy();
      }
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(m_hwnd, &client);
      const bool horizontal = (Style() & UDS_HORZ) != 0;
      const bool firstHalf = horizontal ? GET_X_LPARAM(lParam) < client.right / 2 : GET_Y_LPARAM(lParam) < client.bottom / 2;
      // Vertical: the top half is "up"; horizontal: the right half is "up".
      Step(horizontal ? (firstHalf ? -1 : 1) : (firstHalf ? 1 : -1));
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

// The position is stored before either message goes out, so the parent can read it back in its
// handler. The end-of-track code follows at once, as each tap or key is a complete move.
void TrackbarControl::UserMove(int pos) {
  m_pos = std::clamp(pos, m_min, m_max);
  Redraw();
  NotifyScroll((Style() & TBS_VERT) != 0, TB_THUMBPOSITION, m_pos);
  NotifyScroll((Style() & TBS_VERT) != 0, TB_ENDTRACK, m_pos);
}

LRESULT TrackbarControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TBM_GETPOS: return m_pos;
    case TBM_GETRANGEMIN: return m_min;
    case TBM_GETRANGEMAX: return m_max;
    case TBM_SETPOS: m_pos = std::clamp(static_cast<int>(lParam), m_min, m_max); Redraw(); return 0;
    case TBM_SETRANGE:
      m_min = Low(lParam);
      m_max = High(lParam);
      // The inner std::max keeps the high bound from falling below the low one, which std::clamp
      // does not allow.
      m_pos = std::clamp(m_pos, m_min, std::max(m_min, m_max));
      Redraw();
      return 0;
    case TBM_SETRANGEMIN: m_min = static_cast<int>(lParam); m_pos = std::max(m_pos, m_min); return 0;
    case TBM_SETRANGEMAX: m_max = static_cast<int>(lParam); m_pos = std::min(m_pos, m_max); return 0;
    case TBM_SETPAGESIZE: return std::exchange(m_page, static_cast<int>(lParam));
    case TBM_GETPAGESIZE: return m_page;
    case TBM_SETLINESIZE: return std::exchange(m_line, static_cast<int>(lParam));
    case TBM_GETLINESIZE: return m_line;
    case TBM_GETCHANNELRECT:
      if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
        RECT client;
        GetClientRect(m_hwnd, &client);
        *rect = Channel(client);
      }
      return 0;
    // Without this answer a dialog would use the arrow keys to move the focus, and they would not
    // reach WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (wParam == VK_RIGHT || wParam == VK_DOWN) UserMove(m_pos + m_line);
      if (wParam == VK_LEFT || wParam == VK_UP) UserMove(m_pos - m_line);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(m_hwnd, &client);
      const bool vertical = (Style() & TBS_VERT) != 0;
      const int length = std::max(1, static_cast<int>(vertical ? client.bottom : client.right) - 1);
      const int at = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
      // Maps the tap to the nearest position; half the length is added to round. For a client 201
      // wide and a range of 0 to 10, a tap at 50 gives (500 + 100) / 200 = 3. The product is
      // 64-bit so that a wide range does not overflow, and length is at least 1, so the division
      // holds for an empty window.
      UserMove(m_min + static_cast<int>((static_cast<long long>(at) * (m_max - m_min) + length / 2) / length));
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

LRESULT ProgressControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto setPos = [this](int pos) {
    const int old = m_pos;
    m_pos = std::clamp(pos, m_min, std::max(m_min, m_max));
    Redraw();
    return old;
  };
  switch (msg) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // The old range is packed before the fields change; each end keeps only its low 16 bits,
      // even for PBM_SETRANGE32.
      const LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_min), static_cast<WORD>(m_max)));
      m_min = msg == PBM_SETRANGE ? Low(lParam) : static_cast<int>(static_cast<intptr_t>(wParam));
      m_max = msg == PBM_SETRANGE ? High(lParam) : static_cast<int>(lParam);
      setPos(m_pos);
      return old;
    }
    case PBM_GETRANGE: return wParam ? m_min : m_max;
    case PBM_SETPOS: return setPos(static_cast<int>(static_cast<intptr_t>(wParam)));
    case PBM_DELTAPOS: return setPos(m_pos + static_cast<int>(static_cast<intptr_t>(wParam)));
    case PBM_SETSTEP: return std::exchange(m_step, static_cast<int>(static_cast<intptr_t>(wParam)));
    case PBM_STEPIT: {
      const int old = m_pos;
      m_pos += m_step;
      // Going past the end carries the excess over to the start: from 95 with a step of 10 in 0 to
      // 100, 105 becomes 5. Landing exactly on 100 stays there, and PBM_DELTAPOS stops at the end
      // instead.
      if (m_pos > m_max) m_pos = m_min + (m_pos - m_max);  // wraps as the control does
      Redraw();
      return old;
    }
    case PBM_GETPOS: return m_pos;
    default: return Default(msg, wParam, lParam);
  }
}

LRESULT ScrollBarControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool vertical = (Style() & SBS_VERT) != 0;
  switch (msg) {
    case SBM_SETPOS: {
      const int old = m_pos;
      m_pos = std::clamp(static_cast<int>(static_cast<intptr_t>(wParam)), m_min, std::max(m_min, m_max));
      if (lParam) Redraw();
      return old;
    }
    case SBM_GETPOS: return m_pos;
    case SBM_SETRANGE:
      m_min = static_cast<int>(static_cast<intptr_t>(wParam));
      m_max = static_cast<int>(lParam);
      m_pos = std::clamp(m_pos, m_min, std::max(m_min, m_max));
      Redraw();
      return 0;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = m_min;
      if (lParam) *reinterpret_cast<int*>(lParam) = m_max;
      return 0;
    case WM_LBUTTONDOWN: {
      // The owner moves the thumb itself on the codes it receives.
      RECT client;
      GetClientRect(m_hwnd, &client);
      const int at = vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
      const int length = vertical ? client.bottom : client.right;
      const int arrow = vertical ? client.right : client.bottom;
      // The arrows are as long as the bar is thick, and the rest is split at the middle, not at
      // the thumb. On a horizontal bar of 200 by 20, taps at 10, 60, 150 and 185 give line up,
      // page up, page down and line down.
      WORD code = at < arrow ? SB_LINEUP : at >= length - arrow ? SB_LINEDOWN : at < length / 2 ? SB_PAGEUP : SB_PAGEDOWN;
      NotifyScroll(vertical, code, 0);
      NotifyScroll(vertical, SB_ENDSCROLL, 0);
      return 0;
    }
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
