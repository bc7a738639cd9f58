#include "input/device/lx/LxVarioSettings.h"

#include <cstring>

#include "config/settings/SettingsGroups.h"

namespace {
// The record's layout: audio style, speed-command style and volume, switch
// style, mode, three tone frequencies, TE level, averaging time, LCD word;
// the smart filter as a double over the last two ints; five doubles; the
// five further audio values and field 13.
enum IntIndex { kAudioStyle, kScStyle, kScVolume, kSwitchStyle, kMode, kMinFreq, kZeroFreq, kMaxFreq,
                kTeLevel, kAverage, kLcd, kSmartFilter };
enum DoubleIndex { kStfSpeed, kTab, kRange, kFilter, kTeFilter };
}  // namespace

SLxVarioSettings LxSettingsFromRecord(const CLx1600Record& r) {
  SLxVarioSettings s;
  s.audioStyle = r.ints[kAudioStyle];
  s.scStyle = r.ints[kScStyle];
  s.scVolume = r.ints[kScVolume];
  s.switchStyle = r.ints[kSwitchStyle];
  s.mode = r.ints[kMode];
  s.minFrequency = r.ints[kMinFreq];
  s.zeroFrequency = r.ints[kZeroFreq];
  s.maxFrequency = r.ints[kMaxFreq];
  s.teLevel = r.ints[kTeLevel];
  s.averageTime = r.ints[kAverage];
  s.lcdWord = r.ints[kLcd];
  std::memcpy(&s.smartFilter, &r.ints[kSmartFilter], sizeof(double));
  s.stfSpeed = r.doubles[kStfSpeed];
  s.tab = r.doubles[kTab];
  s.range = r.doubles[kRange];
  s.filter = r.doubles[kFilter];
  s.teFilter = r.doubles[kTeFilter];
  for (int i = 0; i < 5; ++i) s.further[i] = r.tail[i];
  s.field13 = r.tail[5];
  return s;
}

void LxSettingsToRecord(const SLxVarioSettings& s, CLx1600Record& r) {
  r.ints[kAudioStyle] = s.audioStyle;
  r.ints[kScStyle] = s.scStyle;
  r.ints[kScVolume] = s.scVolume;
  r.ints[kSwitchStyle] = s.switchStyle;
  r.ints[kMode] = s.mode;
  r.ints[kMinFreq] = s.minFrequency;
  r.ints[kZeroFreq] = s.zeroFrequency;
  r.ints[kMaxFreq] = s.maxFrequency;
  r.ints[kTeLevel] = s.teLevel;
  r.ints[kAverage] = s.averageTime;
  r.ints[kLcd] = s.lcdWord;
  std::memcpy(&r.ints[kSmartFilter], &s.smartFilter, sizeof(double));
  r.doubles[kStfSpeed] = s.stfSpeed;
  r.doubles[kTab] = s.tab;
  r.doubles[kRange] = s.range;
  r.doubles[kFilter] = s.filter;
  r.doubles[kTeFilter] = s.teFilter;
  for (int i = 0; i < 5; ++i) r.tail[i] = s.further[i];
  r.tail[5] = s.field13;
}
