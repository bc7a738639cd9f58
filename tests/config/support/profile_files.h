#pragma once
// Saving settings into a profile file through a fresh archive, as the
// frame's save step does.
#include <string>

class CSettings;

namespace mvtest {
// SaveProfileFile's result; the settings keep no archive afterwards.
bool SaveSettingsFile(CSettings& settings, const std::wstring& path);
}  // namespace mvtest
