#pragma once
// The LX160x vario and audio settings as the $LXWP3/$PFLX3 and $LXWP5/$PFLX5
// sentences carry them, over the stored record of the settings object.
#include <cstdint>

struct CLx1600Record;

struct SLxVarioSettings {
  int32_t mode = 0;
  double filter = 3.0;
  double teFilter = 4.0;
  int32_t teLevel = 0;
  int32_t averageTime = 25;
  double range = 5.0;
  double tab = 1.0;
  int32_t switchStyle = 0;
  double stfSpeed = 27.78;  // m/s
  double smartFilter = 0.0;
  int32_t field13 = 0;
  int32_t scVolume = 1;
  int32_t scStyle = 2;
  int32_t audioStyle = 1;
  int32_t minFrequency = 300;
  int32_t zeroFrequency = 500;
  int32_t maxFrequency = 1000;
  int32_t further[5] = {3000, 2000, 2, 2, 10};
  int32_t lcdWord = 0;
};

SLxVarioSettings LxSettingsFromRecord(const CLx1600Record& record);
void LxSettingsToRecord(const SLxVarioSettings& settings, CLx1600Record& record);
