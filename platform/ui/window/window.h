#pragma once
// The window tree: classes registered by name, windows with styles, text,
// rectangles and window procedures, parent/child walking, focus, capture,
// enable/show and the foreground window. Messages and queues: message_queue.h.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"

namespace plat {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// State of a built-in control, kept with its window and destroyed with it.
class ControlState {
 public:
  virtual ~ControlState() = default;
};

inline constexpr COLORREF kNoBackground = 0xFFFFFFFFu;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  COLORREF background = kNoBackground;
  std::wstring lpszClassName;
};

struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HWND hwndParent = nullptr;
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  DWORD dwExStyle = 0;
  std::wstring lpszName;
  std::wstring lpszClass;
};

// Returns false when a class of that name (case-insensitive) exists already.
bool RegisterClass(const WNDCLASS& wc);
bool UnregisterClass(std::wstring_view name);
bool GetClassInfo(std::wstring_view name, WNDCLASS* out);

// parentOrOwner is the parent of a WS_CHILD window and the owner of others.
// Coordinates of a child are in its parent's client area, others on the screen.
HWND CreateWindowEx(DWORD exStyle, std::wstring_view className, std::wstring_view text, DWORD style,
                    int x, int y, int cx, int cy, HWND parentOrOwner, int id, void* param = nullptr);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
WNDPROC GetWindowProc(HWND hwnd);
// Returns the previous procedure.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);

intptr_t GetWindowLong(HWND hwnd, int index);
intptr_t SetWindowLong(HWND hwnd, int index, intptr_t value);

// The framework object attached to a window (CWnd), or null.
void* GetWindowObject(HWND hwnd);
void SetWindowObject(HWND hwnd, void* object);
// Shared so a control's handler in progress outlives the destruction of its window.
std::shared_ptr<ControlState> GetControlState(HWND hwnd);
void SetControlState(HWND hwnd, std::shared_ptr<ControlState> state);

// One-shot hook run by the next CreateWindowEx of this thread right after the
// handle exists and before any message is sent (the framework attaches its object).
void SetCreationHook(void (*hook)(HWND, void*), void* context);
// Removes and returns the pending hook (a creator that needs its own hook runs both).
void TakeCreationHook(void (**hook)(HWND, void*), void** context);

HWND GetParent(HWND hwnd);
HWND GetOwner(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT cmd);
std::vector<HWND> GetChildren(HWND hwnd);
// Top-level windows (no parent), oldest first.
std::vector<HWND> GetTopLevelWindows();
bool IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
std::wstring GetClassName(HWND hwnd);
HWND FindWindow(std::wstring_view className, std::wstring_view title);
DWORD GetWindowThreadId(HWND hwnd);

int SetWindowText(HWND hwnd, std::wstring_view text);
std::wstring GetWindowText(HWND hwnd);
int GetWindowTextLength(HWND hwnd);

BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint = TRUE);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
// The deepest visible, enabled-or-not window under a screen point.
HWND WindowFromPoint(POINT screenPt);

BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
// The application's main window, as the program registers it (null before).
void SetMainWindow(HWND hwnd);
HWND GetMainWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
bool IsWindowInvalid(HWND hwnd);

}  // namespace plat
