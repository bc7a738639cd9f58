#pragma once
// The loaded profile turned into a working configuration: the trace's
// capacity, the thermal assistant's pop-up threshold of old profiles, and a
// menu that holds the commands added by later versions (a new or empty
// profile gets the default menu: the first run's set-up).
#include <cstdint>
#include <string>
#include <vector>

#include "flight/trace/FlightTrace.h"

// The "HistSize" setting (-1 when the profile has none) as trace points, at
// most kMaxTracePoints.
inline constexpr int32_t kMaxTracePoints = CFlightTrace::kMaxCapacity;
int32_t TraceCapacity(int32_t histSizeSetting);
// An old profile kept the pop-up threshold negative, shifted by 16384, with
// the assistant switched off.
void NormaliseVarioAutoPopup(double& threshold, bool& useAssistant);

struct SMenuPrograms {
  bool bluetoothTool = false;  // the handheld's Bluetooth program (never on Linux)
  bool wizard = false;         // the recorder wizard beside the program
};
// The default menu when the list is empty, then every id a version after the
// menu's own added, each once.
std::vector<uint32_t> UpgradeMenuIds(std::vector<uint32_t> menu, const std::wstring& menuVersion, bool tallPortrait,
                                     const SMenuPrograms& programs);

// Applies the above to the main settings (once, after the profile load).
void ApplyLoadedSettings(const SMenuPrograms& programs);
