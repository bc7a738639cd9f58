#pragma once
// The questions a start asks when the last run left a mark behind: the
// profile whose loading did not finish (its settings may be what crashed the
// program), the port whose opening did not finish (the receiver may be what
// hung it), and a flights folder that is not there. Each mark is cleared once
// asked, so a pilot is asked once per failure.
#include <functional>
#include <string>

class CAppSettingsStore;

// The pilot's answer to a Yes/No question; true for Yes.
using StartupAsk = std::function<bool(const std::wstring& text)>;

inline constexpr const wchar_t* kFailedStartQuestion =
    L"Previous start failed. Do you want to reset all settings to defaults?";
inline constexpr const wchar_t* kFailedConnectionQuestion =
    L"Previous connection to GPS failed. Do you want to start in simulation mode?";
inline constexpr const wchar_t* kFlightsFolderQuestion =
    L"Flights folder does not exist. Do you want to select another folder?";

// Before the profile loads: true when the pilot chose to keep the defaults
// (the mark is then cleared, since the profile is not loaded).
bool AskResetSettings(CAppSettingsStore& store, const std::wstring& profilePath, const StartupAsk& ask);

// With the input mode of the loaded settings: true when the pilot chose the
// simulator. Only the serial inputs (modes 0 and 1) ask; the mark is cleared
// in any case.
bool AskSimulatorInstead(CAppSettingsStore& store, const std::wstring& profilePath, int inputMode,
                         const StartupAsk& ask);

// While the flights folder is not there and cannot be made: the pilot may
// choose another one (choose is asked to let the pilot do it); a No goes on.
// Returns whether the folder is there at the end.
bool AskForFlightsFolder(const std::function<std::wstring()>& folder, const StartupAsk& ask,
                         const std::function<void()>& choose);

// Where the port's opening is marked: set before the Reader starts, cleared
// (null) after it stopped.
void SetPortMarkTarget(CAppSettingsStore* store, const std::wstring& profilePath);
// The port source's hook around its first opening (Reader thread): the
// profile is marked in "OpeningPortProfile" while the port opens.
void MarkPortOpening(bool opening);
