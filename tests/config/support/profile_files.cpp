/*
 * Saves settings through a local archive and clears the settings' pointer to it before that
 * archive goes out of scope.
 */
#include "tests/config/support/profile_files.h"

#include "config/settings/Settings.h"
#include "core/settings/XmlProfileArchive.h"

namespace mvtest {
bool SaveSettingsFile(CSettings& settings, const std::wstring& path) {
  CXmlProfileArchive archive;
  settings.profileArchive = &archive;
  uint8_t refresh = 0;
  const bool saved = settings.SaveProfileFile(path, refresh);
  settings.profileArchive = nullptr;
  return saved;
}
}  // namespace mvtest
