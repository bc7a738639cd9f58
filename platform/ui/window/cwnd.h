/*
 * Ties a C++ object to a window handle, so that a window's behaviour can be changed by overriding
 * virtuals or adding message map entries. CCmdTarget holds the map lookup, and CWnd adds the
 * handle, creation, message handling and modal state. Most inline members of CWnd pass m_hWnd
 * straight to the matching plat function, so they act on whatever window the object holds at that
 * moment. An object is built first and gets its window later, through creation, Attach or
 * sub-classing.
 */
#pragma once
// CCmdTarget and CWnd: the framework's window object over a window handle, with
// message maps, command and notification routing, reflection to controls,
// sub-classing and the modal loop used by dialogs, sheets and message boxes.
#include <string>

#include "platform/os/geometry.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/msgmap.h"
#include "platform/ui/app/runtime_class.h"
#include "platform/ui/window/window.h"

class CScrollBar;

// Base for anything that takes commands without having to be a window: it has the map lookup but
// no handle.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Virtual, so that deleting through a CCmdTarget pointer also runs the destructors of CWnd and
  // the classes below it.
  virtual ~CCmdTarget() = default;
  // Commands (WM_COMMAND ids with their notification code) through the message map.
  virtual bool OnCmdMsg(plat::UINT id, int code, void* extra, void* handlerInfo);

 protected:
  static const plat::MsgMap* GetThisMessageMap();
  // The static function belongs to the class it is named on; this virtual one finds the map of the
  // object's real class, once that class overrides it through DECLARE_MESSAGE_MAP.
  virtual const plat::MsgMap* GetMessageMap() const { return GetThisMessageMap(); }
  // First entry of this class's map chain that matches; null when none.
  const plat::MsgMapEntry* FindEntry(plat::UINT message, int code, plat::UINT id) const;
};

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  // Stores the handle and nothing more: neither Attach nor SubclassWindow is called. Being
  // explicit, it keeps a bare HWND from silently becoming a CWnd when it is passed to a function
  // taking a const CWnd&.
  explicit CWnd(plat::HWND hwnd) : m_hWnd(hwnd) {}
  ~CWnd() override;
  // A copy would be a second object for the same handle, so copying is refused at compile time and
  // code hands CWnd pointers around.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Null while there is no window. The inline members pass it on unchecked, so callers make sure
  // of a window where it matters.
  plat::HWND m_hWnd = nullptr;
  // Lets a CWnd object stand where a plat function wants an HWND. It does not apply to a CWnd
  // pointer, which needs m_hWnd or GetSafeHwnd.
  operator plat::HWND() const { return m_hWnd; }
  plat::HWND GetSafeHwnd() const { return m_hWnd; }

  // The object attached to a window, else a temporary wrapper living as long as the window.
  static CWnd* FromHandle(plat::HWND hwnd);
  static CWnd* FromHandlePermanent(plat::HWND hwnd);

  // As in Win32, parentOrOwner is the parent of a WS_CHILD window and the owner of a top-level
  // one.
  virtual bool CreateEx(plat::DWORD exStyle, const wchar_t* className, const wchar_t* text, plat::DWORD style,
                        int x, int y, int cx, int cy, plat::HWND parentOrOwner, int id, void* param = nullptr);
  virtual bool Create(const wchar_t* className, const wchar_t* text, plat::DWORD style, const plat::RECT& rect,
                      CWnd* parent, int id);
  // Where PostNcDestroy deletes the object, as in CFrameWnd, the pointer must not be used after
  // this call.
  virtual bool DestroyWindow();
  bool Attach(plat::HWND hwnd);
  plat::HWND Detach();
  // Routes the window's messages through this object; unhandled ones go to its old procedure.
  bool SubclassWindow(plat::HWND hwnd);
  bool SubclassDlgItem(int id, CWnd* parent);
  plat::HWND UnsubclassWindow();

  virtual bool PreTranslateMessage(plat::MSG* msg);
  // Offers the message to the windows from msg->hwnd up to stop (exclusive).
  static bool WalkPreTranslateTree(plat::HWND stop, plat::MSG* msg);

  plat::LRESULT SendMessage(plat::UINT msg, plat::WPARAM wParam = 0, plat::LPARAM lParam = 0) const;
  bool PostMessage(plat::UINT msg, plat::WPARAM wParam = 0, plat::LPARAM lParam = 0) const;
  // Takes no arguments because, as in MFC, it works on the message now being handled; call it from
  // within a message handler.
  plat::LRESULT Default();

  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const { return plat::GetDlgCtrlID(m_hWnd); }
  CWnd* GetWindow(plat::UINT cmd) const;
  CWnd* GetTopLevelParent() const;

  void SetWindowText(const std::wstring& text) { plat::SetWindowText(m_hWnd, text); }
  std::wstring GetWindowText() const { return plat::GetWindowText(m_hWnd); }
  void GetWindowText(std::wstring& text) const { text = GetWindowText(); }
  int GetWindowTextLength() const { return plat::GetWindowTextLength(m_hWnd); }
  void SetDlgItemText(int id, const std::wstring& text) const;
  std::wstring GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, int value, bool isSigned = true) const;
  // A plain 0 cannot tell a field without a number from a real zero; pass ok where that difference
  // counts.
  int GetDlgItemInt(int id, bool* ok = nullptr, bool isSigned = true) const;
  void CheckDlgButton(int id, plat::UINT check) const;
  plat::UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check) const;

  plat::DWORD GetStyle() const { return static_cast<plat::DWORD>(plat::GetWindowLong(m_hWnd, plat::GWL_STYLE)); }
  plat::DWORD GetExStyle() const { return static_cast<plat::DWORD>(plat::GetWindowLong(m_hWnd, plat::GWL_EXSTYLE)); }
  bool ModifyStyle(plat::DWORD remove, plat::DWORD add, plat::UINT flags = 0);
  bool ModifyStyleEx(plat::DWORD remove, plat::DWORD add, plat::UINT flags = 0);

  void GetWindowRect(plat::RECT* rect) const { plat::GetWindowRect(m_hWnd, rect); }
  void GetClientRect(plat::RECT* rect) const { plat::GetClientRect(m_hWnd, rect); }
  void ClientToScreen(plat::POINT* pt) const { plat::ClientToScreen(m_hWnd, pt); }
  void ClientToScreen(plat::RECT* rect) const;
  void ScreenToClient(plat::POINT* pt) const { plat::ScreenToClient(m_hWnd, pt); }
  void ScreenToClient(plat::RECT* rect) const;
  void MoveWindow(int x, int y, int cx, int cy, bool repaint = true) { plat::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
  // A RECT holds edges while the call above wants a size: {10, 20, 110, 70} becomes x 10, y 20, cx
  // 100, cy 50.
  void MoveWindow(const plat::RECT& r, bool repaint = true) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }
  bool SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, plat::UINT flags);

  // As in Win32, the result says whether the window was visible before the call, not whether the
  // call worked.
  bool ShowWindow(int cmd) { return plat::ShowWindow(m_hWnd, cmd) != 0; }
  bool IsWindowVisible() const { return plat::IsWindowVisible(m_hWnd) != 0; }
  bool EnableWindow(bool enable = true) { return plat::EnableWindow(m_hWnd, enable) != 0; }
  bool IsWindowEnabled() const { return plat::IsWindowEnabled(m_hWnd) != 0; }
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  void SetForegroundWindow() { plat::SetForegroundWindow(m_hWnd); }
  void Invalidate(bool erase = true) { plat::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const plat::RECT* rect, bool erase = true) { plat::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { plat::UpdateWindow(m_hWnd); }
  // Sent as a message, so a control can act on it itself. After switching drawing back on,
  // invalidate the window to show what changed meanwhile.
  void SetRedraw(bool redraw = true) { SendMessage(plat::WM_SETREDRAW, redraw, 0); }
  // As usual with WM_SETFONT, the font still belongs to the caller and must outlive its use by the
  // window.
  void SetFont(plat::HFONT font, bool redraw = true) { SendMessage(plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(font), redraw); }
  plat::HFONT GetFont() const { return reinterpret_cast<plat::HFONT>(SendMessage(plat::WM_GETFONT)); }
  plat::UINT_PTR SetTimer(plat::UINT_PTR id, plat::UINT elapse, plat::TIMERPROC proc = nullptr);
  bool KillTimer(plat::UINT_PTR id) { return plat::KillTimer(m_hWnd, id) != 0; }

  // Nested message loop until EndModalLoop; returns the code given there.
  virtual int RunModalLoop(plat::DWORD flags = 0);
  virtual void EndModalLoop(int result);
  bool ContinueModal() const { return m_inModalLoop; }

  virtual plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  virtual plat::LRESULT DefWindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

 protected:
  // The return value says whether the message was handled; the answer travels separately in
  // result, since 0 is a valid answer to many messages.
  virtual bool OnWndMsg(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result);
  // In WM_COMMAND the low word of wParam is the id and the high word the notification code:
  // 0x00010005 is code 1 from id 5.
  virtual bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam);
  virtual bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result);
  // A control sees its own notifications (reflected) before its parent.
  virtual bool OnChildNotify(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result);
  // Hook for setting up a control taken over by sub-classing: its window already exists, so its
  // WM_CREATE has passed before this object could see it.
  virtual void PreSubclassWindow() {}
  // Empty here, so a CWnd on the stack or inside another object outlives its window unharmed.
  // Heap-only classes override it with "delete this", as CFrameWnd does.
  virtual void PostNcDestroy() {}
  // Lets a control answer WM_DRAWITEM / WM_MEASUREITEM / scroll messages its parent received.
  static bool ReflectToChild(plat::HWND child, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam,
                             plat::LRESULT* result);

  // Static because a window procedure is called with a handle and no object; the object has to be
  // found from hwnd before its virtuals can run.
  static plat::LRESULT FrameworkWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  plat::WNDPROC m_pfnSuper = nullptr;
  // Kept per object, so loops nested on different windows each have their own result and flag; one
  // object can describe one loop at a time.
  int m_modalResult = -1;
  bool m_inModalLoop = false;

 private:
  static void AttachOnCreate(plat::HWND hwnd, void* self);
  plat::MSG m_currentMsg;
};
