#pragma once
// A dialog's list that makes room for the input panel: while the panel is up
// the list keeps its left, top and width and ends where the panel begins (never
// lower than its own bottom, so it covers none of the controls under it); when
// the panel goes it gets its place back. Either way its selected row stays in view.
#include "platform/os/types.h"

class CListCtrl;

class CListAbovePanel {
 public:
  // The list's place in its dialog now (after the dialog's layout).
  void Remember(CListCtrl& list);
  // For WM_SETTINGCHANGE: true when it told of the input panel (the list then fitted).
  bool OnSettingChange(CListCtrl& list, plat::WPARAM wParam);

 private:
  plat::RECT m_rect{};
  bool m_remembered = false;
};
