#pragma once
// "DLLCFG.XML": one shared file in the program's folder in which every driver
// library keeps its settings under an element named after its module.
#include "core/settings/XmlStore.h"

class CDllCfgStore : public CXmlStore {
 public:
  ~CDllCfgStore() override;
  bool ResolvePath() override;
};
