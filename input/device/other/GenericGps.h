#pragma once
// Slot 0: a receiver without a dialect of its own. Never detected; serves
// when the settings choose it.
#include "input/device/GpsDevice.h"

class CGenericGps : public CGpsDevice {
 public:
  CGenericGps() : CGpsDevice(L"Others", L"", L"Generic GPS") {}
  bool Step(int timerId, bool accept) override { return false; }
};
