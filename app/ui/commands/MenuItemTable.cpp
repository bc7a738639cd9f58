/*
 * Keeps the main menu's rows in one table whose spans and row pointers, read-only to callers,
 * refer to the rows themselves, so a parameter changed later shows through those handed out
 * before.
 */
#include "app/ui/commands/MenuItemTable.h"

#include <array>

namespace {

// Keys are unique, commands are not: four rows run 30100 and differ by key, name and parameter.
// The size is fixed, so another row needs the 30 raised too.
std::array<MenuItemRow, 30> g_items = {{
    {30100, 29001, L"Settings", -100},
    {30100, 29013, L"Input", 13},
    {30100, 29010, L"Polar", 10},
    {30100, 29007, L"Nav boxes", 6},
    {30114, 29021, L"Display options", 0},
    {30102, 29022, L"Map orient.", 0},
    {30103, 29023, L"Zoom", 0},
    {30104, 29024, L"Wind", 0},
    {30101, 29025, L"Mc && Alt.", 0},
    {30117, 29030, L"Add waypoint", 0},
    {30118, 29031, L"Team", 0},
    {30106, 29026, L"Goto", 0},
    {30111, 29027, L"Task", 0},
    {57664, 29028, L"About", 0},
    {57665, 29029, L"Exit", -1000},
    {32100, 29038, L"Save settings", -1000},
    {32101, 29039, L"Switch profile", -1000},
    {30113, 29035, L"Menu", 0},
    {30120, 29033, L"Thermal assistant", 0},
    {30335, 30335, L"Toggle FAI area", -1000},
    {30336, 30336, L"Rotate FAI area", -1000},
    {30123, 29037, L"Radar points", 0},
    {32102, 29040, L"Bluetooth", 0},
    {32103, 29042, L"Fetchwing", 0},
    {30329, 30329, L"Next map", -1000},
    {30328, 30328, L"Info page", -1000},
    {30327, 30327, L"Statistics page", -1000},
    {30126, 29043, L"Logbook", 0},
    {30099, 29049, L"Download last flight", 0},
    {30361, 29054, L"NOTAMs", 0},
}};

}  // namespace

std::span<const MenuItemRow> MenuItemTable() { return g_items; }

const MenuItemRow* FindMenuItem(int32_t key) {
  for (const MenuItemRow& row : g_items) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// An unknown key leaves the table unchanged, without notice to the caller.
void SetMenuItemParameter(int32_t key, int32_t parameter) {
  for (MenuItemRow& row : g_items) {
    if (row.key == key) row.parameter = parameter;
  }
}
