/*
 * Copies the settings needed per fix into a plain struct while the shared read lock is held, so
 * callers work on the copy without a lock. The engine switch is a separate atomic, read before the
 * settings pointer is looked at, so it is filled in even without settings. The recovery queries
 * take the same lock for a single value.
 */
#include "flight/FlightSettings.h"

#include <atomic>

#include "config/settings/RecoveryFolder.h"
#include "config/settings/Settings.h"
#include "core/io/FileSystem.h"

namespace {
std::atomic<bool> g_engineSwitch{false};
}

SFlightSettings ReadFlightSettings() {
  SFlightSettings s;
  s.engineSwitch = g_engineSwitch.load();
  const CSettings* settings = g_settings;
  // haveSettings stays false here, which tells a caller that the settings values are defaults.
  if (!settings) return s;
  auto lock = settings->ReadLock();
  s.haveSettings = true;
  s.recovery = settings->system.recovery;
  s.recoveryInterval = settings->system.recoveryInterval;
  s.wind1 = settings->system.wind1;
  s.wind2 = settings->system.wind2;
  s.wind3 = settings->system.wind3;
  s.glideRatioSecs = settings->system.glideRatioSecs;
  s.varioAvgSeconds = settings->hardware.varioAvgSeconds;
  s.optLegs = settings->system.optLegs;
  s.statTime = settings->system.statTime;
  s.stat25Time = settings->system.stat25Time;
  s.startType = settings->logger.startType;
  s.autoQnh = settings->flightProps.autoQnh;
  return s;
}

bool RecoveryEnabled() {
  const CSettings* settings = g_settings;
  // Agrees with the default of SFlightSettings::recovery.
  if (!settings) return true;
  auto lock = settings->ReadLock();
  return settings->system.recovery;
}

std::wstring RecoveryFolder() {
  const CSettings* settings = g_settings;
  if (!settings) return {};
  auto lock = settings->ReadLock();
  return settings->system.recoverFolder;
}

std::wstring RecoveryFilePath(const std::wstring& folder, const wchar_t* name) {
  const std::wstring path = RecoveryFolderOf(folder);
  CreateFolderPath(path);
  return path + name;
}

void SetEngineSwitch(bool on) { g_engineSwitch = on; }
bool GetEngineSwitch() { return g_engineSwitch.load(); }
