#pragma once
#include "platform/ui/controls/control_base.h"
#include "platform/ui/controls/list_scroll_bar.h"

namespace plat::ctl {

class ComboControl;

// The dropped list of a combo box: a pop-up below the box (above it when the
// screen ends) that holds the stylus while open. A tap or a drag that ends on
// an item picks it; a tap outside closes the list and goes on to the window
// under it; a long list scrolls with its bar.
class ComboListControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  int Hot() const { return m_hot; }
  int Top() const { return m_top; }
  int Rows() const;
  // Keeps the item visible and marks it as the one Enter would pick.
  void SetHot(int item);

 private:
  ComboControl* Combo() const;
  int Count() const;
  bool HasScrollBar() const { return Count() > Rows(); }
  RECT ItemArea() const;
  ListScrollBar ScrollBar() const;
  int ItemAt(POINT pt) const;
  void Press(POINT pt);
  void Release(POINT pt);
  HWND m_combo = nullptr;
  int m_hot = -1;
  int m_top = 0;
  bool m_tracking = false;   // a press or a drag happened while the list was open
  int m_thumbGrab = -1;
};

}  // namespace plat::ctl
