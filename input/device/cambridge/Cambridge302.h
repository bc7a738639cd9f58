#pragma once
// The Cambridge 302 variometer and the ClearNav flight computer: values from
// the "!w" sentence, MacCready (ClearNav also ballast and bugs) set with "!g"
// commands, sounds with "!c".
#include <memory>

#include "input/device/GpsDevice.h"
#include "input/device/Presence.h"

class CCambridgeCommands;

class CCambridge302 : public CGpsDevice {
 public:
  explicit CCambridge302(std::shared_ptr<CCambridgeCommands> commands);
  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;
  void NotifySettings(int code, uint32_t mask) override;
  void SetVolume(double percent) override { m_volume = static_cast<int32_t>(percent); }
  bool HasVolume() const override { return true; }
  void PlaySound(int soundId) override;

 protected:
  CCambridge302(std::shared_ptr<CCambridgeCommands> commands, const wchar_t* name, const wchar_t* typeText, bool clearNav);

 private:
  bool IsRecognised() const;
  void TakeValues(const CNmeaSentence& sentence, bool& changed);

  std::shared_ptr<CCambridgeCommands> m_commands;
  SPresence m_pcaid;
  SPresence m_w;
  SPresence m_pcnia;
  bool m_clearNav;
  uint32_t m_commandTick = 0;
  int32_t m_volume = -16384;
};

class CClearNav : public CCambridge302 {
 public:
  explicit CClearNav(std::shared_ptr<CCambridgeCommands> commands);
};
