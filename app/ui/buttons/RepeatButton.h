#pragma once
// A push button that repeats its command while it is held: the first repeat
// after one second, then every 250 ms (the + and - buttons of value dialogs).
#include "platform/ui/controls/controls.h"

class CRepeatButton : public CButton {
 protected:
  void OnLButtonDown(plat::UINT flags, CPoint point);
  void OnLButtonUp(plat::UINT flags, CPoint point);
  void OnTimer(plat::UINT_PTR id);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int32_t m_ticks = 0;
};
