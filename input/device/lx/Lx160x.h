#pragma once
// The LX160x variometer (and the LX166, which differs only in its names and
// in getting its configuration only while ready): identified by $LXWP1, ready
// once $LXWP2, $LXWP3 (and for the LX160x $LXWP5) keep coming; the first of
// each kind pushes the program's values to the vario, later ones update the
// program. Writes $PFLX0 to $PFLX5.
#include <atomic>
#include <string>

#include "input/device/GpsDevice.h"
#include "input/device/Presence.h"

class CLx160x : public CGpsDevice {
 public:
  CLx160x();

  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;
  void NotifySettings(int code, uint32_t mask) override;
  void SetVolume(double percent) override { m_volume = static_cast<int32_t>(percent); }
  bool HasVolume() const override { return true; }
  void PlaySound(int soundId) override;
  void SendTarget(const CGpsFix& fix, const SInstrumentTarget& target) override;
  bool IsReady() const override;

  // Asked by the settings page on the UI thread while the Reader identifies the vario.
  bool IsModel1606() const { return m_model1606.load(); }

 protected:
  CLx160x(const wchar_t* name, const wchar_t* typeText, const char* allowedNames, bool configOnlyWhenReady);

  SPresence m_identified;
  SPresence m_lxwp2;
  SPresence m_lxwp3;
  SPresence m_lxwp5;

 private:
  bool ParseIdentification(const CNmeaSentence& sentence);
  void ParseValues(const CNmeaSentence& sentence, bool accept, bool& changed);
  void TakeLxwp2(const CNmeaSentence& sentence, bool& changed);
  void TakeLxwp3(const CNmeaSentence& sentence, bool& changed);
  void TakeLxwp5(const CNmeaSentence& sentence);
  void SendConfiguration();
  void SendValues();
  void SendVarioSettings();
  void SendAudioSettings();

  std::atomic<bool> m_model1606{false};
  int32_t m_volume = -16384;
  uint32_t m_configTick = 0;
  const char* m_allowedNames;
  bool m_configOnlyWhenReady;
};

class CLx166 : public CLx160x {
 public:
  CLx166();
  bool IsReady() const override;
};

// Units word of $PFLX5 from the program's units: distance in bits 1-2, speed
// in bits 3-4, vertical speed in knots bit 5, altitude in feet bit 8.
int32_t LxUnitsWord(double distanceFactor, double speedFactor, double verticalFactor, double altitudeFactor);
