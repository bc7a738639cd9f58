/*
 * Runs a combo box and a plain list box, each over its own item list, with one shared translator
 * for list messages. A window message is offered to the translator first; what it declines goes to
 * the control's own switch. A pick by stylus or key passes through UserSelect or ListKey, which
 * change the selection, refresh what is shown and then tell the parent. The combo box creates its
 * pop-up list on opening and destroys it on closing, so a null m_list means closed.
 */
#include "platform/ui/controls/combo_control.h"

#include <algorithm>
#include <utility>

#include "platform/ui/controls/combo_list.h"
#include "platform/ui/window/screen.h"

namespace plat::ctl {
namespace {

constexpr int kInnerEditId = 1001;

const wchar_t* TextArg(LPARAM lParam) {
  const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
  return text ? text : L"";
}

// Messages both list kinds answer the same way, keyed by their own numbers.
struct ListMessages {
  // The two tables below fill these fields by position, so a field added or moved here must be
  // added or moved in both.
  UINT add, insert, remove, reset, getCount, getCurSel, setCurSel, getText, getTextLen, getData, setData, findExact,
      find;
  LRESULT err;
};

constexpr ListMessages kComboMessages{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                                      CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA,
                                      CB_SETITEMDATA, CB_FINDSTRINGEXACT, CB_FINDSTRING, CB_ERR};
constexpr ListMessages kListMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                                     LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA,
                                     LB_SETITEMDATA, LB_FINDSTRINGEXACT, 0x018F /* LB_FINDSTRING */, LB_ERR};

// Answers a list message; false when msg is not one of them.
bool HandleListMessage(ItemList& items, const ListMessages& m, bool sorted, UINT msg, WPARAM wParam, LPARAM lParam,
                       LRESULT* result) {
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  // Inserting at -1 appends, so the answer is then the last index, not -1. getText carries no
  // buffer size: the caller must have room for getTextLen characters plus the terminator. A
  // negative setCurSel answers err even when Select accepts it.
  if (msg == m.add) *result = items.Add(TextArg(lParam), sorted);
  else if (msg == m.insert) *result = items.Insert(index, TextArg(lParam)) >= 0 ? index == -1 ? items.Count() - 1 : index : m.err;
  else if (msg == m.remove) *result = items.Delete(index) >= 0 ? items.Count() : m.err;
  else if (msg == m.reset) { items.Clear(); *result = 0; }
  else if (msg == m.getCount) *result = items.Count();
  else if (msg == m.getCurSel) *result = items.Selection();
  else if (msg == m.setCurSel) *result = items.Select(index) && index >= 0 ? index : m.err;
  else if (msg == m.getText) *result = items.Valid(index) ? CopyText(items.At(index).text, reinterpret_cast<wchar_t*>(lParam), items.At(index).text.size() + 1) : m.err;
  else if (msg == m.getTextLen) *result = items.Valid(index) ? static_cast<LRESULT>(items.At(index).text.size()) : m.err;
  else if (msg == m.getData) *result = items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : m.err;
  else if (msg == m.setData) {
    if (!items.Valid(index)) { *result = m.err; return true; }
    items.At(index).data = static_cast<uintptr_t>(lParam);
    *result = 0;
  } else if (msg == m.findExact) *result = items.FindExact(index, TextArg(lParam));
  else if (msg == m.find) *result = items.FindPrefix(index, TextArg(lParam));
  else return false;
  return true;
}

}  // namespace

// An editable box shows the text in its inner edit, the other kind as its own window text, set
// through Default without another pass through Handle. No selection shows an empty text.
void ComboControl::ShowSelectionText() {
  const int sel = m_items.Selection();
  const std::wstring text = sel >= 0 ? m_items.At(sel).text : std::wstring();
  if (m_edit) SetWindowText(m_edit, text);
  else Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Redraw();
}

void ComboControl::FocusEntered() {
  Redraw();
  // exchange gives the earlier value, so a move between the box and its inner edit, which arrives
  // here again, sends no second CBN_SETFOCUS.
  if (std::exchange(m_focused, true)) return;
  NotifyCommand(CBN_SETFOCUS);
}

void ComboControl::FocusLeft() {
  // Closing first makes CBN_CLOSEUP reach the parent before CBN_KILLFOCUS.
  CloseList();
  Redraw();
  if (!std::exchange(m_focused, false)) return;
  NotifyCommand(CBN_KILLFOCUS);
}

