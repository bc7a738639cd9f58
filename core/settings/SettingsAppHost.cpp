/*
 * Keeps the current host as an atomic, unowned pointer, null until set.
 */
#include "core/settings/SettingsAppHost.h"

#include <atomic>

static std::atomic<ISettingsAppHost*> g_host{nullptr};

void SetSettingsAppHost(ISettingsAppHost* host) { g_host = host; }

ISettingsAppHost* GetSettingsAppHost() { return g_host.load(); }
