#pragma once
// The desktop's program that stands for one of the handheld's own tools (its
// Bluetooth manager). It is looked for among a fixed list of program names in
// the absolute folders of a PATH and started directly with fixed arguments:
// no shell, and no outside text ever becomes part of the command.
#include <string>
#include <vector>

namespace plat {

struct DesktopProgram {
  std::string path;  // empty: none found
  std::vector<std::string> arguments;
};

// The first of Blueman's manager, Blueberry and GNOME's Bluetooth settings
// found in the folders of pathVariable (PATH's form; relative and empty
// entries are skipped); an empty path when none is there.
DesktopProgram FindBluetoothManager(const char* pathVariable);
// 0 when started (nothing waits for it; earlier starts that ended are
// reaped); else an errno.
int StartDesktopProgram(const DesktopProgram& program);

}  // namespace plat
