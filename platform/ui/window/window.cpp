/*
 * Keeps the window classes and the per-window records, and implements creation, destruction,
 * default message handling and lookups on them. Records and classes are read and changed under the
 * table lock, whereas creation, destruction and the text functions send their messages after
 * releasing it, so window procedures can call back in. Text set or read through the public
 * functions travels as messages, which lets a window procedure override it before DefWindowProc
 * touches the record. Destruction takes a window through WM_DESTROY, its children and WM_NCDESTROY
 * before the record disappears.
 */
#include "platform/ui/window/window.h"

#include <functional>
#include <mutex>

#include "platform/ui/window/title_target.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <utility>

#include "platform/ui/controls/control_classes.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window_table.h"

namespace plat {
namespace {

using detail::LockTable;
using detail::WindowRecord;
using detail::WindowTable;

// Lower-cases a class name for use as a key, which makes class lookups ignore case.
std::wstring Folded(std::wstring_view name) {
  std::wstring out(name);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

// Allocated once and never freed, so it can still be used while static objects are being
// destroyed. Callers hold the table lock for as long as they use the map or an iterator into it.
std::map<std::wstring, std::shared_ptr<const WNDCLASS>>& Classes() {
  static auto* classes = new std::map<std::wstring, std::shared_ptr<const WNDCLASS>>;
  return *classes;
}

struct CreationHook {
  void (*hook)(HWND, void*) = nullptr;
  void* context = nullptr;
};
// One per thread, so a window created on another thread cannot use up the hook meant for this one.
thread_local CreationHook t_creationHook;

// The pointer is good only while the table lock is held, because DestroyWindow removes the record.
WindowRecord* Find(HWND hwnd) { return WindowTable::Get().Find(hwnd); }

}  // namespace

// Refuses an empty name, a null procedure and a name already taken in any letter case. The class
// is copied, so the caller's structure may go away.
bool RegisterClass(const WNDCLASS& wc) {
  auto lock = LockTable();
  auto& classes = Classes();
  const std::wstring key = Folded(wc.lpszClassName);
  if (key.empty() || wc.lpfnWndProc == nullptr || classes.count(key)) return false;
  classes[key] = std::make_shared<const WNDCLASS>(wc);
  return true;
}

// Windows of the class live on, since each record shares ownership of its class data.
bool UnregisterClass(std::wstring_view name) {
  auto lock = LockTable();
  return Classes().erase(Folded(name)) > 0;
}

bool GetClassInfo(std::wstring_view name, WNDCLASS* out) {
  auto lock = LockTable();
  auto it = Classes().find(Folded(name));
  if (it == Classes().end()) return false;
  if (out) *out = *it->second;
  return true;
}

void SetCreationHook(void (*hook)(HWND, void*), void* context) { t_creationHook = {hook, context}; }

// Hands the hook over and clears it in one go, so it can fire only once.
void TakeCreationHook(void (**hook)(HWND, void*), void** context) {
  const CreationHook taken = std::exchange(t_creationHook, CreationHook{});
  *hook = taken.hook;
  *context = taken.context;
}

// Returns null when the class is unknown, a given parent or owner does not exist, a child has no
// parent, or the window's own handlers refuse creation. The calling thread becomes the window's
// thread, the only one allowed to destroy it.
HWND CreateWindowEx(DWORD exStyle, std::wstring_view className, std::wstring_view text, DWORD style,
                    int x, int y, int cx, int cy, HWND parentOrOwner, int id, void* param) {
  // Taken before anything can fail or run, so that neither a failed creation leaves it behind for
  // the next window nor a window created inside a handler picks it up.
  const CreationHook hook = std::exchange(t_creationHook, CreationHook{});
  HWND hwnd = nullptr;
  {
    auto lock = LockTable();
    auto it = Classes().find(Folded(className));
    // The control classes are registered on the first miss, then the name is looked up again.
    if (it == Classes().end() && RegisterControlClasses()) it = Classes().find(Folded(className));
    if (it == Classes().end()) return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parent = parentOrOwner ? Find(parentOrOwner) : nullptr;
    if (child && parent == nullptr) return nullptr;
    if (parentOrOwner && parent == nullptr) return nullptr;
    auto rec = std::make_unique<WindowRecord>();
    rec->handle = hwnd = WindowTable::Get().NextHandle();
    rec->cls = it->second;
    rec->style = style;
    rec->exStyle = exStyle;
    // A negative size counts as zero: x = 10 with cx = -5 gives left and right both 10.
    rec->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    rec->text = std::wstring(text);
    rec->id = id;
    rec->thread = GetCurrentThreadId();
    rec->proc = it->second->lpfnWndProc;
    // One slot for every four extra bytes, rounded up: 10 bytes give (10 + 3) / 4 = 3 slots. A
    // negative count gives none.
    rec->extra.resize(static_cast<size_t>(std::max(it->second->cbWndExtra, 0) + 3) / 4);
    if (child) {
      rec->parent = parentOrOwner;
      parent->children.push_back(hwnd);
    } else {
      rec->owner = parentOrOwner;
      WindowTable::Get().TopLevel().push_back(hwnd);
    }
    WindowTable::Get().Add(std::move(rec));
  }
  // Runs outside the lock and before WM_NCCREATE, so the hook can tie an object to the handle
  // ahead of the first creation message.
  if (hook.hook) hook.hook(hwnd, hook.context);
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hwndParent = parentOrOwner;
  cs.id = id;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.style = style;
  cs.dwExStyle = exStyle;
  cs.lpszName = std::wstring(text);
  cs.lpszClass = std::wstring(className);
  const LPARAM lp = reinterpret_cast<LPARAM>(&cs);
  // A zero from WM_NCCREATE or -1 from WM_CREATE cancels the creation; the record already exists
  // by then, so it has to go through full destruction.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, lp) || SendMessage(hwnd, WM_CREATE, 0, lp) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // A handler may have destroyed the window during WM_CREATE, and a dead handle must not reach the
  // caller.
  if (!IsWindow(hwnd)) return nullptr;
  RECT client;
  GetClientRect(hwnd, &client);
  // Gives the window its first layout pass, with the client width in the low word and the height
  // in the high word.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if (style & WS_VISIBLE) InvalidateRect(hwnd, nullptr, TRUE);
  return hwnd;
}

// Fails for an unknown handle or from a thread other than the window's own.
BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> owned;
  std::vector<HWND> children;
  {
    auto lock = LockTable();
    WindowRecord* rec = Find(hwnd);
    if (rec == nullptr || rec->thread != GetCurrentThreadId()) return FALSE;
    // A handler that destroys its window again during teardown lands here and gets success, which
    // stops endless recursion.
    if (rec->destroying) return TRUE;
    rec->destroying = true;
    // Handles are collected first, because destroying a window while walking the top-level list
    // would change that list.
    for (HWND top : WindowTable::Get().TopLevel()) {
      WindowRecord* other = Find(top);
      if (other && other->owner == hwnd) owned.push_back(top);
    }
  }
  for (HWND w : owned) DestroyWindow(w);
  // Done while the record still has its rectangle and visible state; what the window covered could
  // not be worked out after removal.
  if (IsWindowVisible(hwnd)) {
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) detail::InvalidateCoveredBy(hwnd);
    else if (HWND parent = GetParent(hwnd)) InvalidateRect(parent, nullptr, TRUE);
  }
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // Read only after WM_DESTROY, since its handler may have added or destroyed children. They go
  // while the parent's record still exists.
  children = GetChildren(hwnd);
  for (HWND c : children) DestroyWindow(c);
  // Focus and capture are given up before the last message, so that neither is left on a dead
  // handle.
  if (GetFocus() == hwnd) SetFocus(nullptr);
  if (GetCapture() == hwnd) ReleaseCapture();
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // Declared outside the locked block so that, if this is the last reference, the control state's
  // destructor runs after the lock is released.
  std::shared_ptr<ControlState> state;
  {
    auto lock = LockTable();
    WindowRecord* rec = Find(hwnd);
    if (rec == nullptr) return TRUE;
    if (WindowRecord* parent = Find(rec->parent)) std::erase(parent->children, hwnd);
    state = std::move(rec->state);
    WindowTable::Get().Remove(hwnd);
  }
  // Messages still queued for the handle would otherwise be delivered to a window that no longer
  // exists.
  DiscardWindowMessages(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  auto lock = LockTable();
  return Find(hwnd) != nullptr;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

WNDPROC GetWindowProc(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  return rec ? rec->proc : nullptr;
}

// Returns the previous procedure for chaining through CallWindowProc. A null procedure is refused,
// so null here means nothing changed.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  if (rec == nullptr || proc == nullptr) return nullptr;
  return std::exchange(rec->proc, proc);
}

namespace {

// The title target is set and read under one lock; it is called outside it.
std::mutex g_titleTargetLock;
std::function<void(const std::wstring&)> g_titleTarget;

// Works on a copy, so the target may itself call SetTitleTarget without deadlocking on the
// non-recursive mutex. A target being replaced at that moment can therefore still get one last
// call.
void TellTitleTarget(const std::wstring& text) {
  std::function<void(const std::wstring&)> target;
  {
    std::lock_guard guard(g_titleTargetLock);
    target = g_titleTarget;
  }
  if (target) target(text);
}

}  // namespace

void SetTitleTarget(std::function<void(const std::wstring&)> target) {
  std::lock_guard guard(g_titleTargetLock);
  g_titleTarget = std::move(target);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: {
      const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
      {
        auto lock = LockTable();
        WindowRecord* rec = Find(hwnd);
        if (rec == nullptr) return FALSE;
        // Null text is stored as an empty string.
        rec->text = text ? text : L"";
      }
      if (hwnd == GetMainWindow()) TellTitleTarget(text ? text : L"");
      return TRUE;
    }
    case WM_GETTEXTLENGTH: {
      auto lock = LockTable();
      WindowRecord* rec = Find(hwnd);
      return rec ? static_cast<LRESULT>(rec->text.size()) : 0;
    }
    case WM_GETTEXT: {
      auto lock = LockTable();
      WindowRecord* rec = Find(hwnd);
      wchar_t* buffer = reinterpret_cast<wchar_t*>(lParam);
      if (rec == nullptr || buffer == nullptr || wParam == 0) return 0;
      // wParam counts the terminator too: for "Hello" and wParam 4, three characters are copied
      // and "Hel" plus a zero is written. The result excludes the terminator.
      const size_t n = std::min<size_t>(rec->text.size(), wParam - 1);
      std::copy_n(rec->text.data(), n, buffer);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_SETFONT: {
      auto lock = LockTable();
      if (WindowRecord* rec = Find(hwnd)) rec->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: {
      auto lock = LockTable();
      WindowRecord* rec = Find(hwnd);
      return rec ? reinterpret_cast<LRESULT>(rec->font) : 0;
    }
    case WM_SETREDRAW: {
      {
        auto lock = LockTable();
        WindowRecord* rec = Find(hwnd);
        if (rec == nullptr) return 0;
        rec->noRedraw = wParam == 0;
      }
      // Drawing back on: what changed meanwhile shows now.
      if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing to draw, the begin and end pair is needed: it marks the area as painted,
      // without which WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      COLORREF background;
      {
        auto lock = LockTable();
        WindowRecord* rec = Find(hwnd);
        // Zero tells the sender that the background was not erased.
        if (rec == nullptr || rec->cls->background == kNoBackground) return 0;
        // The colour is copied out so that the drawing below happens without the table lock.
        background = rec->cls->background;
      }
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(background);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      DeleteObject(brush);
      return 1;
    }
    default: return 0;
  }
}

intptr_t GetWindowLong(HWND hwnd, int index) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  if (rec == nullptr) return 0;
  switch (index) {
    case GWL_STYLE: return rec->style;
    case GWL_EXSTYLE: return rec->exStyle;
    case GWL_ID: return rec->id;
    case GWL_USERDATA: return rec->userData;
    case GWL_WNDPROC: return reinterpret_cast<intptr_t>(rec->proc);
    default: break;
  }
  // Extra data is addressed by byte offset, four bytes to a slot, so offsets 4 to 7 all reach slot
  // 1. The sign of the index is checked separately, as a negative one becomes huge in this cast.
  const size_t slot = static_cast<size_t>(index) / 4;
  return index >= 0 && slot < rec->extra.size() ? rec->extra[slot] : 0;
}

// Returns the old value, with 0 also standing for a missing window or an offset out of range. Only
// the stored value changes: new style bits trigger no message or repaint here.
intptr_t SetWindowLong(HWND hwnd, int index, intptr_t value) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  if (rec == nullptr) return 0;
  auto swap = [value](auto& field) {
    const intptr_t old = static_cast<intptr_t>(field);
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    return old;
  };
  switch (index) {
    case GWL_STYLE: return swap(rec->style);
    case GWL_EXSTYLE: return swap(rec->exStyle);
    case GWL_ID: return swap(rec->id);
    case GWL_USERDATA: return swap(rec->userData);
    case GWL_WNDPROC: {
      const intptr_t old = reinterpret_cast<intptr_t>(rec->proc);
      // A zero procedure is ignored, so that the window always keeps something to call; the
      // current one is still returned.
      if (value) rec->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    }
    default: break;
  }
  const size_t slot = static_cast<size_t>(index) / 4;
  if (index < 0 || slot >= rec->extra.size()) return 0;
  return std::exchange(rec->extra[slot], value);
}

