/*
 * Moves text between combo boxes and string lists that serve as histories. Reading a box puts its
 * text at the head of the list, and filling a box writes the list out in order, so item 0 is the
 * latest entry. Reading does not touch the box's items; they show the new order only after the
 * next fill.
 */
#include "app/ui/shell/ComboHistory.h"

#include "core/io/PathText.h"
#include "core/lists/StrList.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

LRESULT Send(HWND combo, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessage(combo, msg, wParam, lParam); }

LPARAM Text(const std::wstring& s) { return reinterpret_cast<LPARAM>(s.c_str()); }

void AddAll(const CStrList& list, HWND combo) {
  for (int i = 0; i < list.GetSize(); ++i) Send(combo, CB_ADDSTRING, 0, Text(list.GetAt(i)));
}

}  // namespace

void AddRecent(CStrList& list, const std::wstring& text) {
  if (text.empty()) return;
  // Goes from the end because RemoveAt moves the later entries down; counting up would skip the
  // entry behind each removed one.
  for (int i = list.GetSize() - 1; i >= 0; --i) {
    if (list.GetAt(i) == text) list.RemoveAt(i);
  }
  list.InsertAt(0, text);
}

void GetFirstOrEmpty(std::wstring& out, const CStrList& list) { out = list.IsEmpty() ? std::wstring() : list.GetAt(0); }

void FillComboFromStringList(const CStrList& list, const wchar_t* selected, HWND combo) {
  Send(combo, CB_RESETCONTENT);
  AddAll(list, combo);
  std::wstring shown;
  if (selected) shown = selected;
  else GetFirstOrEmpty(shown, list);
  SetWindowText(combo, shown);
}

void ReadComboText(CStrList& list, std::wstring& out, HWND combo, bool trim) {
  std::wstring text = GetWindowText(combo);
  if (trim) TrimString(text);
  AddRecent(list, text);
  out = text;
}

void FillComboAndSelect(const CStrList& list, HWND combo, const std::wstring& text) {
  AddAll(list, combo);
  const auto match = static_cast<int>(Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Text(text)));
  // The style's value contains the bits of the two other combo styles, so the whole mask is
  // compared, not one bit.
  const bool dropList = (GetWindowLong(combo, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
  if (dropList) {
    if (match >= 0) Send(combo, CB_SETCURSEL, static_cast<WPARAM>(match));
    else if (Send(combo, CB_GETCOUNT) > 0) Send(combo, CB_SETCURSEL, 0);
    return;
  }
  // A miss passes -1, which clears the selection. The text is set afterwards because selecting an
  // item overwrites the edit field.
  Send(combo, CB_SETCURSEL, static_cast<WPARAM>(match));
  SetWindowText(combo, text);
}
