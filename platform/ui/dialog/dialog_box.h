#pragma once
// Dialog windows built from templates: creation of the controls in pixels from
// dialog units of the dialog font, dialog procedures, the modal loop run by
// DialogBox, EndDialog, default/cancel buttons and keyboard handling.
#include <functional>

#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

namespace plat {

using DLGPROC = intptr_t (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;
// Class name of dialog windows.
inline constexpr const wchar_t* kDialogClass = L"Dialog";

// Pixels per 4 horizontal and per 8 vertical dialog units of a font.
struct DialogUnits {
  int baseX = 6;
  int baseY = 13;
};
DialogUnits DialogUnitsOf(HFONT font);
RECT DialogUnitsToPixels(const DialogUnits& units, int x, int y, int cx, int cy);

// Creates the dialog (hidden unless WS_VISIBLE) and its controls, then sends
// WM_INITDIALOG. proc may be null for dialogs run by a framework object.
HWND CreateDialogIndirectParam(const DialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM initParam);
// Modal: disables the owner, runs the loop until EndDialog; -1 when the dialog cannot be created.
intptr_t DialogBoxIndirectParam(const DialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND dialog, intptr_t result);
// Whether EndDialog was called and with which result.
bool IsDialogEnded(HWND dialog, intptr_t* result = nullptr);
// Keyboard navigation and Enter/Escape of a dialog; dispatches the message when it belongs to the dialog.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog's font and units as created.
DialogUnits GetDialogUnits(HWND dialog);
BOOL MapDialogRect(HWND dialog, RECT* rect);
// Check state of a button of the dialog (BST_*); 0 when there is no such button.
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// Next (or previous) enabled visible WS_TABSTOP control after from.
HWND GetNextDlgTabItem(HWND dialog, HWND from, bool previous);

// Pumps messages while keepGoing() holds; preTranslate may consume a message.
// A WM_QUIT ends the loop and is posted again for the outer loop. Returns false on quit.
bool RunMessageLoopWhile(const std::function<bool()>& keepGoing, const std::function<bool(MSG*)>& preTranslate);
// The same for a modal dialog or box: counted while it runs.
bool RunModalLoopWhile(HWND dialog, const std::function<bool()>& keepGoing, const std::function<bool(MSG*)>& preTranslate);
// How many modal loops this thread runs now: a window destroyed from inside
// one would leave the handler that opened it running on a freed object.
int GetModalLoopDepth();
// The dialog of this thread's innermost modal loop; null when none runs.
HWND GetInnermostModalDialog();
// After a modal dialog ends: the window that was active when it opened gets the
// activation back while it can take it (an outer dialog of the same owner),
// else the owner.
void ReturnActivation(HWND before, HWND owner, HWND dialog);

}  // namespace plat
