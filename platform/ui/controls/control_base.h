#pragma once
// Common ground of the built-in controls: the state object behind a control
// window, its procedure, and notifications to the parent.
#include <memory>
#include <string>

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

namespace plat::ctl {

class ControlImpl : public ControlState {
 public:
  explicit ControlImpl(HWND hwnd) : m_hwnd(hwnd) {}
  virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // Draws the whole control; the background is the control's own.
  virtual void Paint(HDC dc, const RECT& client) = 0;

 protected:
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(m_hwnd, msg, wParam, lParam); }
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)); }
  int Id() const { return GetDlgCtrlID(m_hwnd); }
  // WM_COMMAND to the parent with this control's id and the code.
  void NotifyCommand(WORD code) const;
  // WM_NOTIFY to the parent; fills the header's sender fields.
  LRESULT NotifyParent(NMHDR& header, int code) const;
  // WM_HSCROLL or WM_VSCROLL to the parent from this control.
  void NotifyScroll(bool vertical, WORD code, int pos) const;
  void Redraw() const { InvalidateRect(m_hwnd, nullptr, TRUE); }

  HWND m_hwnd;
};

// BeginPaint, the control's Paint, EndPaint.
void PaintControl(HWND hwnd, ControlImpl& impl);

template <class T>
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) SetControlState(hwnd, std::make_shared<T>(hwnd));
  auto state = GetControlState(hwnd);  // held: the window may go while handling
  auto* impl = dynamic_cast<ControlImpl*>(state.get());
  if (!impl) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (msg == WM_PAINT) {
    PaintControl(hwnd, *impl);
    return 0;
  }
  if (msg == WM_ERASEBKGND) return 1;
  return impl->Handle(msg, wParam, lParam);
}

// Copies text into a caller's buffer of max characters (terminator included); returns the count copied.
LRESULT CopyText(const std::wstring& text, wchar_t* buffer, size_t max);

}  // namespace plat::ctl
