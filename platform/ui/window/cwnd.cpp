/*
 * Ties C++ objects to window handles and routes window messages to the handlers of the object's
 * class. FrameworkWndProc finds the object registered for a handle and calls WindowProc, which
 * tries OnWndMsg and otherwise falls back to the procedure the window had before. OnWndMsg first
 * offers control messages to the child concerned, then searches the message maps. Attach registers
 * a permanent object, which stays until Detach or WM_NCDESTROY; other live windows get temporary
 * wrappers from a shared map under a mutex. The modal loop here pumps the thread's messages until
 * a flag is cleared.
 */
#include "platform/ui/window/cwnd.h"

#include "platform/ui/window/wrapper_factory.h"
#include "platform/ui/dialog/dialog_box.h"

#include <algorithm>
#include <unordered_map>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace plat;

// Holds just the end marker, so the root class matches nothing.
const MsgMapEntry kNoEntries[] = {{0, 0, 0, 0, nullptr}};

// Wrappers for windows no framework object is attached to, by handle; those of
// windows that are gone are dropped in sweeps.
std::mutex g_tempMutex;
// Allocated once and never freed, so no wrapper destructor runs during program exit.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TempWrappers() {
  static auto* temps = new std::unordered_map<HWND, std::unique_ptr<CWnd>>;
  return *temps;
}
// Map size that triggers the next sweep; guarded by g_tempMutex like the map.
size_t g_sweepAt = 64;

// A sweep runs when the map has doubled since the last one, so its cost is spread
// over as many calls as there are wrappers, however many windows are alive.
void SweepTempWrappers() {
  // The caller must hold g_tempMutex.
  auto& temps = TempWrappers();
  if (temps.size() < g_sweepAt) return;
  std::erase_if(temps, [](auto& entry) {
    if (IsWindow(entry.first)) return false;
    // Clearing the handle first keeps the wrapper's destructor from touching a window that is
    // gone, or a new one that got the same handle.
    entry.second->m_hWnd = nullptr;
    return true;
  });
  // With 50 wrappers left the next sweep comes at 100; with 10 left the floor of 64 applies.
  g_sweepAt = std::max<size_t>(64, temps.size() * 2);
}

// Tells which numbers need the notification code compared too; for the others the number alone
// decides.
bool IsCommandEntry(UINT message) {
  return message == WM_COMMAND || message == WM_NOTIFY || message >= WM_REFLECT_BASE;
}

}  // namespace

const MsgMap* CCmdTarget::GetThisMessageMap() {
  static const MsgMap map = {nullptr, kNoEntries};
  return &map;
}

// Returns the first match, from the object's real class towards the root. The callers here try
// just that one entry: if its thunk declines, no base class entry is looked for.
const MsgMapEntry* CCmdTarget::FindEntry(UINT message, int code, UINT id) const {
  for (const MsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const MsgMapEntry* e = map->entries; e->thunk; ++e) {
      if (e->message != message) continue;
      if (!IsCommandEntry(message)) return e;
      if (e->code != code) continue;
      // A reflected message is already with the control that sent it, so its id says nothing more
      // and is not compared.
      if (message >= WM_REFLECT_BASE || (id >= e->id && id <= e->lastId)) return e;
    }
  }
  return nullptr;
}

