#pragma once
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_base.h"

namespace plat::ctl {

// Up-down (spin) control with an optional buddy edit showing its number.
class UpDownControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  int Pos() const { return m_pos; }
  // One step up (+1) or down (-1) as a tap on an arrow does.
  void Step(int delta);

 private:
  int Clamp(int v) const;
  void ShowInBuddy();
  // UDS_ALIGNRIGHT / UDS_ALIGNLEFT: the spin sits inside the buddy's side.
  void AlignWithBuddy();
  // The buddy's number when it holds one (the user may have typed), clamped.
  bool ReadBuddy(int* value) const;
  int m_lower = 100;  // the control's own default range runs backwards
  int m_upper = 0;
  int m_pos = 0;
  HWND m_buddy = nullptr;
};

// A position in a range from 0 to 100 until set otherwise.
class RangeControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  int Pos() const { return m_pos; }
  int Min() const { return m_min; }
  int Max() const { return m_max; }

 protected:
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
};

// Trackbar (slider): a position in a range, reported to the parent as scroll messages.
class TrackbarControl : public RangeControl {
 public:
  using RangeControl::RangeControl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
  // Moves as the user does and tells the parent.
  void UserMove(int pos);

 private:
  // The track the thumb's middle runs along, and the thumb's length.
  RECT Channel(const RECT& client) const;
  static int ThumbLength();

  int m_page = 20;
  int m_line = 1;
};

class ProgressControl : public RangeControl {
 public:
  using RangeControl::RangeControl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

 private:
  int m_step = 10;
};

class ScrollBarControl : public RangeControl {
 public:
  using RangeControl::RangeControl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;
};

}  // namespace plat::ctl
