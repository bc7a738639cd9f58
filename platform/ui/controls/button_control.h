#pragma once
#include "platform/ui/controls/control_base.h"

namespace plat::ctl {

// Push, default push, check box, radio, group box and owner-drawn buttons.
class ButtonControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  UINT Type() const { return Style() & BS_TYPEMASK; }
  UINT Check() const { return m_check; }
  bool Pushed() const { return m_pushed; }
  bool Focused() const { return m_focused; }

 private:
  // What a tap does: auto boxes toggle, auto radios take the group's check, then BN_CLICKED.
  void Click();
  void UncheckGroupSiblings();
  UINT m_check = BST_UNCHECKED;
  bool m_pushed = false;
  bool m_focused = false;
};

}  // namespace plat::ctl
