#pragma once
// What the instruments learn from and give to the program: the flight's
// start time (for the time flown that the LX vario shows), the speaker
// volume of the program's sound output, and the take-off elevation an
// instrument reports (the flight statistics' ground altitude).
#include "input/device/DeviceHooks.h"

class CFlightInstrumentHooks : public CDeviceProgramHooks {
 public:
  double GetSystemVolume() override;
  void SetSystemVolume(int32_t percent) override;
  void SetTakeoffElevation(double metres) override;
  bool GetFlightStartTime(double& days) override;
};
