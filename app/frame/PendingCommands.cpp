#include "app/frame/PendingCommands.h"

namespace {

constexpr PendingCommand kPending[] = {
    {32102, 32102, L"the device's Bluetooth manager program (none on this system)"},
    {32009, 32009, L"the task editor's list: delete point (not on the map)"},
    {32031, 32031, L"the task editor's list: insert point (not on the map)"},
    {32067, 32068, L"the task editor's list: point up, point down (not on the map)"},
    {30342, 30342, L"the map view's arming of the nearest airspace"},
};

}  // namespace

std::span<const PendingCommand> PendingCommands() { return kPending; }

const PendingCommand* FindPendingCommand(int32_t id) {
  for (const PendingCommand& row : kPending) {
    if (id >= row.first && id <= row.last) return &row;
  }
  return nullptr;
}
