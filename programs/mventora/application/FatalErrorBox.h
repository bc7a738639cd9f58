#pragma once
// The application object's "FATAL ERROR" box for an exception a guard caught:
// the report on the error stream and in the program log, then in a stop box
// on the main window's thread; with quit the main window's loop ends after
// it (a WM_QUIT whose exit code is kCrashExitCode, which a closed window's
// quit never carries). A worker thread's report ends the loop without a box
// (a box there would have no window to belong to).
#include <string>

void ShowFatalErrorBox(const std::wstring& text, bool quit);
// Whether a report asked the program to end: its run then ends with kCrashExitCode.
bool FatalErrorEndsRun();
