#pragma once
// Instruments recognised only by their proprietary sentence arriving again
// and again: present from the sixth, lapsing 90 s after the last.
#include <cstdint>

#include "input/device/GpsDevice.h"
#include "input/device/Presence.h"

struct SCountingDialect {
  const wchar_t* name;
  const wchar_t* driverName;
  int32_t counted;     // sentence type
  int32_t idSentence;  // type carrying the device id, 0 for none
  int idField;
  int32_t cycleEnd;  // -1 leaves it unchanged
};

class CCountingDevice : public CGpsDevice {
 public:
  static constexpr int kCountToPresent = 5;

  explicit CCountingDevice(const SCountingDialect& dialect);
  bool Step(int timerId, bool accept) override;
  bool ParseSentence(const CNmeaSentence& sentence, bool accept, bool& changed) override;

 protected:
  // Counts the sentence; true when the instrument is present after it.
  bool Count(int32_t cycleEnd);
  // Lapses the presence; true when the count started again.
  bool LapseAndRestart();

  SPresence m_present;
  int m_count = 0;

 private:
  const SCountingDialect m_dialect;
};

extern const SCountingDialect kPosigraph, kVolkslogger, kZanderGp940, kZanderZs1, kIlecSn10, kGarrechtDdv, kTasman;
