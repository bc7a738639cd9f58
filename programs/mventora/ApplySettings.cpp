/*
 * Takes values from the loaded settings and hands them to the input side, the date and spoken-unit
 * forms and the notify queue, then says what was applied. The input and sound values are read
 * under the settings' read lock. The input and unit functions read g_activeUnits, so the active
 * units have to exist before either is called.
 */
#include "programs/mventora/ApplySettings.h"

#include <algorithm>
#include <cwchar>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DateFormatRow.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/sound/SoundFiles.h"
#include "input/InputSettings.h"
#include "platform/os/text/text.h"
#include "programs/mventora/Console.h"

namespace {
// 12.34 gives "12.3 m"; the 32 characters include the closing zero.
std::wstring Metres(double value) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.1f m", value);
  return text;
}

const std::wstring& UnitOf(EQuantity quantity) { return g_activeUnits->Quantity(quantity).unitName; }
}  // namespace

void ApplyInputSettings(const std::string& portOverride, int baud) {
  SInputSettings in;
  {
    // The lock ends with this block: the local copy is complete by then, so SetInputSettings and
    // Say run without holding up a writer of the settings.
    auto lock = g_settings->ReadLock();
    const CInputSettings& s = g_settings->input;
    in.ignoreNmeaChecksum = s.ignoreNmeaChecksum;
    in.checkGpsDateRollover = s.checkGpsDateRollover;
    in.lastInBlock = s.lastInBlock;
    in.lastFixResetMs = s.staleFixTimeout;
    in.comParams = s.comParams;
    for (int i = 0; i < 3; ++i) in.comInit[i] = s.comInit[i];
    in.simLatitude = s.simLat;
    in.simLongitude = s.simLon;
    in.simAltitude = s.simAlt;
    in.simTrack = s.simTrk;
    in.simSpeed = s.simSpeed;
    in.simDataRate = s.simDataRate;
    in.replayFileName = s.replayFileName;
    in.replayRate = s.replayDataRate;
    in.replayRepeat = s.repeat;
    in.nmeaFileName = s.nmeaFileName;
    in.nmeaCps = s.nmeaCps;
    in.windFromDevice = g_settings->system.windFromDevice;
    in.qnhCorrection = g_settings->flightProps.qnh;
    in.altitudeOffset = g_settings->flightProps.altOffset;
  }
  // The baud rate counts only together with an override: ttyUSB0 with 4800 becomes
  // "ttyUSB0:4800,N,8,1". The port stored in the profile is not changed.
  if (!portOverride.empty())
    in.comParams = plat::Utf8ToWide(portOverride) + L":" + std::to_wstring(baud) + L",N,8,1";
  SetInputSettings(in);
  std::wstring latitude, longitude;
  g_activeUnits->FormatLatitude(latitude, in.simLatitude);
  g_activeUnits->FormatLongitude(longitude, in.simLongitude);
  Say(L"input: port " + (in.comParams.empty() ? std::wstring(L"(none)") : in.comParams) + L", QNH correction " +
      Metres(in.qnhCorrection) + L", altitude offset " + Metres(in.altitudeOffset) + L", simulator at " + latitude +
      L" " + longitude);
}

// A negative lcid is raised to 0 before the cast, since -1 would otherwise turn into 4294967295
// instead of selecting the fallback.
void ApplyUnitSettings() {
  // The profile's regional forms of dates and times (0: the language's, else the user's).
  SetDateFormatLcid(static_cast<uint32_t>(std::max(g_settings->lcid, 0)));
  SetSpokenUnitFactors(g_activeUnits->Quantity(EQuantity::Altitude).factor,
                       g_activeUnits->Quantity(EQuantity::Distance).factor);
  Say(L"units: distance " + UnitOf(EQuantity::Distance) + L", altitude " + UnitOf(EQuantity::Altitude) +
      L", speed " + UnitOf(EQuantity::Speed) + L", vario " + UnitOf(EQuantity::VertSpeed) + L", wind " +
      UnitOf(EQuantity::Wind));
}

void ApplySoundSettings(CNotifyQueue& queue) {
  // Held to the end of the function, because y and h are references into the settings and the
  // closing line still reads them.
  auto lock = g_settings->ReadLock();
  const CSystemSettings& y = g_settings->system;
  SetSoundFileSettings(std::vector<std::wstring>(y.sounds.begin(), y.sounds.end()));
  const CHardwareSettings& h = g_settings->hardware;
  queue.SetVarioFrequencies(h.varioFreqMin, h.varioFreqZero, h.varioFreqMax);
  queue.SetVarioSilence(h.varioSilenceThresholdMin, h.varioSilenceThresholdMax, h.varioSilenceThresholdMaxGround,
                        h.varioUseSilenceThreshold);
  queue.SetVarioMute(h.varioMute);
  queue.SetStfTone(h.stfFreqMin, h.stfFreqZero, h.stfFreqMax, h.stfSilenceThresholdMin, h.stfSilenceThresholdMax,
                   h.stfUseSilenceThreshold);
  // The number of sound settings is the length of the list, empty entries included.
  Say(L"vario tone " + std::to_wstring(h.varioFreqMin) + L".." + std::to_wstring(h.varioFreqZero) + L".." +
      std::to_wstring(h.varioFreqMax) + L" Hz; " + std::to_wstring(y.sounds.size()) + L" sound settings");
}
