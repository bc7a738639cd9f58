#pragma once
// The global commands whose dialog or owner is not built yet: what each will
// open or do. The frame takes them as handled and does nothing visible, so a
// button, key or menu item assigned to one never fails.
#include <cstdint>
#include <span>

struct PendingCommand {
  int32_t first;  // a range of ids, first..last
  int32_t last;
  const wchar_t* willOpen;
};

std::span<const PendingCommand> PendingCommands();
const PendingCommand* FindPendingCommand(int32_t id);
