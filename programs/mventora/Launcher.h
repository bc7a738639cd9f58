#pragma once
// The program's launcher items, kept as the settings say ("RegisterToday").

// A desktop entry that starts this very program file. Only an installed
// program on its own device root touches it: a build tree's program or a run
// on another root (--root) would point the pilot's entry elsewhere.
void UpdateLauncherItem(bool registered, bool ownInstalledRoot);
// The "Ventora Voviva" item of the device's Today screen, from the item
// library in the program's folder; removed when not registered.
void UpdateTodayItem(bool registered);
