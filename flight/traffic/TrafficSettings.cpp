/*
 * Copies the radar and warning settings and the radar folder out of the shared settings object
 * while holding its read lock. Callers then work on their own values, which later changes to the
 * settings do not touch.
 */
#include "flight/traffic/TrafficSettings.h"

#include "config/settings/Settings.h"

STrafficSettings ReadTrafficSettings() {
  STrafficSettings s;
  const CSettings* settings = g_settings;
  if (!settings) return s;
  auto lock = settings->ReadLock();
  // Lets a caller tell real settings from the built-in defaults returned above.
  s.haveSettings = true;
  s.targetLostSecs = settings->radar.targetLostSecs;
  s.trackSecs = settings->radar.trackSecs;
  s.configureDevice = settings->radar.configureDevice;
  s.radarInfo = settings->warnings.radarInfo;
  s.radarEnableAudio = settings->warnings.radarEnableAudio;
  s.radarShowConnectMsg = settings->warnings.radarShowConnectMsg;
  return s;
}

std::wstring RadarFolder() {
  std::wstring folder;
  if (const CSettings* settings = g_settings) {
    auto lock = settings->ReadLock();
    folder = settings->system.radarFolder;
  }
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  // A folder made of separators alone has been trimmed to nothing and falls back too.
  return folder.empty() ? std::wstring(L"\\My Documents\\mVentora") : folder;
}