// Packs id and code back into a wParam, because range thunks read the id from its low word.
bool CCmdTarget::OnCmdMsg(UINT id, int code, void*, void*) {
  const MsgMapEntry* e = FindEntry(WM_COMMAND, code, id);
  LRESULT result = 0;
  return e && e->thunk(this, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0, &result);
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::~CWnd() {
  // Acts only if this object is the one registered for the handle, so destroying another wrapper
  // for the same window leaves its procedure and registration alone.
  if (m_hWnd && GetWindowObject(m_hWnd) == this) {
    // An object going away before its window leaves the window to its old procedure.
    if (m_pfnSuper) SetWindowProc(m_hWnd, m_pfnSuper);
    SetWindowObject(m_hWnd, nullptr);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return static_cast<CWnd*>(GetWindowObject(hwnd)); }

// A temporary wrapper is deleted by a later call once its window is gone, so the pointer must not
// be stored. The same live handle keeps giving the same wrapper until an object is attached to it.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
  std::lock_guard lock(g_tempMutex);
  auto& temps = TempWrappers();
  // Runs before the slot is taken, so no reference into the map is held while entries are erased.
  SweepTempWrappers();
  auto& slot = temps[hwnd];
  if (!slot) slot = MakeWrapperFor(hwnd);
  return slot.get();
}

void CWnd::AttachOnCreate(HWND hwnd, void* self) { static_cast<CWnd*>(self)->SubclassWindow(hwnd); }

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                    int cx, int cy, HWND parentOrOwner, int id, void* param) {
  if (m_hWnd) return false;
  // The hook attaches this object while CreateWindowEx is still running, so it can already handle
  // messages sent during creation. It is cleared right after, or a later window would be bound to
  // this object.
  SetCreationHook(&CWnd::AttachOnCreate, this);
  HWND hwnd = CreateWindowEx(exStyle, className ? className : L"", text ? text : L"", style, x, y, cx, cy,
                             parentOrOwner, id, param);
  SetCreationHook(nullptr, nullptr);
  if (hwnd == nullptr) {
    // The hook may have attached the object before creation failed, so the handle is reset and
    // CreateEx can be called again.
    m_hWnd = nullptr;
    return false;
  }
  return true;
}

bool CWnd::Create(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent,
                  int id) {
  // WS_CHILD is added whatever the caller passes, and the rectangle's corners are turned into a
  // position and a size.
  return CreateEx(0, className, text, style | WS_CHILD, rect.left, rect.top, rect.Width(), rect.Height(),
                  parent ? parent->m_hWnd : nullptr, id);
}

bool CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return false;
  return plat::DestroyWindow(m_hWnd) != 0;
}

bool CWnd::Attach(HWND hwnd) {
  // Keeps the pairing one to one: an object holds one window and a window has one permanent
  // object.
  if (m_hWnd || !IsWindow(hwnd) || FromHandlePermanent(hwnd)) return false;
  m_hWnd = hwnd;
  SetWindowObject(hwnd, this);
  return true;
}

// Leaves the window procedure as it is; UnsubclassWindow is the call that restores the old one
// first.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd && GetWindowObject(hwnd) == this) SetWindowObject(hwnd, nullptr);
  m_hWnd = nullptr;
  return hwnd;
}

bool CWnd::SubclassWindow(HWND hwnd) {
  // Attaching comes first, so FrameworkWndProc finds the object from the first message it
  // receives. PreSubclassWindow runs with the handle set but with the old procedure still in
  // place.
  if (!Attach(hwnd)) return false;
  PreSubclassWindow();
  WNDPROC old = SetWindowProc(hwnd, &CWnd::FrameworkWndProc);
  // If the framework procedure was already installed, storing it as the fallback would make
  // DefWindowProc call back into this object without end.
  if (old != &CWnd::FrameworkWndProc) m_pfnSuper = old;
  return true;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
  return parent && SubclassWindow(plat::GetDlgItem(parent->m_hWnd, id));
}

HWND CWnd::UnsubclassWindow() {
  // The procedure is restored while m_hWnd is still set, since Detach clears it.
  if (m_pfnSuper) SetWindowProc(m_hWnd, m_pfnSuper);
  m_pfnSuper = nullptr;
  return Detach();
}

