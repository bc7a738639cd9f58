#pragma once
// Start-up after a run that ended during a flight: the question, then the
// state files archived and, by the answer, loaded or deleted.
#include <functional>
#include <string>

class CAppSettingsStore;

struct SRecoveryStart {
  bool endedInFlight = false;  // the "Recover" flag said a flight was going on
  bool recovering = false;     // the pilot takes the flight up
};

inline constexpr const wchar_t* kRecoveryQuestion =
    L"Last shutdown was unexpected. Would you like to attempt a recovery?";

// Before the profile is chosen. answer: 1 yes, 0 no, -1 not given: ask
// asks the pilot (without ask: yes). A yes marks the store's flag as
// "recovering" until the state is back.
SRecoveryStart AskRecovery(CAppSettingsStore& store, int answer,
                           const std::function<bool(const std::wstring&)>& ask = {});
// Once the profile is loaded: when the store did not keep its flag (a
// read-only program folder) but the flight logger's own state shows a flight
// left open, the same question is asked.
SRecoveryStart ConfirmRecovery(CAppSettingsStore& store, const SRecoveryStart& start, bool loggerOpen, int answer);
// Once the profile (and with it the recovery folder) is loaded.
void RecoverFlightState(CAppSettingsStore& store, const SRecoveryStart& start);
