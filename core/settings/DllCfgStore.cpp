/*
 * Chooses the shared file and the element that belongs to the running module.
 */
#include "core/settings/DllCfgStore.h"

#include "core/settings/SettingsAppHost.h"

CDllCfgStore::~CDllCfgStore() { Close(); }

bool CDllCfgStore::ResolvePath() {
  m_saveOnEveryChange = false;
  ISettingsAppHost* host = GetSettingsAppHost();
  std::wstring module = host ? host->GetAppName() : std::wstring();
  // "ABC.DLL" gives "ABC"; without a dot, rfind yields npos and the whole name stays.
  module = module.substr(0, module.rfind(L'.'));
  if (module.empty()) module = L"DEFAULT";
  m_filePath = ProgramFolder() + L"DLLCFG.XML";
  m_name = L"DLLCFG\\" + module;
  return !m_filePath.empty();
}
