/*
 * Formats failure lines into a fixed buffer, cutting them at 255 characters, and hands them to one
 * process-wide function held atomically.
 */
#include "core/io/StrmPtrReport.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<StrmPtrReport> g_report{nullptr};
}  // namespace

void SetStrmPtrReport(StrmPtrReport report) { g_report = report; }

void ReportStrmPtr(const char* format, ...) {
  const StrmPtrReport report = g_report.load();
  if (!report) return;
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  report(line);
}