LRESULT CWnd::FrameworkWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hwnd);
  // Reached when the object has been detached but the window still uses this procedure.
  if (wnd == nullptr) return plat::DefWindowProc(hwnd, msg, wParam, lParam);
  // Handlers can cause nested messages to the same window. Saving the outer one means that a
  // WM_SIZE handler which triggers WM_SETTEXT can still call Default() and pass on WM_SIZE.
  const MSG saved = wnd->m_currentMsg;
  wnd->m_currentMsg = MSG{hwnd, msg, wParam, lParam, 0, {}};
  const LRESULT result = wnd->WindowProc(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // Last message of a window: the object lets go of it first, and PostNcDestroy comes last
    // because an override may delete the object. Nothing may touch wnd after that call.
    wnd->m_pfnSuper = nullptr;
    wnd->Detach();
    wnd->PostNcDestroy();
    return result;
  }
  // A window destroyed while handling the message may have taken its object along.
  if (FromHandlePermanent(hwnd) == wnd) wnd->m_currentMsg = saved;
  return result;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(msg, wParam, lParam, &result)) result = DefWindowProc(msg, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return m_pfnSuper ? CallWindowProc(m_pfnSuper, m_hWnd, msg, wParam, lParam)
                    : plat::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

// Sends the message now being handled to the old procedure with its original parameters, even if
// the handler changed its own copies.
LRESULT CWnd::Default() {
  return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

// Only a permanent object can take its own notifications; a control without one leaves them to the
// parent.
bool CWnd::ReflectToChild(HWND child, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* wnd = FromHandlePermanent(child);
  return wnd && wnd->OnChildNotify(msg, wParam, lParam, result);
}

bool CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) {
        *result = 0;
        return true;
      }
      // Unhandled commands skip the plain lookup below, as OnCommand has already searched the maps
      // by id and code.
      return false;
    case WM_NOTIFY: return OnNotify(wParam, lParam, result);
    case WM_DRAWITEM:
      if (lParam && ReflectToChild(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem, msg, wParam, lParam, result))
        return true;
      break;
    case WM_MEASUREITEM:
      // The block carries no handle, so the control is looked up by the id in wParam; an id of 0
      // goes straight to this window's map.
      if (lParam && wParam && ReflectToChild(plat::GetDlgItem(m_hWnd, static_cast<int>(wParam)), msg, wParam, lParam, result))
        return true;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // lParam names the control that scrolled; it is null for the window's own scroll bar, which
      // has no child to ask.
      if (lParam && ReflectToChild(reinterpret_cast<HWND>(lParam), msg, wParam, lParam, result)) return true;
      break;
    default: break;
  }
  const MsgMapEntry* e = FindEntry(msg, 0, 0);
  return e && e->thunk(this, wParam, lParam, result);
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  // No result pointer is passed here; OnChildNotify supplies a dummy so that the thunk can still
  // write one.
  if (control && ReflectToChild(control, WM_COMMAND, wParam, lParam, nullptr)) return true;
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

bool CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr) return false;
  if (ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, result)) return true;
  const MsgMapEntry* e = FindEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
  return e && e->thunk(this, wParam, lParam, result);
}

// Runs in the control, not the parent. For a button click it looks up 0xBC00 + 0x0111 = 0xBD11
// with code 0; for messages other than WM_COMMAND and WM_NOTIFY the code stays 0. False hands the
// message back to the parent.
bool CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  int code = 0;
  if (msg == WM_COMMAND) code = HIWORD(wParam);
  if (msg == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(lParam)->code;
  const MsgMapEntry* e = FindEntry(WM_REFLECT_BASE + msg, code, 0);
  LRESULT ignored = 0;
  return e && e->thunk(this, wParam, lParam, result ? result : &ignored);
}

bool CWnd::PreTranslateMessage(MSG*) { return false; }

// Asks the target window first, then its parents, up to but not including stop. A message without
// a window asks nobody and returns false.
bool CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd && hwnd != stop; hwnd = plat::GetParent(hwnd)) {
    if (CWnd* wnd = FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) return true;
    // The first window that is not a child is still asked, but the walk ends there and does not go
    // on to its owner.
    if (!(plat::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) break;
  }
  return false;
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return plat::SendMessage(m_hWnd, msg, wParam, lParam);
}

bool CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return plat::PostMessage(m_hWnd, msg, wParam, lParam) != 0;
}