void ComboControl::UserSelect(int index) {
  if (!m_items.Valid(index)) return;
  // Compared before Select overwrites the old index. Picking the same item again still refreshes
  // the text and closes the list, but sends no CBN_SELCHANGE.
  const bool changed = m_items.Selection() != index;
  m_items.Select(index);
  ShowSelectionText();
  CloseList();
  // CloseList has already sent CBN_CLOSEUP, and the parent's handler may have destroyed the box.
  if (changed && IsWindow(m_hwnd)) NotifyCommand(CBN_SELCHANGE);
}

RECT ComboControl::ListRect() const {
  RECT box;
  GetWindowRect(m_hwnd, &box);
  const int row = ListBoxControl::ItemHeight();
  // m_dropHeight covers the box too. With a 20 pixel box, a drop height of 100 and 16 pixel rows,
  // fit is 80 / 16 = 5: twelve items show 5 rows and three items show 3. A drop height no larger
  // than the box, such as the initial 0, gives 8 rows.
  const int fit = m_dropHeight > box.Height() ? (m_dropHeight - box.Height()) / row : 8;
  // An empty list still gets one row, and max keeps the upper bound from falling below the lower
  // one, which std::clamp requires.
  const int rows = std::clamp(m_items.Count(), 1, std::max(1, fit));
  // The 2 is a one-pixel border above and below the rows; the list's Rows subtracts it again.
  const int height = rows * row + 2;
  RECT list{box.left, box.bottom, box.right, box.bottom + height};
  if (list.bottom > GetScreenConfig().height) {
    list.top = std::max(0, static_cast<int>(box.top) - height);
    list.bottom = list.top + height;
  }
  return list;
}

void ComboControl::OpenList() {
  if (m_list) return;
  const RECT r = ListRect();
  // WS_EX_NOACTIVATE leaves the focus where it is, so the box can go on taking keys and hand them
  // to ListKey. The last argument is the box's handle, which the list reads in WM_CREATE to find
  // its items.
  m_list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"ComboLBox", L"", WS_POPUP | WS_VISIBLE,
                          r.left, r.top, r.Width(), r.Height(), m_hwnd, 0, m_hwnd);
  if (!m_list) return;
  // The list holds the stylus: a tap anywhere else closes it.
  SetCapture(m_list);
  Redraw();
  NotifyCommand(CBN_DROPDOWN);
}

void ComboControl::CloseList() {
  if (!m_list) return;
  // Cleared before anything else runs, so a nested CloseList, say from a focus change during
  // DestroyWindow, returns at once and CBN_CLOSEUP goes out once.
  HWND list = std::exchange(m_list, nullptr);
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  if (!IsWindow(m_hwnd)) return;
  Redraw();
  NotifyCommand(CBN_CLOSEUP);
}

// Keys while the list is open: the arrows select in it at once, Enter and Escape close it.
bool ComboControl::ListKey(WPARAM key) {
  auto state = GetControlState(m_list);
  auto* list = dynamic_cast<ComboListControl*>(state.get());
  if (!list) return false;
  const int sel = m_items.Selection();
  int next = sel;
  switch (key) {
    // With nothing selected sel is -1: Down gives 0, or stays at -1 in an empty list, and Up gives
    // 0, which Valid refuses when the list is empty.
    case VK_DOWN: next = std::min(sel + 1, m_items.Count() - 1); break;
    case VK_UP: next = std::max(sel - 1, 0); break;
    case VK_RETURN:
    case VK_ESCAPE: CloseList(); return true;
    default: return false;
  }
  if (next != sel && m_items.Valid(next)) {
    m_items.Select(next);
    ShowSelectionText();
    list->SetHot(next);
    NotifyCommand(CBN_SELCHANGE);
  }
  return true;
}

