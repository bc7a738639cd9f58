/*
 * Plays the user's part against live windows: it finds a control by id in the active dialog,
 * injects stylus or key input or sends control messages, and reads the state back to report
 * success. Queued steps run from the thread's idle hook, so they go on while a modal dialog holds
 * the thread in its own loop. Most input helpers pump the queue before they return, so a caller
 * sees the result at once. The helpers are static and share no state; only the step queue belongs
 * to the object.
 */
#include "platform/ui/window/test_driver.h"

#include <algorithm>
#include <memory>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/combo_control.h"
#include "platform/ui/controls/tab_control.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/window/input.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

namespace plat {
namespace {

// The rectangle is in client coordinates and its middle is rounded toward zero: 0..25 gives 12.
POINT CentreOnScreen(HWND hwnd, RECT client) {
  POINT p{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  ClientToScreen(hwnd, &p);
  return p;
}

}  // namespace

// The hook captures this, so the driver has to stay at the same address while installed; that fits
// its deleted copy operations.
CTestDriver::CTestDriver() {
  SetIdleHook([this] { return RunNext(); });
}

// Clears the hook whoever set it, so two drivers on one thread must not overlap in lifetime.
CTestDriver::~CTestDriver() { SetIdleHook(nullptr); }

CTestDriver& CTestDriver::Then(std::function<void()> step) {
  m_steps.push_back(Step{nullptr, std::move(step)});
  return *this;
}

CTestDriver& CTestDriver::ThenWhen(std::function<bool()> ready, std::function<void()> step) {
  m_steps.push_back(Step{std::move(ready), std::move(step)});
  return *this;
}

// Returns true when a step ran and false when there is none or the front one is not ready. A
// waiting step also holds back those behind it, which keeps the order.
bool CTestDriver::RunNext() {
  if (m_steps.empty() || (m_steps.front().ready && !m_steps.front().ready())) return false;
  // The step leaves the queue before it runs, because it may open a modal loop that goes idle and
  // enters RunNext again; left at the front, it would be started twice.
  auto step = std::move(m_steps.front().run);
  m_steps.pop_front();
  step();
  return true;
}

HWND CTestDriver::ActiveDialog() {
  HWND active = GetActiveWindow();
  return active && GetClassName(active) == kDialogClass ? active : nullptr;
}

namespace {

// Controls of pages sit one level further down; the visible one of an id wins.
HWND FindVisibleControl(HWND parent, int id) {
  // Kept as a fallback, so that a caller can still read or set a control that exists but is not
  // shown.
  HWND hidden = nullptr;
  for (HWND child : GetChildren(parent)) {
    if (GetDlgCtrlID(child) == id) {
      if (IsWindowVisible(child)) return child;
      if (!hidden) hidden = child;
    }
  }
  // Pages are searched only after all direct children, and a hidden page is skipped so that its
  // controls cannot stand in for those of the shown one.
  for (HWND child : GetChildren(parent)) {
    if (GetClassName(child) != kDialogClass || !IsWindowVisible(child)) continue;
    if (HWND found = FindVisibleControl(child, id); found && IsWindowVisible(found)) return found;
  }
  return hidden;
}

}  // namespace

HWND CTestDriver::Control(int id) {
  HWND dialog = ActiveDialog();
  return dialog ? FindVisibleControl(dialog, id) : nullptr;
}

bool CTestDriver::SetText(int id, const std::wstring& text) {
  HWND hwnd = Control(id);
  if (!hwnd) return false;
  // Edits get real character messages, so their per-character handling runs; other controls just
  // have their window text replaced.
  if (GetClassName(hwnd) == L"Edit") {
    SetFocus(hwnd);
    // The range 0 to -1 selects the whole text, which WM_CLEAR then deletes.
    SendMessage(hwnd, EM_SETSEL, 0, -1);
    SendMessage(hwnd, WM_CLEAR, 0, 0);
    for (wchar_t c : text) SendMessage(hwnd, WM_CHAR, c, 1);
    return true;
  }
  return SetWindowText(hwnd, text) != 0;
}

void CTestDriver::Command(int id) {
  if (HWND dialog = ActiveDialog()) {
    // Posted, not sent, so that the command is handled from the message loop and this call returns
    // only after the pump has emptied the queue.
    PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
    PumpUntilIdle();
  }
}

std::wstring CTestDriver::GetText(int id) { return GetWindowText(Control(id)); }

bool CTestDriver::Click(int id) {
  HWND hwnd = Control(id);
  if (!hwnd || !IsWindowVisible(hwnd)) return false;
  RECT client;
  GetClientRect(hwnd, &client);
  TapAt(CentreOnScreen(hwnd, client));
  return true;
}

// Taps only when the state differs, since a tap on a box that is already right would toggle it
// away. The state is then read again, so a box that did not react gives false. Any state other
// than BST_CHECKED counts as unchecked.
bool CTestDriver::Check(int id, bool checked) {
  HWND hwnd = Control(id);
  if (!hwnd) return false;
  if ((SendMessage(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) != checked) Click(id);
  return (SendMessage(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked;
}

bool CTestDriver::SelectItem(int id, int index) {
  HWND hwnd = Control(id);
  if (!hwnd) return false;
  // Holding the shared pointer keeps the control's state alive even if the selection handler
  // destroys the window.
  auto state = GetControlState(hwnd);
  if (auto* combo = dynamic_cast<ctl::ComboControl*>(state.get())) {
    combo->UserSelect(index);
    return SendMessage(hwnd, CB_GETCURSEL, 0, 0) == index;
  }
  if (auto* list = dynamic_cast<ctl::ListBoxControl*>(state.get())) {
    list->UserSelect(index);
    return SendMessage(hwnd, LB_GETCURSEL, 0, 0) == index;
  }
  if (auto* tab = dynamic_cast<ctl::TabControl*>(state.get())) {
    tab->UserSelect(index);
    return SendMessage(hwnd, TCM_GETCURSEL, 0, 0) == index;
  }
  if (GetClassName(hwnd) == L"SysListView32") {
    SendMessage(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), 0);
    // LVM_GETITEMRECT reads the wanted part from the left field on entry and overwrites the
    // rectangle with the result, so it must be set before the call.
    RECT r{LVIR_LABEL, 0, 0, 0};
    if (!SendMessage(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) return false;
    TapAt(CentreOnScreen(hwnd, r));
    return (SendMessage(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) & LVIS_SELECTED) != 0;
  }
  return false;
}

bool CTestDriver::Spin(int id, int steps) {
  HWND hwnd = Control(id);
  if (!hwnd || !IsWindowVisible(hwnd)) return false;
  RECT client;
  GetClientRect(hwnd, &client);
  const bool horizontal = (GetWindowLong(hwnd, GWL_STYLE) & UDS_HORZ) != 0;
  // Zero steps counts as down but makes no taps, and the call still returns true.
  const bool up = steps > 0;
  // Vertical: the top half is up; horizontal: the right half is.
  RECT half = client;
  // Narrows the rectangle to one arrow. A horizontal spin 30 wide with steps = -2 keeps 0..15 and
  // is tapped twice at x = 7.
  if (horizontal) (up ? half.left : half.right) = client.right / 2;
  else (up ? half.bottom : half.top) = client.bottom / 2;
  for (int i = 0; i < (up ? steps : -steps); ++i) TapAt(CentreOnScreen(hwnd, half));
  return true;
}

bool CTestDriver::MoveSlider(int id, int pos) {
  HWND hwnd = Control(id);
  if (!hwnd || !IsWindowVisible(hwnd)) return false;
  const int min = static_cast<int>(SendMessage(hwnd, TBM_GETRANGEMIN, 0, 0));
  const int max = static_cast<int>(SendMessage(hwnd, TBM_GETRANGEMAX, 0, 0));
  RECT client;
  GetClientRect(hwnd, &client);
  const bool vertical = (GetWindowLong(hwnd, GWL_STYLE) & TBS_VERT) != 0;
  // The last pixel is size - 1; the lower bound of 1 covers an empty client area.
  const int length = std::max(1, static_cast<int>(vertical ? client.bottom : client.right) - 1);
  // Scales the position to a pixel: range 0..100, width 201 and pos 25 give 25 * 200 / 100 = 50.
  // The product is taken in 64 bits so a wide range cannot overflow, and an empty range avoids
  // division by zero.
  const int at = max > min ? static_cast<int>(static_cast<long long>(pos - min) * length / (max - min)) : 0;
  POINT p = vertical ? POINT{client.right / 2, at} : POINT{at, client.bottom / 2};
  ClientToScreen(hwnd, &p);
  TapAt(p);
  return SendMessage(hwnd, TBM_GETPOS, 0, 0) == pos;
}

void CTestDriver::SendKey(unsigned vk) {
  InjectKey(vk, true);
  InjectKey(vk, false);
  PumpUntilIdle();
}

void CTestDriver::TypeText(const std::wstring& text) {
  for (wchar_t c : text) InjectChar(c);
  PumpUntilIdle();
}

void CTestDriver::TapAt(POINT screenPt) {
  // The press is fully handled before the release is injected, so capture and pressed state are in
  // place when the stylus goes up.
  InjectStylus(StylusAction::kDown, screenPt);
  PumpUntilIdle();
  InjectStylus(StylusAction::kUp, screenPt);
  PumpUntilIdle();
}

void CTestDriver::DragAt(POINT from, POINT to, int steps) {
  InjectStylus(StylusAction::kDown, from);
  PumpUntilIdle();
  // At least one move is made, which also keeps the division below valid. From x = 10 to 50 in 4
  // steps the moves go to 20, 30, 40 and 50, so the last one lands exactly on the end point.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    InjectStylus(StylusAction::kMove, POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    PumpUntilIdle();
  }
  InjectStylus(StylusAction::kUp, to);
  PumpUntilIdle();
}

void CTestDriver::PumpUntilIdle() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message was meant for the loop outside, so it is posted again. Returning at once
      // matters, as going on would fetch the same quit forever.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    // Same order as an application loop: the window classes' pretranslation first, then dialog
    // keys such as Tab, and plain dispatch only for what neither consumed.
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
      HWND dialog = ActiveDialog();
      if (!(dialog && IsDialogMessage(dialog, &msg))) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
}

}  // namespace plat
