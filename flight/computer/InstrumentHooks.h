#pragma once
// What the instruments learn from the flight computer: the flight's start
// time (for the time flown that the LX vario shows). The speaker volume and
// the take-off elevation keep the device manager's defaults until the sound
// output and the flight state offer them.
#include "input/device/DeviceHooks.h"

class CFlightInstrumentHooks : public CDeviceProgramHooks {
 public:
  bool GetFlightStartTime(double& days) override;
};
