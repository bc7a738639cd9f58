#pragma once
// The simulator (input mode 2): flies a straight line from the "SimReader"
// position at its track and speed, one fix per "DataRate" interval, so the
// program can be tried on the ground without a receiver.
#include <cstdint>

#include "input/source/InputSource.h"

class CSimSource : public CInputSource {
 public:
  CSimSource();

  void Open(bool firstOpen) override;
  bool GetFix(CGpsFix& fix) override;
  // "track,speed": radians and m/s.
  void SendCommand(const wchar_t* text) override;
  void Resume() override;

  double GetLatitude() const { return m_latitude; }
  double GetLongitude() const { return m_longitude; }

 private:
  double m_latitude;
  double m_longitude;
  double m_altitude;
  double m_track;
  double m_speed;
  uint32_t m_intervalMs;
  double m_timeOffset = 0.0;  // days
  uint32_t m_lastFixTick = 0;
};
