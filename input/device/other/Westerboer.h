#pragma once
// The Westerboer VW1150: present from the sixth $PWES0; exchanges MacCready,
// wing loading, bugs and volume with $PWES1 and $PWES4.
#include "input/device/other/CountingDevice.h"

class CWesterboer : public CCountingDevice {
 public:
  CWesterboer();
  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;
  void NotifySettings(int code, uint32_t mask) override;
  void SetVolume(double percent) override { m_volume = static_cast<int32_t>(percent); }
  bool HasVolume() const override { return true; }
  int32_t GetVolume() const { return m_volume; }

 private:
  void TakeValues(const CNmeaSentence& sentence, bool& changed);

  uint32_t m_pwes1Tick = 0;
  int32_t m_volume = -16384;
};

// The $PWES4 fields: MacCready tenths of m/s in steps of 5 up to 60, wing
// loading in tenths of kg/m2 in steps of 5 from 200 to 900 (-1 when the
// polar has none), bugs up to 20 %.
struct SWesterboerValues {
  int32_t mc;
  int32_t wingLoading;
  int32_t bugs;
};
SWesterboerValues WesterboerValues(double mc, double wingLoading, double bugs);
