/*
 * Holds the command tables of the map and of task editing and finds rows in them by id. The
 * current table is not stored here but follows from the key table in force, so switching that one
 * switches the commands as well. A search runs up to the row with id -1, which has to stay last in
 * each table.
 */
#include "app/ui/commands/CommandTable.h"

#include "app/ui/commands/KeyTable.h"

namespace {

constexpr int32_t T = kToggleCommand;

// The search is linear, so the rows need no order by id; a new one has to stand before the end
// row.
const CommandRow kMap[] = {
    {30300, L"Zoom", 0},
    {30301, L"Zoom in", 0},
    {30302, L"Zoom out", 0},
    {30303, L"Next page", 0},
    {30304, L"Previous page", 0},
    {30325, L"Map 1 page", 0},
    {30326, L"Map 2 page", 0},
    {30352, L"Locked map 1", 0},
    {30353, L"Locked map 2", 0},
    {30327, L"Statistics page", 0},
    {30328, L"Info page", 0},
    {30329, L"Next map", 0},
    {30305, L"Next waypoint", 0},
    {30306, L"Previous waypoint", 0},
    {30330, L"Add waypoint", 0},
    {30307, L"Goto", 0},
    {30333, L"Previous target", 0},
    {30308, L"Wind", 0},
    {30309, L"Flight properties", 0},
    {30310, L"Map orientation", 0},
    {30311, L"Task", 0},
    {30323, L"Display options", 0},
    {30312, L"Toggle map", T},
    {30331, L"Toggle terrain", T},
    {30313, L"Toggle airspace", T},
    {30314, L"Toggle waypoints", T},
    {30324, L"Toggle task", T},
    {30335, L"Toggle FAI area", T},
    {30336, L"Rotate FAI area", 0},
    {30315, L"Menu", 0},
    {30316, L"Settings", 0},
    {30319, L"Mc+", 0},
    {30320, L"Mc-", 0},
    {30321, L"Vol+", 0},
    {30322, L"Vol-", 0},
    {30332, L"Team", 0},
    {30334, L"Thermal assistant", 0},
    {30337, L"Radar points", 0},
    {30340, L"Nearest outlanding", 0},
    {30341, L"Nearest airport", 0},
    {30342, L"Arm nearest airspace", 0},
    {30343, L"Target details", 0},
    {30344, L"Next task start", 0},
    {30345, L"Engine running", T},
    {30293, L"Next task point", 0},
    {30294, L"Previous task point", 0},
    {30346, L"Pilot event", 0},
    {30347, L"Toggle side view", T},
    {31005, L"Pan map", 0},
    {30354, L"Start settings", 0},
    {-1, nullptr, 0},
};

// The ids 31000 to 31003 are in this table alone, so FindCommand gives null for them while the
// map's table is current.
const CommandRow kTaskEdit[] = {
    {30300, L"Zoom", 0}, {31000, L"OK", 0}, {31001, L"Cancel", 0}, {31002, L"Tools", 0}, {31003, L"List", 0}, {-1, nullptr, 0},
};

}  // namespace

const CommandRow* MapCommandTable() { return kMap; }
const CommandRow* TaskEditCommandTable() { return kTaskEdit; }

// Compares addresses, not contents: CurrentKeyTable returns a reference to the stored vector
// itself.
const CommandRow* CurrentCommandTable() { return &CurrentKeyTable() == &TaskEditKeyTable() ? kTaskEdit : kMap; }

const CommandRow* FindCommand(int32_t id, const CommandRow* table) {
  // Key rows without a command carry the action -1, the same number as the end mark.
  if (id <= 0) return nullptr;
  for (const CommandRow* row = table ? table : CurrentCommandTable(); row->id != -1; ++row) {
    if (row->id == id) return row;
  }
  return nullptr;
}
