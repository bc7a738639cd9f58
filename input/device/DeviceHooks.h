#pragma once
// What the instruments ask of parts of the program built after this library:
// the system speaker volume, the flight state's take-off elevation and the
// flight statistics' start time. Registered at start-up; the default knows
// nothing and changes nothing.
#include <cstdint>

class CDeviceProgramHooks {
 public:
  virtual ~CDeviceProgramHooks() = default;
  // Percent; negative when it cannot be read.
  virtual double GetSystemVolume() { return -1.0; }
  virtual void SetSystemVolume(int32_t percent) {}
  virtual void SetTakeoffElevation(double metres) {}
  // Days on the program's day scale; false before the flight started.
  virtual bool GetFlightStartTime(double& days) { return false; }
};

// nullptr goes back to the default.
void SetDeviceProgramHooks(CDeviceProgramHooks* hooks);
CDeviceProgramHooks& GetDeviceProgramHooks();