LRESULT ComboControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleListMessage(m_items, kComboMessages, (Style() & CBS_SORT) != 0, msg, wParam, lParam, &result)) {
    // These can change or drop the selection, so the shown text follows. The parent gets no
    // CBN_SELCHANGE for a change made by message.
    if (msg == CB_SETCURSEL || msg == CB_RESETCONTENT || (msg == CB_DELETESTRING && m_items.Selection() < 0)) ShowSelectionText();
    return result;
  }
  switch (msg) {
    case WM_CREATE:
      if (Editable()) {
        RECT client;
        GetClientRect(m_hwnd, &client);
        m_edit = CreateWindowEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                                client.right - GetSystemMetrics(SM_CXVSCROLL), client.bottom, m_hwnd, kInnerEditId);
      }
      return 0;
    case WM_SETFONT:
      // The inner edit shows the text: it takes the same font.
      if (m_edit) SendMessage(m_edit, WM_SETFONT, wParam, lParam);
      return Default(msg, wParam, lParam);
    case WM_SETTEXT:
      if (m_edit) return SetWindowText(m_edit, TextArg(lParam));
      return Default(msg, wParam, lParam);
    case WM_GETTEXT:
      // wParam is the caller's buffer size in characters. The text may be something typed that no
      // item matches.
      if (m_edit) return CopyText(GetWindowText(m_edit), reinterpret_cast<wchar_t*>(lParam), wParam);
      return Default(msg, wParam, lParam);
    case WM_GETTEXTLENGTH:
      if (m_edit) return GetWindowTextLength(m_edit);
      return Default(msg, wParam, lParam);
    case CB_SELECTSTRING: {
      const int found = m_items.FindPrefix(static_cast<int>(static_cast<intptr_t>(wParam)), TextArg(lParam));
      if (found >= 0) {
        m_items.Select(found);
        ShowSelectionText();
      }
      return found;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) OpenList();
      else CloseList();
      return TRUE;
    case CB_GETDROPPEDSTATE: return Dropped();
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = ListRect();
      return lParam != 0;
    // Counts when the rectangle is next worked out; an open list keeps its size.
    case CB_MV_SETDROPHEIGHT: m_dropHeight = static_cast<int>(wParam); return TRUE;
    // An open list takes Enter and Escape before the dialog does.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_list ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN: {
      if (m_list && ListKey(wParam)) return 0;
      const int sel = m_items.Selection();
      if (wParam == VK_DOWN) UserSelect(sel + 1);
      if (wParam == VK_UP && sel > 0) UserSelect(sel - 1);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (GetFocus() != m_hwnd && GetFocus() != m_edit) SetFocus(m_hwnd);
      if (m_list) CloseList();
      else OpenList();
      return 0;
    case WM_COMMAND:
      // The inner edit's changes and focus are the combo box's own: a tap into
      // its text is the field taking the focus, a move to any other window
      // the field losing it.
      if (reinterpret_cast<HWND>(lParam) != m_edit) return 0;
      if (HIWORD(wParam) == EN_CHANGE) NotifyCommand(5 /* CBN_EDITCHANGE */);
      if (HIWORD(wParam) == EN_SETFOCUS) FocusEntered();
      if (HIWORD(wParam) == EN_KILLFOCUS && GetFocus() != m_hwnd) FocusLeft();
      return 0;
    case WM_SETFOCUS:
      FocusEntered();
      return 0;
    case WM_DESTROY:
      // Destroyed directly, not by CloseList, so a box that is going away neither redraws nor
      // sends CBN_CLOSEUP.
      if (HWND list = std::exchange(m_list, nullptr)) DestroyWindow(list);
      return Default(msg, wParam, lParam);
    case WM_KILLFOCUS:
      // wParam is the window that takes the focus; moving into the inner edit does not count as a
      // loss.
      if (m_edit && reinterpret_cast<HWND>(wParam) == m_edit) return 0;
      FocusLeft();
      return 0;
    default: return Default(msg, wParam, lParam);
  }
}

// 16 pixels at 96 dpi, 24 at 144. Multiplying first keeps the integer division from dropping the
// fraction of the scale.
int ListBoxControl::ItemHeight() { return 16 * GetScreenConfig().dpi / 96; }

void ListBoxControl::UserSelect(int index) {
  if (!m_items.Valid(index)) return;
  const bool changed = m_items.Selection() != index;
  m_items.Select(index);
  Redraw();
  if (changed && (Style() & LBS_NOTIFY)) NotifyCommand(LBN_SELCHANGE);
}

LRESULT ListBoxControl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (HandleListMessage(m_items, kListMessages, (Style() & LBS_SORT) != 0, msg, wParam, lParam, &result)) {
    Redraw();
    return result;
  }
  switch (msg) {
    case LB_GETTOPINDEX: return m_top;
    case LB_GETITEMHEIGHT: return ItemHeight();
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
      // With m_top 0 and 16 pixel rows, y = 40 gives row 2. A tap below the last item gives an
      // index that UserSelect refuses.
      UserSelect(m_top + GET_Y_LPARAM(lParam) / ItemHeight());
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DOWN) UserSelect(m_items.Selection() + 1);
      if (wParam == VK_UP && m_items.Selection() > 0) UserSelect(m_items.Selection() - 1);
      return 0;
    default: return Default(msg, wParam, lParam);
  }
}

}  // namespace plat::ctl
