/*
 * Looks a command id up in a table of inclusive id ranges: 30342 finds the row, 30343 gives null.
 */
#include "app/frame/PendingCommands.h"

namespace {

constexpr PendingCommand kPending[] = {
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
