/*
 * Answers which command a key or button triggers, from rows kept in one Tables object. The map and
 * task-editing rows start from kDefaults; BuildKeyAssignmentTable copies the map rows, lays the
 * stored actions over them and appends the user's keys, and MapMode then returns that copy.
 * Current picks the map or the task-editing rows, and both Find functions search its choice.
 * Pictures and shell names are written by row id into all three vectors. A row pointer or table
 * reference should not be kept across a rebuild or a release of the assignments.
 */
#include "app/ui/commands/KeyTable.h"

#include <cwctype>

#include "app/ui/commands/CommandTable.h"
#include "app/ui/shell/HardwareKeys.h"
#include "app/ui/shell/UiHost.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/screen/IconBitmap.h"
#include "core/screen/ScreenMetrics.h"
#include "core/text/NumberText.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/icon.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"

namespace {

// Hardware button rows are numbered from the key code: 193 .. 207 -> 30205 .. 30219.
constexpr int32_t kButtonRowOffset = 30012;

struct DefaultRow {
  int32_t id;
  const wchar_t* text;
  int32_t keyCode;
  int32_t mapAction;
  int32_t editAction;
};

// The order matters beyond this table: saved actions are matched to the rows by position, so a row
// inserted in the middle would shift the user's stored assignments.
constexpr DefaultRow kDefaults[kBuiltInKeyRows] = {
    {30200, L"Up", 38, 30306, 30301},      {30201, L"Down", 40, 30305, 30302},  {30202, L"Left", 37, 30304, -1},
    {30203, L"Right", 39, 30303, -1},      {30204, L"Enter", 13, 30330, 30330}, {30205, L"", 0xC1, 30320, -1},
    {30206, L"", 0xC2, 30319, -1},         {30207, L"", 0xC3, 30325, -1},       {30208, L"", 0xC4, 30327, -1},
    {30209, L"", 0xC5, -1, -1},            {30210, L"", 0xC6, -1, -1},          {30211, L"", 0xC7, -1, -1},
    {30212, L"", 0xC8, -1, -1},            {30213, L"", 0xC9, -1, -1},          {30214, L"", 0xCA, -1, -1},
    {30215, L"", 0xCB, -1, -1},            {30216, L"", 0xCC, -1, -1},          {30217, L"", 0xCD, -1, -1},
    {30218, L"", 0xCE, -1, -1},            {30219, L"", 0xCF, -1, -1},          {30220, L"Tool btn 1", -1, 30300, 30300},
    {30221, L"Tool btn 2", -2, 30323, 31000}, {30222, L"Tool btn 3", -3, 30307, 31001},
    {30223, L"Tool btn 4", -4, 30303, 31002}, {30224, L"Tool btn 5", -5, 30315, 31003},
};

std::vector<KeyRow> BuiltIn(bool taskEdit) {
  std::vector<KeyRow> rows;
  for (const DefaultRow& d : kDefaults) {
    rows.push_back(KeyRow{d.id, -1, d.text, d.keyCode, taskEdit ? d.editAction : d.mapAction, 0});
  }
  return rows;
}

// The assignments count only while built is true; until then the map rows serve the map mode.
struct Tables {
  std::vector<KeyRow> map = BuiltIn(false);
  std::vector<KeyRow> taskEdit = BuiltIn(true);
  std::vector<KeyRow> assignments;
  bool built = false;
  bool editing = false;
  plat::HIMAGELIST images = nullptr;
  int32_t userKeyImage = -1;
};

// Created at the first call, so the tables are ready whichever function is called first.
Tables& KeyTables() {
  static Tables tables;
  return tables;
}

std::vector<KeyRow>& MapMode() { return KeyTables().built ? KeyTables().assignments : KeyTables().map; }
std::vector<KeyRow>& Current() { return KeyTables().editing ? KeyTables().taskEdit : MapMode(); }

bool IsNavigationKey(int32_t key) { return key == static_cast<int32_t>(plat::VK_RETURN) ||
         (key >= static_cast<int32_t>(plat::VK_LEFT) && key <= static_cast<int32_t>(plat::VK_DOWN)); }

// Settings hold actions as 16 bits without sign: 65535 comes back as -1, no action, while command
// ids such as 30300 stay as they are.
int32_t Signed(uint16_t value) { return static_cast<int16_t>(value); }


}  // namespace

