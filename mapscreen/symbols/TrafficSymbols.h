#pragma once
// The traffic layer's targets drawn as the outlines of their aircraft types,
// in the fill the layer chose (alarm or height), hollow when not current.
#include "render/traffic/TrafficLayer.h"

class CKestraSymSet;

class CTrafficSymbols : public ITrafficSymbolSource {
 public:
  CTrafficSymbols();
  ~CTrafficSymbols() override;
  bool DrawSymbol(CCanvas& canvas, const CMapPage& page, const CRp& target, plat::POINT at, double turn, double size,
                  plat::COLORREF fill, bool stale) override;

 private:
  CKestraSymSet* m_set = nullptr;  // made on first use
};

// The one start-up registers.
ITrafficSymbolSource* MapTrafficSymbols();
