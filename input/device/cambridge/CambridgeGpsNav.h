#pragma once
// The Cambridge GPS-NAV recorder: recognised by $PCAIB with $PCAIC (or $GPGGA
// after the $PCAIB family), kept in NMEA output mode with plain commands.
#include <memory>

#include "input/device/GpsDevice.h"
#include "input/device/Presence.h"

class CCambridgeCommands;

class CCambridgeGpsNav : public CGpsDevice {
 public:
  explicit CCambridgeGpsNav(std::shared_ptr<CCambridgeCommands> commands);
  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;

 private:
  bool IsRecognised() const;

  std::shared_ptr<CCambridgeCommands> m_commands;
  SPresence m_pcaib;
  SPresence m_pcaic;
  SPresence m_pcaid;
  SPresence m_ggaAccepted;
  bool m_pcaibFamily = false;
  uint32_t m_commandTick = 0;
};
