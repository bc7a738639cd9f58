/*
 * Turns a class's list of ON_ macros into a static table that connects message numbers to member
 * functions. DECLARE_MESSAGE_MAP goes into the class; BEGIN_MESSAGE_MAP, the entries and
 * END_MESSAGE_MAP go into its source file and together form one function that returns the table.
 * Each entry holds the values to match and a thunk that unpacks wParam and lParam into the
 * handler's arguments. CCmdTarget::FindEntry starts at the object's own map and follows the base
 * links, so an entry in a derived class hides a matching one in its base.
 */
#pragma once
// Per-class message maps: each class lists the messages, commands and
// notifications it handles; a lookup walks from the class to its bases.
#include <functional>

#include "platform/ui/message/messages.h"

// Only forward declared here: macros that name CWnd, CPoint or a handler's types need the full
// headers where they are expanded.
class CCmdTarget;
class CScrollBar;

namespace plat {

// Unpacks the message for one handler; false when the handler declined it.
using MsgThunk = bool (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct MsgMapEntry {
  UINT message;  // WM_COMMAND / WM_NOTIFY entries also match code and id range
  // High word of wParam for commands, NMHDR::code for notifications, 0 for other messages.
  int code;
  // First and last id both belong to the range; a single control has the same value in both.
  // Reflected entries leave them 0, as the id is not compared for them.
  UINT id;
  UINT lastId;
  // Null marks the end of the table, so a real entry must have one.
  MsgThunk thunk;
};

struct MsgMap {
  // A function rather than a pointer to the map, so that each map is built on first use and the
  // order in which source files are initialised does not matter. Null at the root ends the walk.
  const MsgMap* (*base)();
  const MsgMapEntry* entries;  // ended by an entry with a null thunk
};

// Notifications a control handles itself before its parent sees them.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Runs fn with the scroll message's sender seen as a scroll bar: the real one's
// object, else a view of the sender's handle valid during the call; null for null.
void WithScrollSender(HWND sender, const std::function<void(CScrollBar*)>& fn);

}  // namespace plat

// GetThisMessageMap is static and names one class's table, which derived maps link to, hence
// protected; GetMessageMap is virtual and gives the table of the object's real class. The macro
// ends in a private section, so members declared after it are private unless an access label
// follows.
#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const plat::MsgMap* GetThisMessageMap();      \
  const plat::MsgMap* GetMessageMap() const override;  \
                                                       \
 private:

// Opens GetThisMessageMap and the entry array, and must be closed by END_MESSAGE_MAP. The
// ThisClass alias is what the thunks cast to, and the assertion stops the build if the class is
// only forward declared.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const plat::MsgMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const plat::MsgMap* theClass::GetThisMessageMap() {                                \
    using ThisClass = theClass;                                                      \
    using TheBaseClass = baseClass;                                                  \
    static_assert(sizeof(ThisClass) > 0);                                            \
    static const plat::MsgMapEntry entries[] = {
// Adds the null-thunk entry that stops the search, then links the table to the base class. The
// entry macros bring their own trailing commas, so no commas or semicolons go between them.
#define END_MESSAGE_MAP()                                               \
  { 0, 0, 0, 0, nullptr }                                               \
  }                                                                     \
  ;                                                                     \
  static const plat::MsgMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                          \
  }

// Makes a lambda without captures, which converts to a plain MsgThunk pointer. It sits inside a
// member function of the class, so it may call private and protected handlers. The cast is
// unchecked; it holds because an entry is found only through the map of the target's own class or
// its bases. The body is variadic so that commas in it survive the preprocessor.
#define MV_MSG_THUNK(...)                                                                     \
  [](CCmdTarget* t_, plat::WPARAM w_, plat::LPARAM l_, plat::LRESULT* r_) -> bool {           \
    [[maybe_unused]] auto* self_ = static_cast<ThisClass*>(t_);                                 \
    (void)w_;                                                                                  \
    (void)l_;                                                                                  \
    (void)r_;                                                                                  \
    __VA_ARGS__                                                                                \
  }

// The handler gets both parameters raw, and what it returns becomes the result of the message.
#define ON_MESSAGE(msg, fn) {msg, 0, 0, 0, MV_MSG_THUNK(*r_ = self_->fn(w_, l_); return true;)},
// Matches code 0, which is also BN_CLICKED, so one entry serves a menu command and a button click
// with the same id. If ON_BN_CLICKED names that id too, the entry listed first wins.
#define ON_COMMAND(id, fn) {plat::WM_COMMAND, 0, id, id, MV_MSG_THUNK(self_->fn(); return true;)},
// The handler receives the id that fired: with a range of 100 to 104, a command from 102 calls
// fn(102).
#define ON_COMMAND_RANGE(id, idLast, fn) \
  {plat::WM_COMMAND, 0, id, idLast, MV_MSG_THUNK(self_->fn(plat::LOWORD(w_)); return true;)},
