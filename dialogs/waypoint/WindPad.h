#pragma once
// The wind dialog's pad: the pilot draws the wind with the stylus, from where
// it comes towards where it blows; while the stroke goes on, the direction
// and speed edits follow it. Otherwise the pad shows the arrow of what the
// two edits hold.
#include "platform/ui/controls/controls.h"

class CWindPad : public CStatic {
 public:
  // The edits the pad writes while dragging and draws from otherwise.
  void Bind(int directionId, int speedId);
  bool IsDragging() const { return m_dragging; }

 protected:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void Paint(plat::HDC dc);
  // The stroke's wind into the edits; the wind from the opposite of its way.
  void WriteStroke(int width);
  void EndDrag();

  int m_directionId = 0;
  int m_speedId = 0;
  plat::POINT m_press{};
  plat::POINT m_current{};
  bool m_armed = false;
  bool m_dragging = false;
};