CWnd* CWnd::GetParent() const { return FromHandle(plat::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(plat::GetOwner(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(plat::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(plat::GetWindow(m_hWnd, cmd)); }

CWnd* CWnd::GetTopLevelParent() const {
  HWND hwnd = m_hWnd;
  while (hwnd && (plat::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = plat::GetParent(hwnd);
  return FromHandle(hwnd);
}

void CWnd::SetDlgItemText(int id, const std::wstring& text) const {
  plat::SetWindowText(plat::GetDlgItem(m_hWnd, id), text);
}

std::wstring CWnd::GetDlgItemText(int id) const { return plat::GetWindowText(plat::GetDlgItem(m_hWnd, id)); }

void CWnd::SetDlgItemInt(int id, int value, bool isSigned) const {
  SetDlgItemText(id, isSigned ? std::to_wstring(value) : std::to_wstring(static_cast<unsigned>(value)));
}

// Accepts a field only if the number uses up the whole text: "42" gives 42, while "42x", an empty
// field or a number beyond the int range gives 0 with ok set to false. As 0 is also a valid value,
// callers need ok to tell them apart. The upper limit is INT32_MAX for unsigned reading too.
int CWnd::GetDlgItemInt(int id, bool* ok, bool isSigned) const {
  const std::wstring text = GetDlgItemText(id);
  size_t used = 0;
  long long value = 0;
  bool good = false;
  try {
    value = std::stoll(text, &used, 10);
    good = used == text.size() && (isSigned || value >= 0) && value >= INT32_MIN && value <= INT32_MAX;
  } catch (const std::exception&) {
    good = false;
  }
  if (ok) *ok = good;
  return good ? static_cast<int>(value) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) const { plat::CheckDlgButton(m_hWnd, id, check); }

UINT CWnd::IsDlgButtonChecked(int id) const { return plat::IsDlgButtonChecked(m_hWnd, id); }

// The ids of the group must run without gaps, as each id from first to last is set. A check
// outside the range clears them all.
void CWnd::CheckRadioButton(int first, int last, int check) const {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? 1 : 0);
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetStyle();
  // Bits are removed before others are added, so a bit named in both ends up set: 0x5 without 0x4
  // and with 0x2 becomes 0x3.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return false;
  plat::SetWindowLong(m_hWnd, GWL_STYLE, changed);
  // Non-zero flags make the window apply the change at once; the added ones keep its size, place,
  // order and activation as they were.
  if (flags) plat::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetExStyle();
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return false;
  plat::SetWindowLong(m_hWnd, GWL_EXSTYLE, changed);
  if (flags) plat::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CWnd::ClientToScreen(RECT* rect) const {
  // The client origin's screen position is the offset for both corners: with the origin at (100,
  // 50), left 10 and top 10 become 110 and 60.
  POINT p{0, 0};
  plat::ClientToScreen(m_hWnd, &p);
  *rect = RECT{rect->left + p.x, rect->top + p.y, rect->right + p.x, rect->bottom + p.y};
}

void CWnd::ScreenToClient(RECT* rect) const {
  // Here the offset is the screen's origin in client coordinates, so it is negative for a window
  // right of and below it.
  POINT p{0, 0};
  plat::ScreenToClient(m_hWnd, &p);
  *rect = RECT{rect->left + p.x, rect->top + p.y, rect->right + p.x, rect->bottom + p.y};
}

bool CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  return plat::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags) != 0;
}

CWnd* CWnd::SetFocus() { return FromHandle(plat::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(plat::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(plat::SetCapture(m_hWnd)); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return plat::SetTimer(m_hWnd, id, elapse, proc) ? id : 0;
}

int CWnd::RunModalLoop(DWORD) {
  m_inModalLoop = true;
  // Kept as a copy because WM_NCDESTROY clears m_hWnd, and the loop still has to notice that its
  // window is gone.
  const HWND self = m_hWnd;
  MSG msg;
  while (m_inModalLoop && IsWindow(self)) {
    // Looks without removing, so the idle hook gets its turn before the loop sleeps; GetMessage
    // below takes the message.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      const bool worked = RunIdleHook();
      // The hook may have ended the loop, and waiting now could sleep with nothing left to wake
      // it.
      if (!m_inModalLoop) break;
      // Looks again because a message may have arrived while the hook ran; it sleeps only if the
      // hook did nothing and the queue is still empty.
      if (!worked && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
      continue;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // The program is ending: leave the loop and let the outer loop see the quit too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      m_inModalLoop = false;
      break;
    }
    // A message taken by a window's PreTranslateMessage is neither translated nor dispatched.
    if (!WalkPreTranslateTree(nullptr, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  m_inModalLoop = false;
  return m_modalResult;
}

void CWnd::EndModalLoop(int result) {
  // Stored before the flag is cleared, since RunModalLoop returns it. The loop ends only after the
  // message being handled has returned.
  m_modalResult = result;
  if (m_inModalLoop) {
    m_inModalLoop = false;
    // Wakes the loop if it is waiting, so that it tests the flag again.
    PostMessage(WM_NULL);
  }
}
