#pragma once
// The NORVIK V7 family: identified by $LXWP1, asked for MacCready, ballast,
// bugs and the altitude offset with $PLXV0 requests until all are known; the
// answers change the program's values only when they really differ. Keeps
// the $LXWP1 rate at what the program needs and sends the target.
#include <string>

#include "input/device/GpsDevice.h"

class CNorvikV7 : public CGpsDevice {
 public:
  CNorvikV7();

  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;
  void NotifySettings(int code, uint32_t mask) override;
  bool HasVolume() const override { return true; }
  void SendTarget(const CGpsFix& fix, const SInstrumentTarget& target) override;

  bool IsComplete() const;
  int32_t GetInterval() const { return m_interval; }
  const SDeviceValues& GetReceived() const { return m_received; }

 private:
  bool ParseIdentification(const CNmeaSentence& sentence, bool accept, bool& changed);
  void ParseAnswer(const CNmeaSentence& sentence);
  void ParseRateAnswer(const CNmeaSentence& sentence);
  void ParseAltitudeOffset(const CNmeaSentence& sentence);
  // The received block into the value block when it differs.
  void Commit(bool& changed);
  void RequestValues();

  bool m_present = false;
  uint32_t m_lxwp1Tick = 0;
  int32_t m_interval = 30;
  bool m_ratePending = false;
  uint32_t m_rateTick = 0;
  SDeviceValues m_received;
  std::string m_lastTarget;
  double m_targetLatitude = kDeviceUnset;
  double m_targetLongitude = kDeviceUnset;
};
