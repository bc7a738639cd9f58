#pragma once
// The commands that keys, tool buttons, navboxes and menus can trigger, with
// their English names (translated with the id). Tables end with id -1.
#include <cstdint>

struct CommandRow {
  int32_t id;  // a WM_COMMAND id of the main frame, and the text id of its name
  const wchar_t* name;
  int32_t flags;  // kToggleCommand: the tool button shows an on/off state
};

inline constexpr int32_t kToggleCommand = 1;
inline constexpr int32_t kNoActionCommand = 30338;

enum CommandTableType : int32_t { kMapCommands = 1, kTaskEditCommands = 2 };

const CommandRow* MapCommandTable();
const CommandRow* TaskEditCommandTable();
// The table the current key table belongs to (the map's until switched).
const CommandRow* CurrentCommandTable();
// The row with that id in table (the current one when null); null for id <= 0.
const CommandRow* FindCommand(int32_t id, const CommandRow* table = nullptr);
