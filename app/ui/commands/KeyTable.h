#pragma once
// The keys and tool buttons that trigger commands: the built-in tables of the
// map and of task editing, and the assignment table built from the user's
// settings ("Assignments", "KbdMap") over the built-in map table. UI thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

struct KeyRow {
  int32_t id = 0;  // also the text id of its name
  int32_t image = -1;
  std::wstring text;  // English name, the shell's name of a button, or "Key: X"
  int32_t keyCode = 0;  // virtual key; -1 .. -5 for tool buttons 1 .. 5
  int32_t action = -1;  // -1: none (a hardware button keeps its shell function)
  uint8_t flags = 0;    // kOwnedText, kUserKey
};

inline constexpr uint8_t kOwnedText = 1;
inline constexpr uint8_t kUserKey = 2;
inline constexpr int32_t kUserKeyId = 30290;
inline constexpr int32_t kBuiltInKeyRows = 25;

// The current key table: the built-in map table (or the assignment table once
// built) in the map mode, the task-editing table while a task is edited.
const std::vector<KeyRow>& CurrentKeyTable();
const std::vector<KeyRow>& MapKeyTable();
const std::vector<KeyRow>& TaskEditKeyTable();

// Builds the assignment table from the settings ("Assignments", "KbdMap");
// without a settings object the built-in table stays current.
void BuildKeyAssignmentTable();
// Back to the built-in map table; user rows go.
void FreeKeyAssignmentTable();
// Writes the actions of the current map rows and the user keys to the settings.
void SaveKeyAssignments(const std::vector<KeyRow>& rows);

// type kMapCommands or kTaskEditCommands; others change nothing. current
// receives the type in force.
void SetCommandTable(int32_t& current, int32_t type);

// The key's character; the translated "Space" for 32.
std::wstring KeyName(int32_t keyCode);
// A user key's row name, "Key: " and the key's name.
std::wstring UserKeyText(int32_t keyCode);
// False for Enter and the arrows; 0..47 and the hardware buttons stay; other
// codes become upper case.
bool NormalizeKeyCode(int32_t& keyCode);
const KeyRow* FindButtonAssignment(int32_t id);
// The first row of the current table for the key: ordinary keys when
// ordinaryKey (Enter and arrows never), navigation keys when not.
const KeyRow* FindKeyAssignment(int32_t keyCode, bool ordinaryKey);

// The key image list: square pictures of every key row and of the user keys,
// 16 pixels or 16 times the screen's smaller scale on large screens.
void LoadKeyImages();
plat::HIMAGELIST GetKeyImageList();
// The picture of user keys; -1 when it cannot be had.
int32_t GetUserKeyImage();
void FreeKeyImages();

// Reads the names the shell gives the hardware buttons into the tables.
void ReadShellKeyNames();
bool ShellKeyCallback(int32_t kind, int32_t key, const std::wstring& text);
// The hardware buttons with an action go to the window (or are released).
void GrabHardwareKeys(plat::HWND window, bool grab);
// Owned texts of the built-in tables go back to empty (exit).
void FreeKeyTableTexts();
