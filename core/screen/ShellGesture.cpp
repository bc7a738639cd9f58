/*
 * Recognises a stylus held in place and shows a growing inverted square meanwhile.
 * CompatSHRecognizeGesture hands over to the shell's function if there is one, else it polls,
 * blocking its caller, until 400 ms have passed or the stylus is lifted or moved away. Drawing
 * goes through a feedback object, either the one in the shared state or a local one for the
 * screen, in the order save, invert repeatedly, restore.
 */
#include <cmath>
#include <cstdlib>

#include "core/screen/ShellCompat.h"
#include "core/screen/ShellCompatState.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr uint32_t kHoldMs = 400;
constexpr uint32_t kFeedbackDelayMs = 100;

RECT Square(POINT centre, int half) {
  return RECT{centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

// The square drawn on the screen itself: saved to a memory bitmap, inverted, put back.
class CScreenFeedback : public IGestureFeedback {
 public:
  ~CScreenFeedback() override { Release(); }
  // Each save needs its RestoreSquare before the next save, because the handles are simply
  // replaced here.
  void SaveSquare(const RECT& r) override {
    m_screen = GetDC(nullptr);
    m_memory = CreateCompatibleDC(m_screen);
    m_bitmap = CreateCompatibleBitmap(m_screen, r.Width(), r.Height());
    m_old = SelectObject(m_memory, reinterpret_cast<HGDIOBJ>(m_bitmap));
    BitBlt(m_memory, 0, 0, r.Width(), r.Height(), m_screen, r.left, r.top, SRCCOPY);
    m_rect = r;
  }
  void InvertSquare(const RECT& r) override {
    if (m_screen) InvertRectFrame(m_screen, r);
  }
  void RestoreSquare() override {
    if (m_screen) BitBlt(m_screen, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_memory, 0, 0, SRCCOPY);
    Release();
  }

 private:
  void Release() {
    if (m_memory) {
      // A bitmap cannot be deleted while it is selected, so the old one goes back into the context
      // first.
      SelectObject(m_memory, m_old);
      DeleteDC(m_memory);
      DeleteObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
    }
    if (m_screen) ReleaseDC(nullptr, m_screen);
    m_screen = m_memory = nullptr;
    m_bitmap = nullptr;
  }
  HDC m_screen = nullptr;
  HDC m_memory = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  RECT m_rect;
};

// The high bit of the key state means "down now" and makes the value negative.
bool StylusDown() { return GetAsyncKeyState(static_cast<int>(VK_LBUTTON)) < 0; }

// A waiting stylus message ends the wait unless it is a small move near the tap.
bool StylusMessageEndsWait(const SHRGINFO& info, double scaleY) {
  MSG msg;
  // The message stays in the queue, so its window still receives it after the wait.
  if (!PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) return false;
  if (msg.message != WM_MOUSEMOVE) return true;
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  MapWindowPoints(msg.hwnd, info.hwndClient, &p, 1);
  // The distance is the sum of both axes: at scale 1 a move by 7 and 4 (11) keeps waiting, one by
  // 8 and 4 (12) ends it.
  const int distance = std::abs(p.x - info.ptDown.x) + std::abs(p.y - info.ptDown.y);
  return distance >= 12.0 * scaleY;
}

}  // namespace

void InvertRectFrame(HDC dc, const RECT& rect) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Inverting the same pixels twice restores them, so squares of growing size drawn over each
  // other leave rings.
  PatBlt(dc, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1, PATINVERT);
  SelectObject(dc, old);
}

// The pointer is borrowed: the object has to live until another one or null is set.
void SetGestureFeedback(IGestureFeedback* feedback) { shellcompat::GetState().feedback = feedback; }
IGestureFeedback* GetGestureFeedback() { return shellcompat::GetState().feedback; }

DWORD CompatSHRecognizeGesture(SHRGINFO* info) {
  shellcompat::State& s = shellcompat::GetState();
  if (auto fn = reinterpret_cast<DWORD (*)(SHRGINFO*)>(s.functions[shellcompat::kRecognizeGesture])) return fn(info);
  if (info == nullptr || !IsWindow(info->hwndClient)) return 0;
  if (!(info->dwFlags & SHRG_NOTIFYPARENT)) s.gestureStart = GetTickCount();
  const uint32_t start = s.gestureStart;
  POINT centre = info->ptDown;
  ClientToScreen(info->hwndClient, &centre);
  CScreenFeedback screenFeedback;
  IGestureFeedback* feedback = s.feedback ? s.feedback : &screenFeedback;
  bool saved = false;
  bool held = false;
  for (;;) {
    // The unsigned difference stays right when the tick count wraps around to 0.
    const uint32_t elapsed = GetTickCount() - start;
    if (elapsed >= kHoldMs) {
      held = true;
      break;
    }
    if (!StylusDown() || StylusMessageEndsWait(*info, s.scaleY)) break;
    if (elapsed >= kFeedbackDelayMs) {
      if (!saved) {
        // The saved square is larger than those inverted later: at scale 1 its half side is 17,
        // theirs at most 14.
        feedback->SaveSquare(Square(centre, static_cast<int>(std::floor(14 * s.scaleY + 3))));
        saved = true;
      }
      // The half side grows with time: at 250 ms and scale 1 it is 150 / 300 * 14 + 0.5 = 7.5,
      // floored to 7.
      const double grown = (elapsed - kFeedbackDelayMs) / 300.0 * s.scaleY * 14 + 0.5;
      feedback->InvertSquare(Square(centre, static_cast<int>(std::floor(grown))));
    }
    Sleep(10);
  }
  DWORD result = 0;
  if (held) {
    result = static_cast<DWORD>(kGestureContextMenu);
    HWND parent = GetParent(info->hwndClient);
    if ((info->dwFlags & SHRG_NOTIFYPARENT) && IsValidWindow(parent)) {
      NMRGINFO nm;
      nm.hdr.hwndFrom = info->hwndClient;
      nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(info->hwndClient));
      nm.hdr.code = kGestureContextMenu;
      nm.ptAction = info->ptDown;
      SendMessage(parent, WM_NOTIFY, kGestureContextMenu, reinterpret_cast<LPARAM>(&nm));
    }
  }
  // A cancelled hold passes here too; a tap that ended before the first square saved nothing and
  // has nothing to restore.
  if (saved) feedback->RestoreSquare();
  return result;
}
