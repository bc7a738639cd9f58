#pragma once
// The main menu's rows as the settings' menu list names them, in its order:
// built at the frame's start, freed with the frame.
#include <cstdint>
#include <string>
#include <vector>

struct MenuListRow {
  int32_t command;
  int32_t key;
  std::wstring name;  // translated
  int32_t parameter;
};

// Keys the item table does not know are left out.
std::vector<MenuListRow> BuildMenuList(const std::vector<uint32_t>& keys);
