#pragma once
// The program's launcher item, kept as the settings say ("RegisterToday"):
// a desktop entry that starts this very program file.
void UpdateLauncherItem(bool registered);
