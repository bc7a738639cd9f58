#pragma once
// The terminal's "Save...": a description of the program and the system,
// then what the terminal shows, in the locale's code page.
#include <string>

// One line each, ended by CR LF; lines without text are left out.
std::wstring TerminalSystemDescription(double localNow, double utcNow);
// The file created anew; false when it cannot be created or written.
bool SaveTerminalLog(const std::wstring& path, const std::wstring& shown);
