#pragma once
// The items the main menu can show: the command each runs, its key (also the
// text id of its name and the id of its icon), the English name and a
// parameter: -1000 posts the command to the frame, -100 opens the settings
// sheet through the page chooser, 0 or more goes to the map view with the
// command; -200 marks an item whose program is missing.
#include <cstdint>
#include <span>

struct MenuItemRow {
  int32_t command;
  int32_t key;
  const wchar_t* name;
  int32_t parameter;
};

inline constexpr int32_t kSettingsCommand = 30100;
inline constexpr int32_t kExitCommand = 57665;
inline constexpr int32_t kItemMissing = -200;

std::span<const MenuItemRow> MenuItemTable();
// The row of a key, or null.
const MenuItemRow* FindMenuItem(int32_t key);
// The Bluetooth (29040) and wizard (29042) items are marked missing or present at start-up.
void SetMenuItemParameter(int32_t key, int32_t parameter);
