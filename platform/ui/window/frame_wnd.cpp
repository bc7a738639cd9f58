/*
 * Carries a frame from creation to the end of the message loop. LoadFrame gathers title, icon and
 * work area and calls Create, where PreCreateWindow can change the class and styles or refuse
 * before CreateEx makes the window. Sizing lays out bars and pane again, and focus given to the
 * frame moves on to the pane. OnClose destroys the window, OnDestroy ends the loop for a main
 * window, and PostNcDestroy deletes the object, so frames must come from new.
 */
#include "platform/ui/window/frame_wnd.h"

#include <mutex>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/app/win_app.h"

using namespace plat;

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CLOSE()
  ON_WM_SETFOCUS()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Both ends count as bars, 256 ids in all; the pane's id 0xE900 comes right after them.
constexpr int kFirstBarId = 0xE800;
constexpr int kLastBarId = 0xE8FF;

void RegisterFrameClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &DefWindowProc;
    wc.background = GetSysColor(COLOR_WINDOW);
    wc.lpszClassName = kFrameClass;
    RegisterClass(wc);
  });
}

bool IsMainOf(CWinThread* thread, CWnd* wnd) { return thread && thread->m_pMainWnd == wnd; }

}  // namespace

// The frame owns its icon; a handle obtained from GetIcon is no longer valid after this.
CFrameWnd::~CFrameWnd() {
  if (m_hIcon) DestroyIcon(m_hIcon);
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass.empty()) {
    RegisterFrameClass();
    cs.lpszClass = kFrameClass;
  }
  return true;
}

bool CFrameWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent) {
  CREATESTRUCT cs;
  cs.lpszClass = className ? className : L"";
  cs.lpszName = title ? title : L"";
  // This flag is meant for the framework, so it is taken out before the style reaches CreateEx.
  cs.style = style & ~FWS_ADDTOTITLE;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.Width();
  cs.cy = rect.Height();
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  if (!PreCreateWindow(cs)) return false;
  return CreateEx(cs.dwExStyle, cs.lpszClass.c_str(), cs.lpszName.c_str(), cs.style, cs.x, cs.y, cs.cx, cs.cy,
                  cs.hwndParent, 0, nullptr);
}

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void*) {
  if (m_strTitle.empty() && AfxGetApp()) m_strTitle = AfxGetApp()->m_pszAppName;
  // Loaded only once, so a second call does not lose the handle that the destructor has to free.
  if (!m_hIcon) m_hIcon = LoadIcon(AfxGetResourceHandle(), static_cast<int>(resourceId));
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  return Create(nullptr, m_strTitle.c_str(), style, work, parent);
}

void CFrameWnd::RecalcLayout() {
  RECT pane;
  GetClientRect(&pane);
  // An unshrunk copy: bar widths and the choice of half must not depend on the bars placed before.
  // With a client height of 320, a 24 high bar at y 0 moves pane.top to 24; one at y 296 is past
  // 160, so pane.bottom becomes 296 and the pane keeps 24 to 296.
  const RECT client = pane;
  for (HWND child : GetChildren(m_hWnd)) {
    const int id = plat::GetDlgCtrlID(child);
    if (id < kFirstBarId || id > kLastBarId || !plat::IsWindowVisible(child)) continue;
    RECT bar;
    plat::GetWindowRect(child, &bar);
    const int height = bar.Height();
    POINT at{bar.left, bar.top};
    ScreenToClient(&at);
    // A bar in the lower half stays at the bottom, the others at the top.
    if (at.y > client.bottom / 2) {
      pane.bottom -= height;
      plat::MoveWindow(child, 0, pane.bottom, client.right, height, TRUE);
    } else {
      plat::MoveWindow(child, 0, pane.top, client.right, height, TRUE);
      pane.top += height;
    }
  }
  if (HWND view = plat::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) {
    plat::MoveWindow(view, pane.left, pane.top, pane.Width(), pane.Height(), TRUE);
  }
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnSetFocus(CWnd*) {
  if (HWND view = plat::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) plat::SetFocus(view);
}

void CFrameWnd::OnSize(UINT type, int, int) {
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnDestroy() {
  CWinThread* thread = AfxGetThread();
  CWinApp* app = AfxGetApp();
  // Worked out first, because the next lines clear the very pointers it is tested against.
  const bool main = IsMainOf(thread, this) || IsMainOf(app, this) || GetMainWindow() == m_hWnd;
  if (IsMainOf(thread, this)) thread->m_pMainWnd = nullptr;
  if (IsMainOf(app, this)) app->m_pMainWnd = nullptr;
  if (GetMainWindow() == m_hWnd) SetMainWindow(nullptr);
  if (main) PostQuitMessage(0);
}

void CFrameWnd::PostNcDestroy() { delete this; }
