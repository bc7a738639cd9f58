#pragma once
// Paths of the wizard program: its log file, and the main program it returns
// to at exit.
#include <string>

// The log file for a requested path: its file name in the folder "Tmp" beside
// the program folder when that folder exists, else the requested path.
std::wstring WizardLogPath(const std::wstring& requested);

// The main program beside the wizard, the only program it starts at exit.
std::wstring MainProgramPath();

// True when the command line (the main program passes its own path, perhaps
// in quotes) names that program and the program exists. Any other file named
// there is never started.
bool CommandLineNamesMainProgram(const std::wstring& commandLine, const std::wstring& mainProgram);

// Starts the program at its path without arguments; 0 or the error.
int StartProgram(const std::wstring& path);
