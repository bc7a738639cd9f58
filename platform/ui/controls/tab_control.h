#pragma once
#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_base.h"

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

}  // namespace plat::ctl
