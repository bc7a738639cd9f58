#pragma once
// The LX flight recorders (LX20, Colibri, LX5000 ...) told apart by their
// $LXWP1 identification; MacCready, ballast and bugs from $LXWP2.
#include "input/device/GpsDevice.h"
#include "input/device/Presence.h"

class CLxRecorder : public CGpsDevice {
 public:
  CLxRecorder();
  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;

 private:
  // False for a vario of the LX160x family.
  bool ParseIdentification(const CNmeaSentence& sentence);
  void TakeValues(const CNmeaSentence& sentence, bool& changed);

  SPresence m_present;
};

// The bugs percentage of the recorder's performance factor (1.0 none), unset
// outside 1.0 to 1.5.
double LxBugsFromFactor(double factor);
