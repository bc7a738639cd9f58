/*
 * Builds dialog windows and their controls from templates and gives them keyboard navigation, a
 * default button and modal loops. A DialogState attached to each window during its creation holds
 * the procedure, font, units, default button and result that the other functions look up. Creation
 * runs in a fixed order, as each step uses the one before: font, units, window rectangle,
 * controls, default button, WM_INITDIALOG, first focus. EndDialog only records the result and
 * hides the window; the loop condition notices through IsDialogEnded, and the modal caller then
 * restores the owner and destroys the dialog.
 */
#include "platform/ui/dialog/dialog_box.h"

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <utility>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

namespace plat {
namespace {

// What a dialog window keeps beside its controls.
class DialogState : public ControlState {
 public:
  DLGPROC proc = nullptr;
  LPARAM initParam = 0;
  // Meaningful only once ended is true.
  intptr_t result = 0;
  bool ended = false;
  // Starts as IDOK, so Enter aims at OK when the template marks no default button.
  int defId = IDOK;
  HFONT font = nullptr;
  DialogUnits units;
};

// Null when the window has no state or a state of another type, so callers must test it.
std::shared_ptr<DialogState> StateOf(HWND hwnd) { return std::dynamic_pointer_cast<DialogState>(GetControlState(hwnd)); }

void RegisterDialogClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = &DefDlgProc;
  wc.cbWndExtra = 12;
  wc.background = GetSysColor(COLOR_BTNFACE);
  wc.lpszClassName = kDialogClass;
  RegisterClass(wc);
}

// State set up before the first message reaches the dialog.
struct PendingDialog {
  std::shared_ptr<DialogState> state;
  void (*chainHook)(HWND, void*) = nullptr;
  void* chainContext = nullptr;
};

// The control's own visible bit: a dialog still hidden while it starts has tab stops too.
bool IsTabStop(HWND hwnd) {
  const auto style = GetWindowLong(hwnd, GWL_STYLE);
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The old button is demoted before defId changes, as its id would be lost afterwards and two
// buttons could look like the default. Only push buttons answer with these dialog codes, so an id
// that names another control or none is still stored without restyling anything.
void SetDefaultButton(HWND dialog, int id, DialogState& state) {
  if (HWND old = GetDlgItem(dialog, state.defId); old && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  state.defId = id;
  if (HWND now = GetDlgItem(dialog, id); now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
    SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// Dialog units from the item's top to the nearest item below it that shares
// its columns (one a line or more below: an item nearer stands in its place).
int RoomBelow(const DialogItemTemplate& item, const DialogTemplate& tmpl) {
  constexpr int kLine = 8;
  // The item's own height is the upper limit. For an item at y 10 with height 60 and others in its
  // columns at y 12 and y 26, the first is nearer than a line and is ignored, and the second gives
  // 16.
  int room = item.cy;
  for (const DialogItemTemplate& other : tmpl.items)
    if (other.y >= item.y + kLine && other.x < item.x + item.cx && item.x < other.x + other.cx)
      room = std::min(room, other.y - item.y);
  return room;
}

int ControlHeight(const DialogItemTemplate& item, const DialogTemplate& tmpl, const RECT& r, const DialogUnits& units) {
  std::wstring cls = item.className;
  for (wchar_t& c : cls) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  // A drop-down combo's template height is its dropped height; closed it is
  // one line, never reaching into the row below it.
  if (cls == L"combobox" && (item.style & 0x3) != CBS_SIMPLE) {
    const RECT room = DialogUnitsToPixels(units, item.x, item.y, item.cx, RoomBelow(item, tmpl));
    // With baseY 16, a combo 60 units high and the next row 16 units below, the choices are 120,
    // 24 and 32 pixels, so it becomes 24 high. With the next row only 10 units below, the room of
    // 20 wins.
    return std::min<int>({r.Height(), units.baseY + 8, room.Height()});
  }
  return r.Height();
}

void CreateControls(HWND dialog, const DialogTemplate& tmpl, const DialogState& state) {
  for (const DialogItemTemplate& item : tmpl.items) {
    const RECT r = DialogUnitsToPixels(state.units, item.x, item.y, item.cx, item.cy);
    const int height = ControlHeight(item, tmpl, r, state.units);
    HWND child = CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r.left, r.top,
                                r.Width(), height, dialog, item.id);
    if (child && state.font) SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    // Only a shortened combo differs here; it is told the template's full height so that its list
    // can still drop that far.
    if (child && height != r.Height()) {
      SendMessage(child, CB_MV_SETDROPHEIGHT, static_cast<WPARAM>(r.Height()), 0);
    }
    const auto type = item.style & BS_TYPEMASK;
    // Other control classes use the same low style bits for their own purposes, so the dialog code
    // must confirm a push button. If several are marked as default, the last one in the template
    // wins.
    if (child && type == BS_DEFPUSHBUTTON && SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
      const_cast<DialogState&>(state).defId = item.id;
    }
  }
}

// The template's size is that of the client area, so the frame is added around it: a 200 by 100
// client with a 24 pixel caption gives a 202 by 126 window.
RECT DialogWindowRect(const DialogTemplate& tmpl, const DialogUnits& units, HWND owner) {
  const RECT client = DialogUnitsToPixels(units, tmpl.x, tmpl.y, tmpl.cx, tmpl.cy);
  int width = client.Width();
  int height = client.Height();
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a plain
  // border would otherwise pass as a caption.
  if ((tmpl.style & WS_CAPTION) == WS_CAPTION) {
    width += 2;
    height += 2 + GetSystemMetrics(SM_CYCAPTION);
  } else if (tmpl.style & WS_BORDER) {
    width += 2;
    height += 2;
  }
  if (tmpl.style & DS_CENTER) {
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{x, y, x + width, y + height};
  }
  POINT origin{client.left, client.top};
  // A popup's position is relative to the owner's client area and must become a screen position; a
  // child's stays relative to its parent.
  if ((tmpl.style & WS_CHILD) == 0 && owner) ClientToScreen(owner, &origin);
  return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

void AttachPending(HWND hwnd, void* context) {
  auto* pending = static_cast<PendingDialog*>(context);
  SetControlState(hwnd, pending->state);
  if (pending->chainHook) pending->chainHook(hwnd, pending->chainContext);
}

}  // namespace

DialogUnits DialogUnitsOf(HFONT font) {
  static constexpr std::wstring_view kLetters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const SIZE extent = MeasureText(font, kLetters);
  DialogUnits units;
  // The sample has 52 letters, so dividing by 26 gives twice the average width, and adding 1
  // before halving rounds it. An extent of 390 gives 15, then 8. The minimum of 1 keeps controls
  // from collapsing to nothing when the measurement is zero.
  units.baseX = std::max(1, static_cast<int>((extent.cx / 26 + 1) / 2));
  units.baseY = std::max(1, static_cast<int>(extent.cy));
  return units;
}

// Position and size are truncated separately, so an edge can fall a pixel short of the same point
// converted directly: with baseX 7, x 10 and cx 50 give 17 + 87 = 104, while x 60 alone gives 105.
RECT DialogUnitsToPixels(const DialogUnits& u, int x, int y, int cx, int cy) {
  const int left = x * u.baseX / 4;
  const int top = y * u.baseY / 8;
  return RECT{left, top, left + cx * u.baseX / 4, top + cy * u.baseY / 8};
}

HWND CreateDialogIndirectParam(const DialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM initParam) {
  static std::once_flag once;
  // The window class is registered once per process, even if several threads create their first
  // dialog together.
  std::call_once(once, RegisterDialogClass);
  auto state = std::make_shared<DialogState>();
  state->proc = proc;
  state->initParam = initParam;
  if (tmpl.style & DS_SETFONT) {
    // Converts points to pixels with rounding: 8 points at 96 dpi give -(768 + 36) / 72 = -11. By
    // the LOGFONT convention a negative height means the character height, without internal
    // leading.
    const int height = -(tmpl.pointSize * GetScreenConfig().dpi + 36) / 72;
    state->font = CreateLayoutFont(tmpl.fontFace, height, 400);
  }
  state->units = DialogUnitsOf(state->font);
  const RECT r = DialogWindowRect(tmpl, state->units, owner);
  // The framework's own creation hook (attaching its object) runs after the state is in place.
  PendingDialog pending{state, nullptr, nullptr};
  // Takes over the hook the caller set, because the next line installs this function's own in its
  // place; AttachPending calls the taken one.
  TakeCreationHook(&pending.chainHook, &pending.chainContext);
  SetCreationHook(&AttachPending, &pending);
  // Created hidden, so that the dialog does not appear before its controls exist and WM_INITDIALOG
  // has filled them.
  const DWORD style = tmpl.style & ~WS_VISIBLE;
  HWND dialog = CreateWindowEx(tmpl.exStyle, kDialogClass, tmpl.caption, style, r.left, r.top, r.Width(), r.Height(),
                               owner, 0);
  if (dialog == nullptr) return nullptr;
  if (state->font) SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
  CreateControls(dialog, tmpl, *state);
  // Needed even when defId is still IDOK, as a plain OK button gets its default look here.
  SetDefaultButton(dialog, state->defId, *state);
  const LRESULT focusDefault = SendMessage(dialog, WM_INITDIALOG, 0, initParam);
  // The WM_INITDIALOG handler may have destroyed the window.
  if (!IsWindow(dialog)) return nullptr;
  // A handler that has set the focus itself answers zero, and its choice is kept.
  if (focusDefault) {
    if (HWND first = GetNextDlgTabItem(dialog, nullptr, false)) SetFocus(first);
  }
  if (tmpl.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// Returns true when keepGoing turns false and false on WM_QUIT. A message for which preTranslate
// returns true is not dispatched.
bool RunMessageLoopWhile(const std::function<bool()>& keepGoing, const std::function<bool(MSG*)>& preTranslate) {
  MSG msg;
  while (keepGoing()) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      const bool worked = RunIdleHook();
      // Idle work can change the condition or post messages, so both are checked again before the
      // thread sleeps; otherwise it could wait although there is something to do.
      if (!keepGoing()) break;
      if (!worked && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
      continue;
    }
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has removed WM_QUIT, so it is posted again with its exit code to end the outer
      // loops as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (preTranslate && preTranslate(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

namespace {
// Dialogs whose modal loops are running on this thread, the innermost last.
thread_local std::vector<HWND> t_modalDialogs;
}  // namespace

bool RunModalLoopWhile(HWND dialog, const std::function<bool()>& keepGoing, const std::function<bool(MSG*)>& preTranslate) {
  // The destructor pops the entry on every way out, exceptions included, so the stack always
  // matches the running loops.
  struct SDepth {
    explicit SDepth(HWND dialog) { t_modalDialogs.push_back(dialog); }
    ~SDepth() { t_modalDialogs.pop_back(); }
  } depth(dialog);
  return RunMessageLoopWhile(keepGoing, preTranslate);
}

int GetModalLoopDepth() { return static_cast<int>(t_modalDialogs.size()); }

HWND GetInnermostModalDialog() { return t_modalDialogs.empty() ? nullptr : t_modalDialogs.back(); }

// Takes the same steps as CDialog::DoModal, but for a dialog with a plain procedure: the loop
// offers messages to this dialog alone for key handling. Returns -1 if the dialog could not be
// created.
intptr_t DialogBoxIndirectParam(const DialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM initParam) {
  const HWND before = GetActiveWindow();
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  HWND dialog = CreateDialogIndirectParam(tmpl, owner, proc, initParam);
  intptr_t result = -1;
  if (dialog) {
    if (!IsDialogEnded(dialog)) ShowWindow(dialog, SW_SHOW);
    RunModalLoopWhile(dialog, [dialog] { return IsWindow(dialog) && !IsDialogEnded(dialog); },
                      [dialog](MSG* msg) { return IsDialogMessage(dialog, msg) != 0; });
    if (!IsDialogEnded(dialog, &result)) result = IDCANCEL;
  }
  // Enabled before the dialog is destroyed, so that the owner can take the activation back.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
  ReturnActivation(before, owner, dialog);
  return result;
}

// Call it after the owner is enabled and the dialog is gone. Either window may have been destroyed
// meanwhile, hence the checks.
void ReturnActivation(HWND before, HWND owner, HWND dialog) {
  // Nested dialogs share the frame as owner: the frame is still disabled by the
  // outer one, which must get the input (and a close's cancel) again.
  if (before && before != dialog && before != owner && IsWindow(before) && IsWindowEnabled(before) &&
      IsWindowVisible(before)) {
    SetForegroundWindow(before);
    return;
  }
  if (owner && IsWindow(owner)) SetForegroundWindow(owner);
}

// The window must outlive this call, because the modal caller still reads the result from its
// state. A second call before then replaces the result.
BOOL EndDialog(HWND dialog, intptr_t result) {
  auto state = StateOf(dialog);
  if (!state) return FALSE;
  state->result = result;
  state->ended = true;
  ShowWindow(dialog, SW_HIDE);
  PostMessage(dialog, WM_NULL, 0, 0);  // wakes the loop
  return TRUE;
}

// The result is written only if the dialog has ended, so a caller's preset value survives
// otherwise. A window without dialog state gives false, which is why the loop conditions test
// IsWindow too.
bool IsDialogEnded(HWND dialog, intptr_t* result) {
  auto state = StateOf(dialog);
  if (!state) return false;
  if (result && state->ended) *result = state->result;
  return state->ended;
}

DialogUnits GetDialogUnits(HWND dialog) {
  auto state = StateOf(dialog);
  return state ? state->units : DialogUnitsOf(nullptr);
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect || !IsWindow(dialog)) return FALSE;
  *rect = DialogUnitsToPixels(GetDialogUnits(dialog), rect->left, rect->top, rect->Width(), rect->Height());
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button ? static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

// Starts after from and wraps round, trying from itself last, so a lone tab stop is returned
// again. With five children and from at index 3, the order is 4, 0, 1, 2, 3. If from is null or
// not among the children, the search starts at the first child, or at the last when going
// backwards.
HWND GetNextDlgTabItem(HWND dialog, HWND from, bool previous) {
  std::vector<HWND> children = GetChildren(dialog);
  if (previous) std::reverse(children.begin(), children.end());
  auto start = std::find(children.begin(), children.end(), from);
  const size_t n = children.size();
  const size_t first = start == children.end() ? 0 : static_cast<size_t>(start - children.begin()) + 1;
  for (size_t k = 0; k < n; ++k) {
    HWND c = children[(first + k) % n];
    if (IsTabStop(c)) return c;
  }
  return nullptr;
}

// Messages for the dialog and its children are fully handled here, dispatch included, so after
// TRUE the caller must not dispatch them again. FALSE leaves the message to the caller.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    // The control that gets the key says which keys it wants; a break below then passes the key on
    // to it by normal dispatch.
    const LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    switch (msg->wParam) {
      case VK_TAB:
        if (code & DLGC_WANTTAB) break;
        SendMessage(dialog, WM_NEXTDLGCTL, GetAsyncKeyState(0x10) < 0 ? 1 : 0, 0);
        return TRUE;
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND focus = GetFocus();
        int id = LOWORD(static_cast<uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0)));
        // A focused push button takes Enter in place of the default one.
        if (focus && (SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) id = GetDlgCtrlID(focus);
        HWND button = GetDlgItem(dialog, id);
        // The key is swallowed, so a disabled button cannot be triggered from the keyboard.
        if (button && !IsWindowEnabled(button)) return TRUE;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
      }
      case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS) break;
        // The button need not exist: without one, the command is still sent with a null handle, so
        // Escape works in dialogs that have no Cancel button.
        HWND button = GetDlgItem(dialog, IDCANCEL);
        if (button && !IsWindowEnabled(button)) return TRUE;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
      }
      default: break;
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

// The dialog's own procedure goes first, and a nonzero answer from it stops the default handling
// below.
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto state = StateOf(hwnd);
  if (state && state->proc) {
    if (state->proc(hwnd, msg, wParam, lParam)) {
      // Plain dialog procedures answer through the result slot for messages that need one.
      if (msg == WM_INITDIALOG || msg == WM_GETDLGCODE) return TRUE;
      return GetWindowLong(hwnd, DWL_MSGRESULT);
    }
  }
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    // The id travels in the low word with DC_HASDEFID above it, so readers must take LOWORD, as
    // IsDialogMessage does.
    case DM_GETDEFID: return state ? MAKELONG(static_cast<WORD>(state->defId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) SetDefaultButton(hwnd, static_cast<int>(wParam), *state);
      return TRUE;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // Closing acts as a click on Cancel and is refused while that button is disabled. The
      // command is posted, so it runs after the current message, and its handler decides whether
      // the dialog ends.
      if (!cancel || IsWindowEnabled(cancel)) PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target) {
        SetFocus(target);
        // Selects the whole text of an edit on arrival, so that typing replaces it.
        if (SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(target, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case WM_COMMAND:
      // A plain dialog without a procedure ends on its OK and Cancel buttons.
      if (state && !state->proc && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && GetWindowObject(hwnd) == nullptr) {
        EndDialog(hwnd, LOWORD(wParam));
      }
      return 0;
    // The dialog itself claims no keys, so Tab, Enter and Escape keep their dialog meaning while
    // it has the focus.
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace plat