void* GetWindowObject(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  return rec ? rec->object : nullptr;
}

void SetWindowObject(HWND hwnd, void* object) {
  auto lock = LockTable();
  if (WindowRecord* rec = Find(hwnd)) rec->object = object;
}

// The caller shares ownership, so the state outlives the window for as long as the pointer is
// held.
std::shared_ptr<ControlState> GetControlState(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  return rec ? rec->state : nullptr;
}

void SetControlState(HWND hwnd, std::shared_ptr<ControlState> state) {
  // Declared before the lock, hence destroyed after it: the replaced state's destructor does not
  // run under the table lock.
  std::shared_ptr<ControlState> old;
  auto lock = LockTable();
  if (WindowRecord* rec = Find(hwnd)) {
    old = std::move(rec->state);
    rec->state = std::move(state);
  }
}

HWND GetParent(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  if (rec == nullptr) return nullptr;
  // A top-level window answers with its owner, so a result here does not prove that the window is
  // a child.
  return rec->parent ? rec->parent : rec->owner;
}

HWND GetOwner(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  return rec ? rec->owner : nullptr;
}

// Returns a copy, so callers may create or destroy children while looping; a handle in it can be
// dead by the time it is used.
std::vector<HWND> GetChildren(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  return rec ? rec->children : std::vector<HWND>{};
}

