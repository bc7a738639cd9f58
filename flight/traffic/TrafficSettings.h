#pragma once
// The traffic settings, copied out of the live settings under their lock;
// without settings the defaults of a new profile stand.
#include <cstdint>
#include <string>

struct STrafficSettings {
  int32_t targetLostSecs = 120;  // "Radar"
  int32_t trackSecs = 300;
  bool configureDevice = false;
  bool radarInfo = true;  // "Warnings"
  bool radarEnableAudio = true;
  bool radarShowConnectMsg = true;
  bool haveSettings = false;
};

STrafficSettings ReadTrafficSettings();

// "System"/"RadarFolder", else the program's folder under "My Documents".
std::wstring RadarFolder();
