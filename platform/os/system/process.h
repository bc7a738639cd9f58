#pragma once
// Starting another program of the handheld (CreateProcess without command
// line): the program is a file under the device root, named by its handheld
// path, and runs on the same device root. It is started directly, with its own
// path as the only argument: no shell, no search of PATH, nothing added.
#include <string>
#include <string_view>

namespace plat {

// 0 when started (nothing waits for it); a negative file-system error when the
// path leaves the root or names no executable file; a positive errno when the
// start itself fails.
int CreateProcess(std::wstring_view devicePath);

}  // namespace plat
