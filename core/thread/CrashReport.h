#pragma once
// The crash report: a text appended to the crash file ("CrashDump" beside the
// program folder when that exists, else "\CrashDump"), then shown to the pilot.
#include <string>

// Shows a written report in the "FATAL ERROR" box and, with quit, ends the
// program's message loop. The application registers it; without one the report
// goes to the standard error stream and a report with quit ends the process
// (exit status kCrashExitCode): a program must not run on with a thread dead.
using CrashReportNotifier = void (*)(const std::wstring& text, bool quit);
void SetCrashReportNotifier(CrashReportNotifier notifier);
inline constexpr int kCrashExitCode = 3;

// Works out the crash file and the fixed lines of the report ahead of any fault
// and makes a fatal signal write the report of the thread it hits before the
// process ends. Call at start-up once the device root is set.
bool InitCrashReport();

// Writes the calling thread's exception as filtered by CrashFilter, with the
// thread's name ("MAIN" when null), then hands the text to the notifier.
void WriteCrashReport(const wchar_t* threadName, bool quit);

// The program's folder (empty when the path has no backslash) and file name,
// from its handheld path; false when that path is unknown.
bool SplitModulePath(std::wstring& folder, std::wstring& fileName);

// The version text every report carries.
inline constexpr const char* kProgramVersionText = "9.45.001";