// The handler takes no arguments, so it cannot tell who called; use the range form when several
// controls share it.
#define ON_CONTROL(code, id, fn) {plat::WM_COMMAND, code, id, id, MV_MSG_THUNK(self_->fn(); return true;)},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
  {plat::WM_COMMAND, code, id, idLast, MV_MSG_THUNK(self_->fn(plat::LOWORD(w_)); return true;)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(plat::BN_CLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(plat::BN_SETFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(plat::EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(plat::EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(plat::EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(plat::CBN_SELCHANGE, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(plat::CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(plat::CBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(plat::LBN_SELCHANGE, id, fn)
// The handler writes its answer through the result pointer, and the message counts as handled
// whatever it writes. CWnd::WindowProc starts the result at 0, so leaving it alone answers 0.
#define ON_NOTIFY(code, id, fn)                                                           \
  {plat::WM_NOTIFY, code, id, id,                                                         \
   MV_MSG_THUNK(self_->fn(reinterpret_cast<plat::NMHDR*>(l_), r_); return true;)},
// The id passed on comes from the header and not from wParam, the same value that the lookup
// compared with the range.
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                        \
  {plat::WM_NOTIFY, code, id, idLast,                                                                \
   MV_MSG_THUNK(auto* h_ = reinterpret_cast<plat::NMHDR*>(l_);                                       \
                self_->fn(static_cast<plat::UINT>(h_->idFrom), h_, r_); return true;)},
// Belongs in the map of the control, not of its parent. The number becomes 0xBC00 + 0x004E =
// 0xBC4E, which keeps it apart from notifications the control receives from its own children. It
// reports the message as handled, so the parent's entry is not called.
#define ON_NOTIFY_REFLECT(code, fn)                                                       \
  {plat::WM_REFLECT_BASE + plat::WM_NOTIFY, code, 0, 0,                                   \
   MV_MSG_THUNK(self_->fn(reinterpret_cast<plat::NMHDR*>(l_), r_); return true;)},
// The handler decides: a non-zero return ends the search, while 0 lets the parent look in its own
// map.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                    \
  {plat::WM_REFLECT_BASE + plat::WM_NOTIFY, code, 0, 0,                                   \
   MV_MSG_THUNK(return self_->fn(reinterpret_cast<plat::NMHDR*>(l_), r_) != 0;)},
// Like ON_NOTIFY_REFLECT for WM_COMMAND codes: the control handles it and the parent's map is
// skipped.
#define ON_CONTROL_REFLECT(code, fn) \
  {plat::WM_REFLECT_BASE + plat::WM_COMMAND, code, 0, 0, MV_MSG_THUNK(self_->fn(); return true;)},
// A return of 0 passes the command on to the parent, so both can react to one event.
#define ON_CONTROL_REFLECT_EX(code, fn) \
  {plat::WM_REFLECT_BASE + plat::WM_COMMAND, code, 0, 0, MV_MSG_THUNK(return self_->fn() != 0;)},
// Calls the control's own MeasureItem and answers 1, so the parent's OnMeasureItem is not asked
// for this control.
#define ON_WM_MEASUREITEM_REFLECT()                                         \
  {plat::WM_REFLECT_BASE + plat::WM_MEASUREITEM, 0, 0, 0,                  \
   MV_MSG_THUNK(self_->MeasureItem(reinterpret_cast<plat::MEASUREITEMSTRUCT*>(l_)); *r_ = 1; return true;)},

// OnCreate's return value is the answer to WM_CREATE, so it decides what the creating code sees.
#define ON_WM_CREATE() \
  {plat::WM_CREATE, 0, 0, 0, MV_MSG_THUNK(*r_ = self_->OnCreate(reinterpret_cast<plat::CREATESTRUCT*>(l_)); return true;)},
#define ON_WM_DESTROY() {plat::WM_DESTROY, 0, 0, 0, MV_MSG_THUNK(self_->OnDestroy(); return true;)},
#define ON_WM_CLOSE() {plat::WM_CLOSE, 0, 0, 0, MV_MSG_THUNK(self_->OnClose(); return true;)},
#define ON_WM_PAINT() {plat::WM_PAINT, 0, 0, 0, MV_MSG_THUNK(self_->OnPaint(); return true;)},
#define ON_WM_TIMER() {plat::WM_TIMER, 0, 0, 0, MV_MSG_THUNK(self_->OnTimer(w_); return true;)},
// Width is the low word and height the high word: lParam 0x00C80140 gives 320 by 200.
#define ON_WM_SIZE()                                                                                 \
  {plat::WM_SIZE, 0, 0, 0,                                                                           \
   MV_MSG_THUNK(self_->OnSize(static_cast<plat::UINT>(w_), plat::LOWORD(static_cast<uintptr_t>(l_)), \
                              plat::HIWORD(static_cast<uintptr_t>(l_)));                             \
                return true;)},
// wParam goes to the handler as flags, and CPoint unpacks the position from lParam.
#define MV_MOUSE_ENTRY(msg, fn) \
  {msg, 0, 0, 0, MV_MSG_THUNK(self_->fn(static_cast<plat::UINT>(w_), CPoint(l_)); return true;)},
#define ON_WM_LBUTTONDOWN() MV_MOUSE_ENTRY(plat::WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() MV_MOUSE_ENTRY(plat::WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() MV_MOUSE_ENTRY(plat::WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() MV_MOUSE_ENTRY(plat::WM_MOUSEMOVE, OnMouseMove)
// Passes the key or character, then the low word of lParam (repeat count) and the high word
// (flags).
#define MV_KEY_ENTRY(msg, fn)                                                                     \
  {msg, 0, 0, 0,                                                                                  \
   MV_MSG_THUNK(self_->fn(static_cast<plat::UINT>(w_), plat::LOWORD(static_cast<uintptr_t>(l_)), \
                          plat::HIWORD(static_cast<uintptr_t>(l_)));                              \
                return true;)},
#define ON_WM_KEYDOWN() MV_KEY_ENTRY(plat::WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() MV_KEY_ENTRY(plat::WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() MV_KEY_ENTRY(plat::WM_CHAR, OnChar)
// The other window may have no object of its own, in which case FromHandle supplies a temporary
// wrapper, or null if there is no such window. Do not store the pointer beyond the call.
#define ON_WM_SETFOCUS() \
  {plat::WM_SETFOCUS, 0, 0, 0, MV_MSG_THUNK(self_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<plat::HWND>(w_))); return true;)},
#define ON_WM_KILLFOCUS() \
  {plat::WM_KILLFOCUS, 0, 0, 0, MV_MSG_THUNK(self_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<plat::HWND>(w_))); return true;)},
#define ON_WM_ENABLE() {plat::WM_ENABLE, 0, 0, 0, MV_MSG_THUNK(self_->OnEnable(w_ != 0); return true;)},
#define ON_WM_SHOWWINDOW() \
  {plat::WM_SHOWWINDOW, 0, 0, 0, MV_MSG_THUNK(self_->OnShowWindow(w_ != 0, static_cast<plat::UINT>(l_)); return true;)},
// The low word of wParam is the WA_ code and the high word tells whether the window is minimized;
// lParam is the other window.
#define ON_WM_ACTIVATE()                                                                            \
  {plat::WM_ACTIVATE, 0, 0, 0,                                                                      \
   MV_MSG_THUNK(self_->OnActivate(plat::LOWORD(w_), CWnd::FromHandle(reinterpret_cast<plat::HWND>(l_)), \
                                  plat::HIWORD(w_) != 0);                                           \
                return true;)},
#define ON_WM_SETTINGCHANGE()                                                                        \
  {plat::WM_SETTINGCHANGE, 0, 0, 0,                                                                  \
   MV_MSG_THUNK(self_->OnSettingChange(static_cast<plat::UINT>(w_), reinterpret_cast<const wchar_t*>(l_)); \
                return true;)},
// The sender is a CScrollBar whatever control sent it (trackbar, spin): handlers
// read its id or handle; null when the window's own scroll bar sent it.
#define MV_SCROLL_ENTRY(msg, fn)                                                                     \
  {msg, 0, 0, 0,                                                                                     \
   MV_MSG_THUNK(plat::WithScrollSender(reinterpret_cast<plat::HWND>(l_), [&](CScrollBar* s_) {      \
                  self_->fn(plat::LOWORD(w_), plat::HIWORD(w_), s_);                                 \
                });                                                                                  \
                return true;)},
#define ON_WM_VSCROLL() MV_SCROLL_ENTRY(plat::WM_VSCROLL, OnVScroll)
#define ON_WM_HSCROLL() MV_SCROLL_ENTRY(plat::WM_HSCROLL, OnHScroll)
#define ON_WM_WINDOWPOSCHANGED() \
  {plat::WM_WINDOWPOSCHANGED, 0, 0, 0, MV_MSG_THUNK(self_->OnWindowPosChanged(reinterpret_cast<plat::WINDOWPOS*>(l_)); return true;)},
// Answers 1 to say that the item was drawn. It runs in the parent, and only when the control's own
// object did not take the message.
#define ON_WM_DRAWITEM()                                                                         \
  {plat::WM_DRAWITEM, 0, 0, 0,                                                                   \
   MV_MSG_THUNK(self_->OnDrawItem(static_cast<int>(w_), reinterpret_cast<plat::DRAWITEMSTRUCT*>(l_)); \
                *r_ = 1; return true;)},
// wParam is the control's id; the handler fills in the block that lParam points to, and the answer
// is 1.
#define ON_WM_MEASUREITEM()                                                                            \
  {plat::WM_MEASUREITEM, 0, 0, 0,                                                                      \
   MV_MSG_THUNK(self_->OnMeasureItem(static_cast<int>(w_), reinterpret_cast<plat::MEASUREITEMSTRUCT*>(l_)); \
                *r_ = 1; return true;)},
