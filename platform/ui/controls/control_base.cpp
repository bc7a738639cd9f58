/*
 * Carries a control's events to its parent window as command, notify or scroll messages, and
 * copies text into callers' buffers. The parent is looked up for each send, and a control without
 * one sends nothing.
 */
#include "platform/ui/controls/control_base.h"

#include <algorithm>

namespace plat::ctl {

void ControlImpl::NotifyCommand(WORD code) const {
  HWND parent = GetParent(m_hwnd);
  if (parent) {
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code), reinterpret_cast<LPARAM>(m_hwnd));
  }
}

LRESULT ControlImpl::NotifyParent(NMHDR& header, int code) const {
  header.hwndFrom = m_hwnd;
  header.idFrom = static_cast<UINT_PTR>(Id());
  header.code = code;
  HWND parent = GetParent(m_hwnd);
  // SendMessage returns after the parent has handled the header, so it may live on the caller's
  // stack.
  return parent ? SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

void ControlImpl::NotifyScroll(bool vertical, WORD code, int pos) const {
  HWND parent = GetParent(m_hwnd);
  if (parent) {
    // The position travels in 16 bits: 70000 would arrive as 4464.
    SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(m_hwnd));
  }
}

LRESULT CopyText(const std::wstring& text, wchar_t* buffer, size_t max) {
  if (buffer == nullptr || max == 0) return 0;
  // One place is kept for the terminator: with max 5, ten characters are cut to four.
  const size_t n = std::min(text.size(), max - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

}  // namespace plat::ctl
