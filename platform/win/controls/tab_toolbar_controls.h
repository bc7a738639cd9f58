#pragma once
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/controls/control_base.h"

namespace plat::ctl {

// Tab strip: labelled tabs with one current tab.
class TabControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  struct Tab {
    std::wstring text;
    LPARAM data = 0;
  };
  const std::vector<Tab>& Tabs() const { return m_tabs; }
  int Current() const { return m_current; }
  // A tap on tab index: TCN_SELCHANGING (may refuse), switch, TCN_SELCHANGE.
  void UserSelect(int index);

 private:
  std::vector<Tab> m_tabs;
  int m_current = -1;
};

// Toolbar of text (and image) buttons laid out left to right; a tap sends WM_COMMAND to the parent.
class ToolbarControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  struct Button {
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    std::wstring text;
    int width = 0;  // 0: measured from the text
    uintptr_t data = 0;
    int image = -2;
  };
  const std::vector<Button>& Buttons() const { return m_buttons; }
  RECT ButtonRect(int index) const;
  int IndexOf(int command) const;
  // A tap on the button of that index as the stylus does it.
  void Press(int index);

 private:
  int ButtonWidth(const Button& b) const;
  bool Insert(int index, const TBBUTTON& button);
  std::vector<Button> m_buttons;
  SIZE m_buttonSize{0, 0};
  int m_pressed = -1;
};

}  // namespace plat::ctl
