#pragma once
// The Borgelt B50/B500 variometer: $PBSER identifies it, $PBB50 reports
// MacCready, bugs and ballast; MacCready is set with "!g".
#include "input/device/GpsDevice.h"
#include "input/device/Presence.h"

class CBorgelt : public CGpsDevice {
 public:
  CBorgelt();
  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;
  void NotifySettings(int code, uint32_t mask) override;

 private:
  SPresence m_pbb50;
  SPresence m_pbser;
};