std::vector<HWND> GetTopLevelWindows() {
  auto lock = LockTable();
  return WindowTable::Get().TopLevel();
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  if (rec == nullptr) return nullptr;
  if (cmd == GW_CHILD) return rec->children.empty() ? nullptr : rec->children.front();
  if (cmd == GW_OWNER) return rec->owner;
  WindowRecord* parent = Find(rec->parent);
  // A window without a parent has the top-level windows as its siblings. The order is that of the
  // list: for A, B, C the next after B is C, and the next after C is null.
  const std::vector<HWND>& siblings = parent ? parent->children : WindowTable::Get().TopLevel();
  if (siblings.empty()) return nullptr;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != siblings.begin() && it != siblings.end() ? *(it - 1) : nullptr;
    default: return nullptr;
  }
}

// Climbs the parent links only, so grandchildren count, but an owned window does not and no window
// is its own child.
bool IsChild(HWND parent, HWND hwnd) {
  auto lock = LockTable();
  for (WindowRecord* rec = Find(hwnd); rec && rec->parent; rec = Find(rec->parent)) {
    if (rec->parent == parent) return true;
  }
  return false;
}

HWND GetDlgItem(HWND dialog, int id) {
  auto lock = LockTable();
  WindowRecord* rec = Find(dialog);
  if (rec == nullptr) return nullptr;
  // Looks at direct children only; with duplicate ids the first in the list wins.
  for (HWND c : rec->children) {
    WindowRecord* child = Find(c);
    if (child && child->id == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  return rec ? rec->id : 0;
}

std::wstring GetClassName(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  // The spelling is the one given at registration, not the one used at creation, so exact
  // comparisons with it work.
  return rec ? rec->cls->lpszClassName : std::wstring();
}

// An empty class or title matches anything. The class ignores case while the title must match
// exactly, and the first hit in the top-level list is returned.
HWND FindWindow(std::wstring_view className, std::wstring_view title) {
  auto lock = LockTable();
  const std::wstring folded = Folded(className);
  for (HWND top : WindowTable::Get().TopLevel()) {
    WindowRecord* rec = Find(top);
    if (!folded.empty() && Folded(rec->cls->lpszClassName) != folded) continue;
    if (!title.empty() && rec->text != title) continue;
    return top;
  }
  return nullptr;
}

DWORD GetWindowThreadId(HWND hwnd) {
  auto lock = LockTable();
  WindowRecord* rec = Find(hwnd);
  return rec ? rec->thread : 0;
}

int SetWindowText(HWND hwnd, std::wstring_view text) {
  // The message carries a bare pointer, and a string view need not end in a zero, so a terminated
  // copy is made.
  const std::wstring copy(text);
  return static_cast<int>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

std::wstring GetWindowText(HWND hwnd) {
  const auto length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // One extra character makes room for the terminator: a length of 5 needs a buffer of 6.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto copied = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // Trimmed to what was really copied, which drops the terminator and covers text that became
  // shorter between the two messages.
  text.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
  return text;
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

}  // namespace plat