std::wstring UserKeyText(int32_t keyCode) {
  std::wstring format;
  Translate(format, 45494, L"Key: %s");
  // A translation without the placeholder is kept as it is, and the key's name is then not shown.
  const size_t at = format.find(L"%s");
  if (at != std::wstring::npos) format.replace(at, 2, KeyName(keyCode));
  return format;
}

const std::vector<KeyRow>& CurrentKeyTable() { return Current(); }
const std::vector<KeyRow>& MapKeyTable() { return MapMode(); }
const std::vector<KeyRow>& TaskEditKeyTable() { return KeyTables().taskEdit; }

void FreeKeyAssignmentTable() {
  KeyTables().assignments.clear();
  KeyTables().built = false;
}

void BuildKeyAssignmentTable() {
  FreeKeyAssignmentTable();
  if (g_settings == nullptr) return;
  const std::vector<uint16_t> kbdMap = g_settings->dialogs.kbdMap;
  const std::vector<uint16_t> assignments = g_settings->dialogs.assignments;
  const int n = static_cast<int>(kbdMap.size());
  const int a = static_cast<int>(assignments.size());
  // The stored list has the built-in rows first and the user keys last. With 27 actions and 2 user
  // keys, d is 25 and the keys use 25 and 26; with 22 actions, d is 20 and the last five built-in
  // rows keep their defaults.
  const int d = a - n;  // assignments that belong to built-in rows
  std::vector<KeyRow> rows = KeyTables().map;
  for (int k = 0; k < kBuiltInKeyRows && k < d; ++k) rows[static_cast<size_t>(k)].action = Signed(assignments[static_cast<size_t>(k)]);
  for (int j = 0; j < n; ++j) {
    int32_t code = kbdMap[static_cast<size_t>(j)];
    NormalizeKeyCode(code);
    const int index = d + j;
    // With fewer actions than user keys, d is negative: 1 action and 3 keys give -2, so the first
    // two keys get no action and the third takes entry 0.
    const int32_t action = index >= 0 && index < a ? Signed(assignments[static_cast<size_t>(index)]) : -1;
    rows.push_back(KeyRow{kUserKeyId, KeyTables().userKeyImage, UserKeyText(code), code, action, kOwnedText | kUserKey});
  }
  KeyTables().assignments = std::move(rows);
  KeyTables().built = true;
}

// The rows must come with the built-in ones first and the user keys after them, as
// BuildKeyAssignmentTable reads them back by position. Each row gives an action, but just the user
// rows give a key code.
void SaveKeyAssignments(const std::vector<KeyRow>& rows) {
  if (g_settings == nullptr) return;
  std::vector<uint16_t> assignments;
  std::vector<uint16_t> kbdMap;
  for (const KeyRow& row : rows) {
    assignments.push_back(static_cast<uint16_t>(static_cast<int16_t>(row.action)));
    if (row.flags & kUserKey) kbdMap.push_back(static_cast<uint16_t>(row.keyCode));
  }
  // Both lists are complete by now, so the lock is held for no more than the two moves.
  auto lock = g_settings->WriteLock();
  g_settings->dialogs.assignments = std::move(assignments);
  g_settings->dialogs.kbdMap = std::move(kbdMap);
}

void SetCommandTable(int32_t& current, int32_t type) {
  if (type != kMapCommands && type != kTaskEditCommands) return;
  KeyTables().editing = type == kTaskEditCommands;
  current = type;
}

