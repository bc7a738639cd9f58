#pragma once
// The loaded profile turned into a working configuration: the trace's
// capacity, the thermal assistant's pop-up threshold of old profiles, the
// double-click metrics, the data files and sound files that exist on this
// device, and a menu that holds the commands added by later versions (a new
// or empty profile gets the default menu, the demonstration files and the
// program's sounds: the first run's set-up).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/settings/SettingsGroups.h"

#include "flight/trace/FlightTrace.h"

// The "HistSize" setting (-1 when the profile has none) as trace points, at
// most kMaxTracePoints.
inline constexpr int32_t kMaxTracePoints = CFlightTrace::kMaxCapacity;
int32_t TraceCapacity(int32_t histSizeSetting);
// An old profile kept the pop-up threshold negative, shifted by 16384, with
// the assistant switched off.
void NormaliseVarioAutoPopup(double& threshold, bool& useAssistant);

// A double-click metric: the setting when above 0, else the system's, and
// the fallback when the system gives less than 1.
int32_t EffectiveDoubleClick(int32_t setting, int32_t system, int32_t fallback);

// Empty entries become the program's own sound files ("Sounds" in the
// program folder); every entry is then looked for where it may have moved.
void FillSoundList(std::array<std::wstring, kSoundCount>& sounds, const std::wstring& programFolder);
// An empty data file setting names the demonstration file (myDocuments +
// "mVentora\" + demoName); a list of one file that is not there is looked
// for directly above the program's folder.
void DefaultDataFile(std::wstring& setting, const std::wstring& myDocuments, const wchar_t* demoName, bool isList);

struct SMenuPrograms {
  bool bluetoothTool = false;  // the desktop's Bluetooth manager, found on PATH
  bool wizard = false;         // the recorder wizard beside the program
};
// The default menu when the list is empty, then every id a version after the
// menu's own added, each once.
std::vector<uint32_t> UpgradeMenuIds(std::vector<uint32_t> menu, const std::wstring& menuVersion, bool tallPortrait,
                                     const SMenuPrograms& programs);

// Applies the above to the main settings (once, after the profile load).
void ApplyLoadedSettings(const SMenuPrograms& programs);
