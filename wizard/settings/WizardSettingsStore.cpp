/*
 * Sets the path of the settings file and hands over a registry store as the source for older
 * values.
 */
#include "wizard/settings/WizardSettingsStore.h"

#include <memory>

#include "core/settings/RegistryStore.h"

CWizardSettingsStore::~CWizardSettingsStore() { Close(); }

bool CWizardSettingsStore::ResolvePath() {
  const std::wstring folder = ProgramFolder();
  m_filePath = folder.empty() ? std::wstring() : folder + L"FWCGLOB.XML";
  auto registry = std::make_unique<CRegistryStore>();
  // Must come before m_name changes below, as the old values lie under the first name.
  registry->Open(m_name);
  SetMigrationSource(std::move(registry));
  m_name = L"GLOBAL\\Fetchwing";
  return !m_filePath.empty();
}
