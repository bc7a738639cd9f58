/*
 * Fills in item and dialog template records from ids, texts, rectangles in dialog units and fixed
 * style bits, so that a dialog can be written as a list of calls.
 */
#include "dialogs/app/common/DialogTemplates.h"

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/frame_wnd.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace dlgt {

namespace {
// Without WS_VISIBLE a control would be created hidden.
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
}

DialogItemTemplate Label(int id, int x, int y, int cx, int cy, const wchar_t* text) {
  return {id, L"STATIC", text, x, y, cx, cy, kShown | SS_LEFT, 0};
}

DialogItemTemplate Button(int id, int x, int y, int cx, int cy, const wchar_t* text, bool isDefault) {
  return {id, L"BUTTON", text, x, y, cx, cy, kShown | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0};
}

DialogItemTemplate CheckBox(int id, int x, int y, int cx, int cy, const wchar_t* text) {
  return {id, L"BUTTON", text, x, y, cx, cy, kShown | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
}

// The box starts empty, and ES_AUTOHSCROLL lets typing run on past its right edge.
DialogItemTemplate TextEdit(int id, int x, int y, int cx, int cy) {
  return {id, L"EDIT", L"", x, y, cx, cy, kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0};
}

// The items are taken by value and moved on, so a caller's temporary list is not copied.
DialogTemplate Dialog(int id, const wchar_t* caption, int cx, int cy, Items items) {
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, caption, cx, cy, std::move(items));
}

}  // namespace dlgt
