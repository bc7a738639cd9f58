#pragma once
// The templates of a settings page made from its rows: each row a label with
// its field (and a small button beside it), or a check box across. The
// portrait and tall templates stack the rows in one column; the landscape
// template splits them into two columns, wide rows across both below them.
#include <cstdint>
#include <span>

namespace pageform {

// kLabelCheck: a label, then a check box with its own text in the field's place.
// kPicker: a label, then an owner-drawn picker button (colour, width).
// kButton: a push button of its own on the row.
// kRadio: a radio button across; the page's radio buttons form one group.
// kPickerPair: a label, then two pickers side by side (id and buttonId).
// kCheckPair: two check boxes side by side, label and id, checkText and buttonId.
// kCheckButton: a check box (label, id), then a push button (buttonText, buttonId).
// kButtonPair: two push buttons, label and id, buttonText and buttonId.
// kWideButton: a push button across the column.
// kCheckList: a list with a check box on each row, across the column, listRows rows high.
enum class Kind {
  kEdit, kReadOnly, kCheck, kLabelCheck, kDropList, kComboEdit, kPicker, kButton, kRadio, kPickerPair, kCheckPair,
  kCheckButton, kButtonPair, kWideButton, kCheckList
};

struct Row {
  Kind kind;
  int id;
  const wchar_t* label;  // a check box's own text
  int labelId = -1;
  int buttonId = 0;  // a button after the field; 0 none
  const wchar_t* buttonText = nullptr;
  const wchar_t* checkText = nullptr;  // kLabelCheck's box
  bool wide = false;  // two columns: across both, below them (a long check box text)
  int spinId = 0;     // kEdit: a spin button beside the field, 0 none
  int spinMin = 0;
  int spinMax = 0;
  bool tallOnly = false;  // only in the tall template
  int listRows = 0;       // kCheckList: its height in rows
  bool landscapeButtonOnly = false;  // landscape: only the button, across (label and field hidden)
  const wchar_t* roomyLabel = nullptr;  // the label in the landscape and tall templates, when another
  int choiceUnits = 0;  // kDropList: dialog units its longest choice needs beside its arrow; 0 the usual
};

// A spin button of a page and the edit it steps.
struct Spin {
  int editId;
  int spinId;
  int min;
  int max;
};

struct Templates {
  int32_t portrait;
  int32_t landscape;
  int32_t tall;
};

// Registers (replaces) the three templates of the page.
void RegisterPage(const Templates& ids, const wchar_t* caption, std::span<const Row> rows);
void RemovePage(const Templates& ids);
// The spin buttons of the page whose templates include that id; empty for none.
std::span<const Spin> PageSpins(int32_t templateId);

// A page that is one list (report view) over a row of push buttons.
struct ListButton {
  int id;
  const wchar_t* text;
};
void RegisterListPage(const Templates& ids, const wchar_t* caption, int listId, std::span<const ListButton> buttons);

}  // namespace pageform
