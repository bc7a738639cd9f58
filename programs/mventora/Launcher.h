#pragma once
// The program's launcher item, kept as the settings say ("RegisterToday"):
// a desktop entry that starts this very program file. Only an installed
// program on its own device root touches it: a build tree's program or a run
// on another root (--root) would point the pilot's entry elsewhere.
void UpdateLauncherItem(bool registered, bool ownInstalledRoot);
