/*
 * Holds the wrapper code that takes more than one plain message: text fetches that ask for the
 * length first, owner-draw dispatch, and a scroll-bar view lent to a callback.
 */
#include "platform/ui/controls/controls.h"

using namespace plat;

namespace plat {

void WithScrollSender(HWND sender, const std::function<void(CScrollBar*)>& fn) {
  if (sender == nullptr || !IsWindow(sender)) {
    fn(nullptr);
    return;
  }
  if (auto* bar = dynamic_cast<CScrollBar*>(CWnd::FromHandle(sender))) {
    fn(bar);
    return;
  }
  // A trackbar or spin: a scroll-bar object over its handle, never attached to it.
  CScrollBar view;
  // The handle is only borrowed for the call to fn, so it is cleared afterwards and the destructor
  // finds no window to act on.
  view.m_hWnd = sender;
  fn(&view);
  view.m_hWnd = nullptr;
}

}  // namespace plat

bool CButton::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    if (result) *result = TRUE;
    return true;
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0;
  DWORD e = 0;
  // The packed reply has 16 bits per position, where 70000 would read as 4464, so the full values
  // come back through the pointers.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

std::wstring CComboBox::GetLBText(int i) const {
  const auto length = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
  // A bad index gives a negative length and so the same empty string as an empty item.
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::wstring CListBox::GetText(int i) const {
  const auto length = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(i));
  if (length < 0) return {};
  // The extra character takes the terminator, which the resize below drops.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}
