#pragma once
// The guard around the entry points of the program's windows (initialisation,
// command routing, window procedure). An exception that escapes one is written
// as a crash report of the UI thread and the program is asked to end; the
// entry then counts as handled so the window in hand is left in peace.
#include <utility>

// Writes the crash report of the exception being handled, quit flag set.
void ReportUiException();

template <class R, class F>
R GuardUiCall(R handled, F&& body) {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    ReportUiException();
    return handled;
  }
}
