#pragma once
// The failures of the record-pointer views (a move out of range, a window
// that could not be had or read in full), told to the one report the process
// sets: a driver library logs them; none by default.
using StrmPtrReport = void (*)(const char* line);
void SetStrmPtrReport(StrmPtrReport report);
// Formats and tells one line, only when a report is set.
void ReportStrmPtr(const char* format, ...) __attribute__((format(printf, 1, 2)));
