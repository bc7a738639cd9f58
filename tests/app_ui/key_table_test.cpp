/*
 * Checks how key assignments are built from the settings, saved, loaded and looked up, how shell
 * buttons get their names and reach a window as hot keys, and how keys get their icons. The table
 * holds 25 built-in rows followed by the user's own keys, and the saved list of actions keeps the
 * same order. Changes to the settings lists show in the rows only after BuildKeyAssignmentTable
 * has run again. Settings, tables and images are globals, so the two fixtures set up what they
 * need and release it afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/KeyTable.h"
#include "app/ui/shell/HardwareKeys.h"
#include "config/settings/Settings.h"
#include "core/settings/XmlProfileArchive.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/os/registry/registry.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/hot_keys.h"
#include "platform/ui/window/input.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "tests/support/temp_device_root.h"

namespace {

// The settings saved to a profile file and read back by the profile's own
// code, as the program does at exit and at the next start.
void SaveProfileTo(const std::wstring& path) {
  CXmlProfileArchive archive;
  g_settings->profileArchive = &archive;
  uint8_t refresh = 0;
  EXPECT_TRUE(g_settings->SaveProfileFile(path, refresh));
  // The settings hold a bare pointer to an archive on this stack frame, so it is cleared before
  // the archive goes out of scope.
  g_settings->profileArchive = nullptr;
}

// A file that cannot be opened ends the function before the settings get the archive pointer. The
// later check is an EXPECT, so the pointer is cleared even when the load reports something else.
void LoadProfileFrom(const std::wstring& path, const std::wstring& name) {
  CXmlProfileArchive archive;
  ASSERT_TRUE(archive.Open(path));
  g_settings->profileArchive = &archive;
  uint8_t first = 1;  // the key lists are read at the start-up load
  EXPECT_EQ(g_settings->LoadProfile(first, name), CSettings::ProfileLoad::kLoaded);
  g_settings->profileArchive = nullptr;
}

class KeyTables : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    CreateGlobalSettings();
    FreeKeyAssignmentTable();
    // SetCommandTable writes the type now in force into its first argument, which is why a
    // variable is passed.
    int32_t type = 0;
    SetCommandTable(type, kMapCommands);
  }
  void TearDown() override {
    FreeKeyAssignmentTable();
    FreeKeyTableTexts();
    DeleteGlobalSettings();
    TempDeviceRoot::TearDown();
  }
  // Casting through int16_t keeps the bits of negative actions: -1 is stored as 0xFFFF and reads
  // back as -1.
  static std::vector<uint16_t> Shorts(std::initializer_list<int> values) {
    std::vector<uint16_t> out;
    for (int v : values) out.push_back(static_cast<uint16_t>(static_cast<int16_t>(v)));
    return out;
  }
};

// Every action of both built-in tables is a command of its table, and the key
// of its row finds that row again.
TEST_F(KeyTables, EveryCommandIsReachableByItsKey) {
  for (int32_t type : {kMapCommands, kTaskEditCommands}) {
    int32_t current = 0;
    SetCommandTable(current, type);
    EXPECT_EQ(current, type);
    for (const KeyRow& row : CurrentKeyTable()) {
      // Zero and negative actions name no command, so there is nothing to look up for such a row.
      if (row.action <= 0) continue;
      // Task editing keeps the map's zoom and waypoint commands beside its own.
      EXPECT_TRUE(FindCommand(row.action) || FindCommand(row.action, MapCommandTable())) << row.id << " -> " << row.action;
      // A row with a negative key code has no key of its own and is found by its id. The others
      // are found by code, with false as second argument for Enter (13) and the arrows (37 to 40),
      // and true for the rest: 38 is asked for with false, 0xC1 with true.
      const KeyRow* found = row.keyCode < 0 ? FindButtonAssignment(row.id)
                                            : FindKeyAssignment(row.keyCode, row.keyCode != 13 && (row.keyCode < 37 || row.keyCode > 40));
      ASSERT_NE(found, nullptr) << row.id;
      EXPECT_EQ(found->action, row.action) << row.id;
    }
  }
  EXPECT_EQ(FindCommand(0), nullptr);
  // The loop leaves the task editing table current, so map commands are looked up with the map's
  // table given.
  EXPECT_EQ(FindCommand(31000, MapCommandTable()), nullptr);
  ASSERT_NE(FindCommand(30312, MapCommandTable()), nullptr);
  EXPECT_EQ(FindCommand(30312, MapCommandTable())->flags, kToggleCommand);
}

TEST_F(KeyTables, UserAssignmentsSurviveASaveAndLoadOfTheProfile) {
  // Brings the folder into being, so that the profile can be written there.
  MakeHostFile("My Documents/.keep", "");
  g_settings->dialogs.kbdMap = Shorts({'q', ' '});
  g_settings->dialogs.assignments = Shorts({30301, 30302});  // the 25 built-in rows absent: the user keys only
  BuildKeyAssignmentTable();
  // A copy: the edits below reach the settings only through SaveKeyAssignments. Rows 25 and 26 are
  // the two user keys, q and the space bar.
  std::vector<KeyRow> rows = MapKeyTable();
  ASSERT_EQ(rows.size(), 27u);
  rows[5].action = 30311;  // the first hardware button opens the task
  rows[26].action = -1;    // the space bar does nothing any more
  SaveKeyAssignments(rows);
  SaveProfileTo(L"\\My Documents\\keys.xml");
  // Settings and table are both thrown away, so the values checked below can come only from the
  // file. The new settings object must exist before the load, and the table is built after it
  // because the build reads the loaded lists.
  DeleteGlobalSettings();
  FreeKeyAssignmentTable();
  CreateGlobalSettings();
  LoadProfileFrom(L"\\My Documents\\keys.xml", L"keys.xml");
  BuildKeyAssignmentTable();
  const KeyRow* button = FindKeyAssignment(0xC1, true);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->action, 30311);
  // Saved as a small q but found under the capital: letter codes are upper-cased on their way into
  // the table.
  const KeyRow* q = FindKeyAssignment('Q', true);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->action, 30301);
  EXPECT_EQ(q->text, L"Key: Q");
  EXPECT_EQ(q->flags, kOwnedText | kUserKey);
  const KeyRow* space = FindKeyAssignment(' ', true);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->text, L"Key: Space");
  EXPECT_EQ(space->action, -1);
}

// With d as the number of assignments less the number of user keys, the first d entries go to the
// built-in rows in order and user key k takes entry d + k. In "fewer" d is 2 - 1 = 1: row 0 gets
// 30307, row 24 keeps 30315, and A takes entry 1, 30308. In "more" d is 27 - 1 = 26: rows 0 to 24
// take entries 0 to 24, and A takes entry 26.
TEST_F(KeyTables, AssignmentListsOfEverySize) {
  struct Case {
    const char* name;
    std::vector<uint16_t> kbdMap, assignments;
    int32_t firstAction, lastBuiltInAction, userAction;
    size_t rows;
  };
  std::vector<int> many(27, 30316);
  many[26] = 30308;  // 26 built-in values plus one for the user key: entry 25 belongs to no row
  std::vector<uint16_t> manyShorts;
  for (int v : many) manyShorts.push_back(static_cast<uint16_t>(v));
  const Case cases[] = {
      {"empty", {}, {}, 30306, 31, 0, 25},
      {"fewer", Shorts({'A'}), Shorts({30307, 30308}), 30307, 30315, 30308, 26},
      {"more", Shorts({'A'}), manyShorts, 30316, 30316, 30308, 26},
      // d = -1: the first user key has no entry, the second takes entry 0.
      {"user keys beyond the list", Shorts({'A', 'B'}), Shorts({30307}), 30306, 30315, 30307, 27},
  };
  for (const Case& c : cases) {
    g_settings->dialogs.kbdMap = c.kbdMap;
    g_settings->dialogs.assignments = c.assignments;
    // The table is not freed between cases, so a build has to start again from the built-in rows.
    // After "more" has put 30316 into row 0, the last case expects 30306 there.
    BuildKeyAssignmentTable();
    const std::vector<KeyRow>& rows = MapKeyTable();
    ASSERT_EQ(rows.size(), c.rows) << c.name;
    EXPECT_EQ(rows[0].action, c.firstAction) << c.name;
    // The value 31 in the first case is a mark that leaves this check out, not an action to
    // compare.
    if (c.lastBuiltInAction != 31) EXPECT_EQ(rows[24].action, c.lastBuiltInAction) << c.name;
    if (c.rows > 25) EXPECT_EQ(rows.back().action, c.userAction) << c.name;
  }
  // Without a settings object the built-in table comes back and stays.
  DeleteGlobalSettings();
  BuildKeyAssignmentTable();
  EXPECT_EQ(MapKeyTable().size(), 25u);
  EXPECT_EQ(MapKeyTable()[0].action, 30306);
  // Gives TearDown a settings object to delete, as after the other tests.
  CreateGlobalSettings();
}

TEST_F(KeyTables, EnterAndArrowsAreNavigationKeysOnly) {
  // Passing true leaves the navigation keys out of the search. Enter has a row, as the next check
  // shows, but is found only with false.
  EXPECT_EQ(FindKeyAssignment(13, true), nullptr);
  ASSERT_NE(FindKeyAssignment(13, false), nullptr);
  EXPECT_EQ(FindKeyAssignment(13, false)->id, 30204);
  EXPECT_EQ(FindKeyAssignment(38, false)->action, 30306);
  // NormalizeKeyCode changes its argument in place: x becomes X, and the hardware code 0xC3 stays
  // as it is. For an arrow it returns false.
  int32_t code = 'x';
  EXPECT_TRUE(NormalizeKeyCode(code));
  EXPECT_EQ(code, 'X');
  code = 0xC3;
  EXPECT_TRUE(NormalizeKeyCode(code));
  EXPECT_EQ(code, 0xC3);
  code = 40;
  EXPECT_FALSE(NormalizeKeyCode(code));
}

// The shell's buttons from the registry: names into the rows, the recorder's
// button left alone; grabbed buttons reach the window as hot keys.
TEST_F(KeyTables, ShellButtonsAreNamedAndTheAssignedOnesReachTheWindow) {
  // Writes a button as the shell keeps it: the key's default value holds the target, Name holds
  // the label, and the last two hex digits of the subkey are the key code, so 40C1 describes 0xC1.
  auto button = [](const wchar_t* subkey, const wchar_t* target, const wchar_t* name) {
    plat::RegKey key;
    ASSERT_EQ(key.Create(plat::RegHive::LocalMachine, std::wstring(L"SOFTWARE\\Microsoft\\Shell\\Keys\\") + subkey), 0);
    key.SetString(L"", target);
    key.SetString(L"Name", name);
  };
  button(L"40C1", L"\\Windows\\Calendar.lnk", L"Calendar");
  button(L"40C2", L"\\Windows\\Start Menu\\Record.lnk", L"Recorder");
  button(L"40C5", L"\\Windows\\Notes.lnk", L"Notes");   // no action: keeps its shell function
  button(L"40C6", L"\\Windows\\Tasks.lnk", L"Tasks");   // explicitly nothing: grabbed all the same
  // A subkey name without the four digits of the others. No row is checked for it; it only has to
  // be there while the names are read.
  button(L"41", L"\\Windows\\Short.lnk", L"Short name");
  std::vector<int> assignments(25, -2);
  // Starts from the built-in actions, so that entry 10 is the only one that differs. Key 0xC1 sits
  // in row 5, which puts 0xC6 in row 10. There are no user keys, so all 25 entries go to built-in
  // rows.
  for (size_t k = 0; k < 25; ++k) assignments[k] = MapKeyTable()[k].action;
  assignments[10] = kNoActionCommand;  // 0xC6
  std::vector<uint16_t> shorts;
  for (int v : assignments) shorts.push_back(static_cast<uint16_t>(static_cast<int16_t>(v)));
  g_settings->dialogs.assignments = shorts;
  BuildKeyAssignmentTable();
  // Comes after the build because the names are written into the rows of the table.
  ReadShellKeyNames();
  EXPECT_EQ(FindButtonAssignment(30205)->text, L"Calendar");
  EXPECT_EQ(FindButtonAssignment(30206)->text, L"") << "the recorder's button is not taken";
  EXPECT_TRUE(IsHardwareKeyTaken(0xC1));
  EXPECT_FALSE(IsHardwareKeyTaken(0xC2));

  plat::WNDCLASS wc;
  wc.lpfnWndProc = plat::DefWindowProc;
  wc.lpszClassName = L"KeyTableWnd";
  plat::RegisterClass(wc);
  plat::HWND window = plat::CreateWindowEx(0, L"KeyTableWnd", L"", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 10, 10, nullptr, 0);
  SetHotKeyGrabMode(1);
  GrabHardwareKeys(window, true);
  EXPECT_EQ(plat::FindHotKey(0xC1), window);
  EXPECT_EQ(plat::FindHotKey(0xC5), nullptr);
  EXPECT_EQ(plat::FindHotKey(0xC6), window);
  plat::InjectKey(0xC1, true);
  plat::MSG msg;
  ASSERT_TRUE(plat::PeekMessage(&msg, window, plat::WM_HOTKEY, plat::WM_HOTKEY, plat::PM_REMOVE));
  // The high word of a WM_HOTKEY message's lParam carries the virtual key code, so the message
  // alone leads back to the row.
  const KeyRow* row = FindKeyAssignment(static_cast<int32_t>(plat::HIWORD(static_cast<uintptr_t>(msg.lParam))), true);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->action, 30320) << "Mc-";
  // The hot keys are given back while the window that holds them still exists.
  GrabHardwareKeys(window, false);
  EXPECT_EQ(plat::FindHotKey(0xC1), nullptr);
  plat::DestroyWindow(window);
}

}  // namespace

namespace {

// A 16 x 16 icon: a coloured disc-ish square with a transparent corner.
plat::MaskedImage KeyIcon(plat::COLORREF colour) {
  plat::MaskedImage icon;
  icon.width = icon.height = 16;
  icon.colors.assign(256, colour);
  icon.opaque.assign(256, 1);
  icon.opaque[0] = 0;
  return icon;
}

// Provides icons for two tool keys and for the user keys; 30201 is left without one on purpose.
// Image resources, the key images and the screen setup are process-wide, so TearDown puts them all
// back.
class KeyImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterImageResource(30200, KeyIcon(plat::RGB(255, 0, 0)));
    plat::RegisterImageResource(30220, KeyIcon(plat::RGB(0, 0, 255)));
    plat::RegisterImageResource(kUserKeyId, KeyIcon(plat::RGB(0, 128, 0)));
  }
  void TearDown() override {
    for (int id : {30200, 30220, kUserKeyId}) plat::RemoveImageResource(id);
    FreeKeyImages();
    plat::SetScreenConfig(plat::ScreenConfig{});
    InitScreenMetrics();
  }
};

TEST_F(KeyImagesTest, KeysGetTheirPicturesAtTheScreensSizeAndMissingOnesStayEmpty) {
  struct Case {
    int width, height, dpi;
    int side;
  };
  for (const Case c : {Case{240, 320, 96, 16}, Case{480, 640, 192, 32}, Case{800, 480, 192, 32}, Case{320, 240, 96, 16}}) {
    // The order matters: the metrics are worked out from the screen setup, and the images are
    // loaded at the size the metrics give. The side follows the dpi and not the resolution: 16 at
    // 96 dpi becomes 16 * 192 / 96 = 32 at 192 dpi, on both 480x640 and 800x480.
    plat::SetScreenConfig(plat::ScreenConfig{c.width, c.height, c.dpi, 26});
    InitScreenMetrics();
    LoadKeyImages();
    ASSERT_NE(GetKeyImageList(), nullptr);
    int cx = 0;
    int cy = 0;
    plat::ImageList_GetIconSize(GetKeyImageList(), &cx, &cy);
    EXPECT_EQ(cx, c.side) << c.width << "x" << c.height;
    // Still three on the later passes: loading again replaces the list and does not add to it.
    EXPECT_EQ(plat::ImageList_GetImageCount(GetKeyImageList()), 3);
    // The image is an index into the list, so 0 is a valid picture and -1 means none.
    EXPECT_GE(FindButtonAssignment(30200)->image, 0);
    EXPECT_GE(FindButtonAssignment(30220)->image, 0);
    EXPECT_EQ(FindButtonAssignment(30201)->image, -1) << "no icon for Down";
    EXPECT_GE(GetUserKeyImage(), 0);
  }
  // The shell's icon of a button: none can be extracted here, and that is no failure.
  EXPECT_TRUE(ShellKeyCallback(kKeyIcon, 0xC1, L"\\Windows\\shell.dll,3"));
  EXPECT_EQ(FindButtonAssignment(30205)->image, -1);
  // The earlier load left a valid index behind. Loading again without the resource has to reset it
  // to -1, or it would point at a picture that is no longer in the list.
  plat::RemoveImageResource(kUserKeyId);
  LoadKeyImages();
  EXPECT_EQ(GetUserKeyImage(), -1) << "the user keys' icon cannot be loaded";
}

}  // namespace
