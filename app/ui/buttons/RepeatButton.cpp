/*
 * Counts timer ticks while the button is held and from the fourth on posts a click command to the
 * parent, on top of the normal click that the default handling gives on release.
 */
#include "app/ui/buttons/RepeatButton.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CRepeatButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatMs = 250;
constexpr int32_t kFirstRepeatTick = 4;  // one second held

}  // namespace

void CRepeatButton::OnLButtonDown(UINT, CPoint) {
  KillTimer(kRepeatTimer);
  m_ticks = 0;
  SetTimer(kRepeatTimer, kRepeatMs);
  SetCapture();
  Default();
}

void CRepeatButton::OnTimer(UINT_PTR) {
  if (++m_ticks < kFirstRepeatTick) return;
  if (CWnd* parent = GetParent()) {
    // The high word of wParam is 0, which is BN_CLICKED, so the parent handles a repeat like a
    // click.
    parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

void CRepeatButton::OnLButtonUp(UINT, CPoint) {
  KillTimer(kRepeatTimer);
  Default();  // the click of the release itself
  if (plat::GetCapture() == m_hWnd) ReleaseCapture();
}

void CRepeatButton::OnDestroy() {
  if (plat::GetCapture() == m_hWnd) ReleaseCapture();
  KillTimer(kRepeatTimer);
  Default();
}
