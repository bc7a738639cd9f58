#include "settings/common/PageForm.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace pageform {

namespace {

using Items = std::vector<DialogItemTemplate>;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = kShown | WS_TABSTOP;
constexpr int kPitch = 13;
// A one-column page of more rows than a small portrait screen holds at the
// usual pitch packs them closer, with lower fields.
constexpr size_t kRoomyRows = 12;
constexpr int kTightPitch = 10;
constexpr int kButtonWidth = 14;
constexpr int kMargin = 2;
constexpr int kSpinWidth = 10;
constexpr int kDozenUnits = 48;

// The spins of every registered page, by each of its template ids.
std::map<int32_t, std::vector<Spin>>& SpinRegistry() {
  static std::map<int32_t, std::vector<Spin>> registry;
  return registry;
}

struct Column {
  int x;
  int width;
};

// Rows whose text is on their own buttons have no label beside a field.
bool HasLabel(Kind kind) {
  switch (kind) {
    case Kind::kCheck:
    case Kind::kButton:
    case Kind::kWideButton:
    case Kind::kRadio:
    case Kind::kCheckPair:
    case Kind::kCheckButton:
    case Kind::kButtonPair:
    case Kind::kCheckList: return false;
    default: return true;
  }
}

// Dialog units a check box or button needs for its text: its box and room
// for wide letters (a label's four units a character would cut it).
int ButtonUnits(const wchar_t* text) { return text ? static_cast<int>(std::wcslen(text)) * 6 + 14 : 0; }
int LabelUnits(const wchar_t* text) { return text ? static_cast<int>(std::wcslen(text)) * 4 + 8 : 0; }

// Room for the longest label: four dialog units a character, a little more
// for capitals; at most share of the column, and never so much that a check
// box in a field's place loses its text.
int LabelWidth(std::span<const Row> rows, int columnWidth, double share) {
  int widest = 0;
  int field = 0;
  for (const Row& row : rows) {
    if (HasLabel(row.kind) && row.label)
      widest = std::max(widest, LabelUnits(row.label));
    if (row.kind == Kind::kLabelCheck) field = std::max(field, ButtonUnits(row.checkText));
  }
  return std::min({widest, static_cast<int>(columnWidth * share), columnWidth - field});
}

// Whether a row's buttons keep their texts in half a column of that width.
bool FitsNarrow(const Row& row, int columnWidth) {
  switch (row.kind) {
    case Kind::kCheckPair:
    case Kind::kCheckButton:
    case Kind::kButtonPair:
    case Kind::kButton:
      return std::max(ButtonUnits(row.label), ButtonUnits(row.kind == Kind::kCheckPair ? row.checkText : row.buttonText)) <=
             (columnWidth - kMargin) / 2;
    case Kind::kLabelCheck: return LabelUnits(row.label) + ButtonUnits(row.checkText) <= columnWidth;
    // An edit with a button beside it (a path, a place) keeps too little of a
    // column to show its text; another one needs about a dozen characters
    // (a value with its unit) beside its label.
    case Kind::kEdit:
    case Kind::kReadOnly:
      return row.buttonId == 0 && LabelUnits(row.label) + kDozenUnits + (row.spinId ? kSpinWidth : 0) <= columnWidth;
    // A drop-down shows its longest choice beside its arrow.
    case Kind::kDropList: return LabelUnits(row.label) + row.choiceUnits <= columnWidth;
    default: return true;
  }
}

// The pitches a row takes.
int Units(const Row& row) { return row.kind == Kind::kCheckList ? std::max(1, row.listRows) : 1; }

int Units(std::span<const Row> rows) {
  int units = 0;
  for (const Row& row : rows) units += Units(row);
  return units;
}

void AddRow(Items& items, const Row& row, Column column, int y, int labelWidth, int h = 12) {
  const int right = column.x + column.width;
  if (row.kind == Kind::kCheckList) {
    items.push_back({row.id, L"SysListView32", L"", column.x, y, column.width, h,
                     kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, 0});
    return;
  }
  if (row.kind == Kind::kCheck) {
    items.push_back({row.id, L"BUTTON", row.label, column.x, y, column.width, h, kTab | BS_AUTOCHECKBOX, 0});
    return;
  }
  if (row.kind == Kind::kRadio) {
    items.push_back({row.id, L"BUTTON", row.label, column.x, y, column.width, h, kTab | BS_AUTORADIOBUTTON, 0});
    return;
  }
  if (row.kind == Kind::kCheckPair || row.kind == Kind::kCheckButton || row.kind == Kind::kButtonPair) {
    const int half = (column.width - kMargin) / 2;
    const DWORD first = row.kind == Kind::kButtonPair ? BS_PUSHBUTTON : BS_AUTOCHECKBOX;
    items.push_back({row.id, L"BUTTON", row.label, column.x, y, half, h, kTab | first, 0});
    if (row.kind == Kind::kCheckPair)
      items.push_back({row.buttonId, L"BUTTON", row.checkText, right - half, y, half, h, kTab | BS_AUTOCHECKBOX, 0});
    else
      items.push_back({row.buttonId, L"BUTTON", row.buttonText, right - half, y, half, h, kTab | BS_PUSHBUTTON, 0});
    return;
  }
  if (row.kind == Kind::kButton || row.kind == Kind::kWideButton) {
    const int width = row.kind == Kind::kButton ? column.width / 2 : column.width;
    items.push_back({row.id, L"BUTTON", row.label, column.x, y, width, h, kTab | BS_PUSHBUTTON, 0});
    return;
  }
  items.push_back({row.labelId, L"STATIC", row.label ? row.label : L"", column.x, y + (h - 8) / 2, labelWidth - 2, 9,
                   kShown | SS_LEFT, 0});
  const int left = column.x + labelWidth;
  if (row.kind == Kind::kPickerPair) {
    const int half = (right - left - 2) / 2;
    items.push_back({row.id, L"BUTTON", L"", left, y, half, h, kTab, 0});
    items.push_back({row.buttonId, L"BUTTON", L"", right - half, y, half, h, kTab, 0});
    return;
  }
  const int fieldRight = row.buttonId ? right - kButtonWidth - 1 : right;
  switch (row.kind) {
    case Kind::kEdit:
    case Kind::kReadOnly: {
      DWORD style = kTab | WS_BORDER | ES_AUTOHSCROLL;
      if (row.kind == Kind::kReadOnly) style |= ES_READONLY;
      const int editRight = row.spinId ? fieldRight - kSpinWidth : fieldRight;
      items.push_back({row.id, L"EDIT", L"", left, y, editRight - left, h, style, 0});
      if (row.spinId)
        items.push_back({row.spinId, L"msctls_updown32", L"", editRight, y, kSpinWidth, h,
                         kShown | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0});
      break;
    }
    case Kind::kDropList:
    case Kind::kComboEdit: {
      const DWORD style = kTab | WS_VSCROLL | (row.kind == Kind::kDropList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
      items.push_back({row.id, L"COMBOBOX", L"", left, y, fieldRight - left, 90, style, 0});
      break;
    }
    case Kind::kLabelCheck:
      items.push_back({row.id, L"BUTTON", row.checkText, left, y, fieldRight - left, h, kTab | BS_AUTOCHECKBOX, 0});
      break;
    case Kind::kPicker:
      items.push_back({row.id, L"BUTTON", L"", left, y, fieldRight - left, h, kTab, 0});
      break;
    case Kind::kCheck:
    case Kind::kRadio:
    case Kind::kPickerPair:
    case Kind::kCheckPair:
    case Kind::kCheckButton:
    case Kind::kButtonPair:
    case Kind::kButton:
    case Kind::kWideButton:
    case Kind::kCheckList: break;
  }
  if (row.buttonId)
    items.push_back({row.buttonId, L"BUTTON", row.buttonText, right - kButtonWidth, y, kButtonWidth, 12,
                     kTab | BS_PUSHBUTTON, 0});
}

Items OneColumn(std::span<const Row> rows, int width) {
  Items items;
  const Column column{kMargin, width - 2 * kMargin};
  const int labelWidth = LabelWidth(rows, column.width, 0.5);
  const bool tight = static_cast<size_t>(Units(rows)) > kRoomyRows;
  const int pitch = tight ? kTightPitch : kPitch;
  int y = kMargin;
  for (const Row& row : rows) {
    AddRow(items, row, column, y, labelWidth, Units(row) > 1 ? Units(row) * pitch - 2 : pitch == kPitch ? 12 : pitch);
    y += Units(row) * pitch;
  }
  return items;
}

// Two columns: a row goes across both below them when asked, or when its buttons' texts need it.
bool IsWide(const Row& row, int columnWidth) {
  return row.wide || row.landscapeButtonOnly || !FitsNarrow(row, columnWidth);
}

Items TwoColumns(std::span<const Row> rows, int width) {
  Items items;
  const int half = (width - 3 * kMargin) / 2;
  std::vector<Row> narrow, wide;
  for (const Row& row : rows) (IsWide(row, half) ? wide : narrow).push_back(row);
  // The left column takes the first half of the pitches (the longer half).
  size_t split = 0;
  for (int units = 0; split < narrow.size() && 2 * units < Units(narrow); ++split) units += Units(narrow[split]);
  const std::span<const Row> all(narrow);
  const std::span<const Row> left = all.first(split), right = all.subspan(split);
  const Column columns[] = {{kMargin, half}, {2 * kMargin + half, half}};
  // A narrow column gives its labels more of its width.
  for (int c = 0; c < 2; ++c) {
    const std::span<const Row> part = c == 0 ? left : right;
    const int labelWidth = LabelWidth(part, half, 0.7);
    int y = kMargin;
    for (const Row& row : part) {
      AddRow(items, row, columns[c], y, labelWidth, Units(row) * kPitch - 1);
      y += Units(row) * kPitch;
    }
  }
  int y = kMargin + std::max(Units(left), Units(right)) * kPitch;
  const Column across{kMargin, width - 2 * kMargin};
  for (const Row& row : wide) {
    if (row.landscapeButtonOnly)
      items.push_back({row.buttonId, L"BUTTON", row.buttonText, across.x + across.width - kButtonWidth, y, kButtonWidth, 12,
                       kTab | BS_PUSHBUTTON, 0});
    else
      AddRow(items, row, across, y, LabelWidth(wide, across.width, 0.5));
    y += kPitch;
  }
  return items;
}

// Rows of the landscape template: the longer column and the wide rows.
size_t LandscapeRows(std::span<const Row> rows, int width) {
  std::vector<Row> narrow;
  size_t wide = 0;
  for (const Row& row : rows) {
    if (IsWide(row, (width - 3 * kMargin) / 2)) ++wide;
    else narrow.push_back(row);
  }
  size_t split = 0;
  int left = 0;
  for (; split < narrow.size() && 2 * left < Units(narrow); ++split) left += Units(narrow[split]);
  return static_cast<size_t>(std::max(left, Units(narrow) - left)) + wide;
}

// The rows with the labels the landscape and tall templates have.
std::vector<Row> RoomyLabels(std::span<const Row> rows) {
  std::vector<Row> out(rows.begin(), rows.end());
  for (Row& row : out)
    if (row.roomyLabel) row.label = row.roomyLabel;
  return out;
}

int Height(size_t rows) { return std::max(100, static_cast<int>(rows) * kPitch + 2 * kMargin); }
int OneColumnHeight(size_t rows) {
  return rows > kRoomyRows ? static_cast<int>(rows) * kTightPitch + 2 * kMargin : Height(rows);
}

}  // namespace

void RegisterPage(const Templates& ids, const wchar_t* caption, std::span<const Row> rows) {
  constexpr DWORD kPage = WS_CHILD;
  std::vector<Spin> spins;
  for (const Row& row : rows)
    if (row.kind == Kind::kEdit && row.spinId) spins.push_back(Spin{row.id, row.spinId, row.spinMin, row.spinMax});
  for (int32_t id : {ids.portrait, ids.landscape, ids.tall}) SpinRegistry()[id] = spins;
  std::vector<Row> common;
  for (const Row& row : rows)
    if (!row.tallOnly) common.push_back(row);
  RegisterDialogTemplate(FontDialogTemplate(ids.portrait, kPage, caption, 150, OneColumnHeight(static_cast<size_t>(Units(common))),
                                            OneColumn(common, 150)));
  const std::vector<Row> tall = RoomyLabels(rows), wide = RoomyLabels(common);
  RegisterDialogTemplate(FontDialogTemplate(ids.tall, kPage, caption, 150, OneColumnHeight(static_cast<size_t>(Units(tall))), OneColumn(tall, 150)));
  RegisterDialogTemplate(FontDialogTemplate(ids.landscape, kPage, caption, 208, Height(LandscapeRows(wide, 208)),
                                            TwoColumns(wide, 208)));
}

namespace {

Items ListOverButtons(int listId, std::span<const ListButton> buttons, int cx, int cy) {
  constexpr int kButtonHeight = 13;
  Items items = {{listId, L"SysListView32", L"", kMargin, kMargin, cx - 2 * kMargin, cy - kButtonHeight - 3 * kMargin,
                  kTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0}};
  const int count = static_cast<int>(buttons.size());
  const int width = count > 0 ? (cx - kMargin * (count + 1)) / count : 0;
  for (int i = 0; i < count; ++i)
    items.push_back({buttons[static_cast<size_t>(i)].id, L"BUTTON", buttons[static_cast<size_t>(i)].text,
                     kMargin + i * (width + kMargin), cy - kButtonHeight - kMargin, width, kButtonHeight,
                     kTab | BS_PUSHBUTTON, 0});
  return items;
}

}  // namespace

void RegisterListPage(const Templates& ids, const wchar_t* caption, int listId, std::span<const ListButton> buttons) {
  constexpr DWORD kPage = WS_CHILD;
  RegisterDialogTemplate(FontDialogTemplate(ids.portrait, kPage, caption, 150, 130, ListOverButtons(listId, buttons, 150, 130)));
  RegisterDialogTemplate(FontDialogTemplate(ids.tall, kPage, caption, 150, 170, ListOverButtons(listId, buttons, 150, 170)));
  RegisterDialogTemplate(FontDialogTemplate(ids.landscape, kPage, caption, 208, 100, ListOverButtons(listId, buttons, 208, 100)));
}

void RemovePage(const Templates& ids) {
  for (int32_t id : {ids.portrait, ids.landscape, ids.tall}) {
    RemoveDialogTemplate(id);
    SpinRegistry().erase(id);
  }
}

std::span<const Spin> PageSpins(int32_t templateId) {
  const auto found = SpinRegistry().find(templateId);
  if (found == SpinRegistry().end()) return {};
  return found->second;
}

}  // namespace pageform
