#pragma once
// The program an item starts: the folder and file its program wrote into the
// registry at its last start, else the item's defaults.
#include <string>

struct STodayVariant;

// The handheld path to start.
[[nodiscard]] std::wstring TodayProgramPath(const STodayVariant& variant);
// Starts it without arguments; a failure is not reported (0 or the error).
int StartTodayProgram(const STodayVariant& variant);
