#pragma once
// "FWCGLOB.XML" in the program folder, under "GLOBAL\Fetchwing"; values an
// older installation kept in the registry under the store's first name are
// read once from there and deleted there.
#include "core/settings/XmlStore.h"

class CWizardSettingsStore : public CXmlStore {
 public:
  ~CWizardSettingsStore() override;
  bool ResolvePath() override;
};
