#pragma once
// The pilot's way out: the exit dialog of an exit kind, the save sequence of
// what the pilot chose (profile, waypoints and tasks), and what the run's end
// does with the flight: finished, or kept in its recovery files so that the
// next start continues it.
//
// Threads: Confirm and SaveAll run on the UI thread; the main thread reads the
// outcome only after the UI thread has ended (joined), so no lock is needed.
#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/app/exit/ExitDlg.h"

class CAppSettingsStore;
class CWnd;

struct SExitOutcome {
  bool confirmed = false;  // the pilot said Yes to an exit kind other than "Save settings"
  int32_t kind = 0;
  SExitChoices choices;
};

class CExitSequence {
 public:
  // Before the frame runs.
  void SetProfilePath(const std::wstring& path) { m_profilePath = path; }
  void SetStore(CAppSettingsStore* store) { m_store = store; }
  // The flight logger's state: logging a flight.
  void SetLoggingSource(std::function<bool()> logging) { m_logging = std::move(logging); }
  bool IsLogging() const { return m_logging && m_logging(); }

  // The exit dialog; true when the pilot confirmed. "Save settings" saves at once.
  bool Confirm(CWnd* parent, int32_t kind);
  // What a confirmed exit or "Save settings" asked to save; once per confirmation.
  void SaveAll();
  const SExitOutcome& Outcome() const { return m_outcome; }
  // Whether the run's end finishes the flight: not when the pilot kept it going.
  bool FinishesFlight() const { return !m_outcome.confirmed || m_outcome.choices.finishFlight; }
  // Whether the run's end still saves the profile (no save sequence decided it).
  bool RunEndSavesProfile() const { return !m_outcome.confirmed; }

 private:
  std::wstring m_profilePath;
  CAppSettingsStore* m_store = nullptr;
  std::function<bool()> m_logging;
  SExitOutcome m_outcome;
  SExitChoices m_pending;
  bool m_saveRequested = false;
};

// The program's one.
CExitSequence& ProgramExit();
// The flight's state files written now (the Reader has stopped), so that the
// next start continues from here.
void SaveFlightStateForRecovery();
