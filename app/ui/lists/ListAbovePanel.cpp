/*
 * Shortens a list while the input panel is up and otherwise puts it back in its remembered
 * rectangle. Remember has to run first; until then a panel change is reported but moves nothing.
 */
#include "app/ui/lists/ListAbovePanel.h"

#include <algorithm>

#include "core/screen/ShellCompat.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/window/screen.h"

using namespace plat;

void CListAbovePanel::Remember(CListCtrl& list) {
  CWnd* parent = list.GetParent();
  if (!list.m_hWnd || !parent) return;
  list.GetWindowRect(&m_rect);
  parent->ScreenToClient(&m_rect);
  m_remembered = true;
}

bool CListAbovePanel::OnSettingChange(CListCtrl& list, WPARAM wParam) {
  if (wParam != SPI_SETSIPINFO) return false;
  CWnd* parent = list.GetParent();
  if (!m_remembered || !list.m_hWnd || !parent) return true;
  SIPINFO sip;
  RECT place = m_rect;
  if (CompatSHSipInfo(SPI_GETSIPINFO, 0, &sip, 0) && (sip.fdwFlags & SIPF_ON)) {
    POINT panelTop{sip.rcVisibleDesktop.left, sip.rcVisibleDesktop.bottom};
    parent->ScreenToClient(&panelTop);
    // For a list from 20 to 300, a panel at 200 gives bottom 200, one at 320 keeps 300, and one at
    // 10 gives 20, so the height never turns negative.
    place.bottom = std::max(place.top, std::min(place.bottom, panelTop.y));
  }
  list.MoveWindow(place);
  if (const int mark = list.GetSelectionMark(); mark >= 0) list.EnsureVisible(mark, false);
  return true;
}
