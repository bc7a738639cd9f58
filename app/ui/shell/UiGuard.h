#pragma once
// The guard around the entry points of the program's windows (initialisation,
// command routing, window procedure). An exception that escapes one is written
// as a crash report of the UI thread and the program is asked to end; the
// entry then counts as handled so the window in hand is left in peace.
#include <utility>

// Writes the crash report of the exception being handled, quit flag set.
void ReportUiException();

// A fault on demand (the pilot's script): the next guarded call on the
// calling thread throws inside its guard, so the report, its box and the
// program's end are the ones a real fault in a handler meets.
void RaiseInNextUiCall();
// Throws the fault asked for on this thread, once; else nothing.
void ThrowRaisedUiFault();

template <class R, class F>
R GuardUiCall(R handled, F&& body) {
  try {
    ThrowRaisedUiFault();
    return std::forward<F>(body)();
  } catch (...) {
    ReportUiException();
    return handled;
  }
}
