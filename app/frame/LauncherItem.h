#pragma once
// The program's item in the desktop's launcher: a per-user desktop entry in
// the applications folder of the user's data home ($XDG_DATA_HOME, else
// ~/.local/share), so the launcher starts the program where it is.
#include <string>

// The entry's file for the id ("mventora" gives ".../applications/mventora.desktop");
// empty when neither XDG_DATA_HOME nor HOME names an absolute folder.
std::string LauncherItemPath(const std::string& id);

// Writes (or replaces, in one step) the entry starting programPath. A path
// that is not absolute or holds control characters is refused: it would
// reach the launcher's command line. False with the reason in error.
bool InstallLauncherItem(const std::string& id, const std::string& name, const std::string& programPath,
                         std::string& error);
// True when the entry is gone (or was never there).
bool RemoveLauncherItem(const std::string& id);

// The Exec value for a program path: quoted, with the characters the desktop
// entry format treats specially escaped.
std::string LauncherExecValue(const std::string& programPath);