std::wstring KeyName(int32_t keyCode) {
  // A blank would not be visible as a name; other codes are taken directly as characters, 65 as
  // "A".
  if (keyCode == 32) {
    std::wstring space;
    Translate(space, 45495, L"Space");
    return space;
  }
  return std::wstring(1, static_cast<wchar_t>(keyCode));
}

bool NormalizeKeyCode(int32_t& keyCode) {
  if (IsNavigationKey(keyCode)) return false;
  if ((keyCode >= 0 && keyCode <= 47) || (keyCode >= kFirstHardwareKey && keyCode <= kLastHardwareKey)) return true;
  // Letters get the code of their virtual key: 97 (a) becomes 65 (A).
  keyCode = static_cast<int32_t>(std::towupper(static_cast<wint_t>(keyCode)));
  return true;
}

const KeyRow* FindButtonAssignment(int32_t id) {
  if (id <= 0) return nullptr;
  for (const KeyRow& row : Current()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const KeyRow* FindKeyAssignment(int32_t keyCode, bool ordinaryKey) {
  // Normalizes the code for the comparison below and also tells its kind: 13 with ordinaryKey true
  // gives null, with false the Enter row.
  const bool ordinary = NormalizeKeyCode(keyCode);
  if (ordinary != ordinaryKey) return nullptr;
  // User rows stand after the built-in ones, so on equal codes the built-in row wins.
  for (const KeyRow& row : Current()) {
    if (row.keyCode == keyCode && !IsNavigationKey(row.keyCode) == ordinaryKey) return &row;
  }
  return nullptr;
}

namespace {

constexpr int kIconSide = 16;

int ImageSide() {
  const double x = GetScreenScaleX();
  const double y = GetScreenScaleY();
  // Both scales must be above 1.5 to leave 16 pixels; scales of 2.4 and 3 take the smaller,
  // rounded to 2, and give 32.
  if (x <= 1.5 || y <= 1.5) return kIconSide;
  return kIconSide * static_cast<int>(RoundHalfAway(std::min(x, y)));
}

// Adds the icon at the list's side: rendered opaque on the window colour when
// the sizes differ, else (or when that fails) the icon itself. The index or -1.
int AddIcon(plat::HICON icon, int iconSide) {
  const int side = ImageSide();
  if (side != iconSide) {
    plat::HBITMAP mask = nullptr;
    plat::HBITMAP image = CreateIconBitmap(nullptr, icon, iconSide, iconSide, side, side,
                                           plat::GetSysColor(plat::COLOR_WINDOW), &mask, false);
    int index = -1;
    if (image && mask) index = plat::ImageList_Add(KeyTables().images, image, mask);
    // The image list keeps its own copy, so both bitmaps are deleted whether or not the adding
    // worked.
    for (plat::HBITMAP b : {image, mask}) {
      if (b) plat::DeleteObject(reinterpret_cast<plat::HGDIOBJ>(b));
    }
    if (index >= 0) return index;
  }
  return plat::ImageList_AddIcon(KeyTables().images, icon);
}

int LoadKeyIcon(int32_t id) {
  auto icon = static_cast<plat::HICON>(plat::LoadImage(ProgramResources(), id, plat::IMAGE_ICON, kIconSide, kIconSide, 0));
  if (icon == nullptr) return -1;
  const int index = AddIcon(icon, kIconSide);
  plat::DestroyIcon(icon);
  return index;
}

// The same id stands in several tables, and user rows all share kUserKeyId, so there is no stop at
// the first match.
void SetRowImage(int32_t id, int32_t image) {
  for (std::vector<KeyRow>* table : {&KeyTables().map, &KeyTables().taskEdit, &KeyTables().assignments}) {
    for (KeyRow& row : *table) {
      if (row.id == id) row.image = image;
    }
  }
}

// The shell's "file,index" of a button's icon, at the system's small icon size.
void ReadShellIcon(int32_t rowId, const std::wstring& text) {
  // The last comma separates the index, since a file name may hold commas itself: "a,b.dll,3" is
  // icon 3 of "a,b.dll". Without a comma the whole text is the file and the index is 0.
  const size_t comma = text.rfind(L',');
  const int index = comma == std::wstring::npos ? 0 : std::wcstol(text.c_str() + comma + 1, nullptr, 10);
  const std::wstring file = comma == std::wstring::npos ? text : text.substr(0, comma);
  plat::HICON small = nullptr;
  if (plat::ExtractIconEx(file.c_str(), index, nullptr, &small, 1) == 0 || small == nullptr) return;
  const int image = AddIcon(small, plat::GetSystemMetrics(plat::SM_CXSMICON));
  // On failure the row keeps the picture it had.
  if (image >= 0) SetRowImage(rowId, image);
  plat::DestroyIcon(small);
}

}  // namespace

void FreeKeyImages() {
  if (KeyTables().images) plat::ImageList_Destroy(KeyTables().images);
  KeyTables().images = nullptr;
  KeyTables().userKeyImage = -1;
}

void LoadKeyImages() {
  FreeKeyImages();
  const int side = ImageSide();
  KeyTables().images = plat::ImageList_Create(side, side, plat::ILC_MASK, 0, 10);
  for (const KeyRow& row : std::vector<KeyRow>(Current())) {
    // User rows share one picture, which is loaded once after the loop.
    if (row.id <= 0 || row.id == kUserKeyId) continue;
    const int image = LoadKeyIcon(row.id);
    if (image >= 0) SetRowImage(row.id, image);
  }
  KeyTables().userKeyImage = LoadKeyIcon(kUserKeyId);
  // Rows built earlier get the picture here; rows built later take userKeyImage in
  // BuildKeyAssignmentTable, so either order works.
  SetRowImage(kUserKeyId, KeyTables().userKeyImage);
}

plat::HIMAGELIST GetKeyImageList() { return KeyTables().images; }
int32_t GetUserKeyImage() { return KeyTables().userKeyImage; }

bool ShellKeyCallback(int32_t kind, int32_t key, const std::wstring& text) {
  switch (kind) {
    case kKeyScanStart:
      // The list is made anew at the start of a scan, so that the shell's icons reported
      // afterwards are added to it and replace the program's pictures in their rows.
      LoadKeyImages();
      return true;
    case kKeyFound: return FindButtonAssignment(key + kButtonRowOffset) != nullptr;
    case kKeyName:
      // The shell's name goes to the button's row of every table.
      for (std::vector<KeyRow>* table : {&KeyTables().map, &KeyTables().taskEdit, &KeyTables().assignments}) {
        for (KeyRow& row : *table) {
          if (row.id == key + kButtonRowOffset) {
            row.text = text;
            // Marks the text as replaced, which is how FreeKeyTableTexts tells it from a built-in
            // name.
            row.flags |= kOwnedText;
          }
        }
      }
      return true;
    case kKeyIcon:
      ReadShellIcon(key + kButtonRowOffset, text);
      return true;  // also without an icon
    default: return true;
  }
}

void ReadShellKeyNames() { EnumHardwareKeys(&ShellKeyCallback); }

void GrabHardwareKeys(plat::HWND window, bool grab) {
  // The test uses the current table, so the answer depends on the mode: key 0xC1 has a command by
  // default in the map mode and none in task editing.
  GrabAppKeys(window, grab, [](int32_t key) {
    const KeyRow* row = FindKeyAssignment(key, true);
    return row && row->action > 0;
  });
}

void FreeKeyTableTexts() {
  // The assignment rows are left out here; FreeKeyAssignmentTable drops them together with their
  // texts.
  for (std::vector<KeyRow>* table : {&KeyTables().map, &KeyTables().taskEdit}) {
    for (KeyRow& row : *table) {
      if (!(row.flags & kOwnedText)) continue;
      row.text.clear();
      row.flags &= static_cast<uint8_t>(~kOwnedText);
    }
  }
}
