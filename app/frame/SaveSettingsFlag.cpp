/*
 * Holds one process-wide flag, atomic so threads can share it.
 */
#include "app/frame/SaveSettingsFlag.h"

#include <atomic>

namespace {
std::atomic<bool> g_saveSettings{true};
}

bool GetSaveSettings() { return g_saveSettings.load(); }
void SetSaveSettings(bool on) { g_saveSettings.store(on); }
