#pragma once
#include "platform/ui/controls/control_base.h"

namespace plat::ctl {

// Text label, picture or icon; SS_NOTIFY statics report taps.
class StaticControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  LPARAM Image() const { return m_image; }

 private:
  LPARAM m_image = 0;
};

}  // namespace plat::ctl
