// The "System" section.
#include <cmath>

#include "config/profile/ProfileHooks.h"
#include "config/profile/ProfileIo.h"
#include "config/profile/ProfileSections.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/settings/ProfileArchive.h"

namespace {

const std::wstring kSystem = L"System";

// Keys written only when their value says "set".
void IntIfSet(CProfileIo& io, const wchar_t* key, int32_t& value, int32_t minimum) {
  // Loading ignores the minimum and takes the stored number as it is. Saving leaves the key out
  // below it: a DlgFontSize of 0 with minimum 1 is not written, while a DblClickX of 0 with
  // minimum 0 is.
  if (!io.Saving() || value >= minimum) io.Int(kSystem, key, value);
}
void TextIfSet(CProfileIo& io, const wchar_t* key, std::wstring& value) {
  // An empty text gets no key, and a load without the key keeps the text the field already has.
  if (!io.Saving() || !value.empty()) io.Text(kSystem, key, value);
}

// The archive answers its default for an absent key: two opposite defaults agree only when present.
bool HasKey(CProfileArchive& archive, const std::wstring& section, const wchar_t* key) {
  // Absent, the answers are false and true and differ; stored as true, both are true and match.
  return archive.GetBool(section.c_str(), key, false) == archive.GetBool(section.c_str(), key, true);
}

// The single-glider polar of older profiles; read only.
void ReadLegacyPolar(CProfileArchive& archive, CGliderPolar& polar) {
  ProfilePolarRecord record;
  // A marker name: still standing after the call, it means no polar was read and the current one
  // is kept. wcsncpy pads the rest of the 15 characters with zeros.
  std::wcsncpy(record.name, L"NOPOLAR", 15);
  archive.GetPolar(kSystem.c_str(), L"Polar", record);
  if (std::wstring(record.name) == L"NOPOLAR") return;
  polar.SetName(record.name);
  polar.a = record.a;
  polar.b = record.b;
  polar.c = record.c;
  polar.minLoad = record.loadmin;
  polar.stall = record.vstall;
}

void ExchangeHead(CProfileIo& io, CSettings& s, bool mainLoad) {
  CSystemSettings& y = s.system;
  // The index has its own lock and accessors, so it goes through a copy. A saved -1, the
  // statistics page, comes back as map page 1.
  int32_t page = s.GetPageIndex();
  io.Int(kSystem, L"Page", page);
  if (!io.Saving()) s.SetLoadedPageIndex(page);
  io.Double(kSystem, L"MapOvershoot", y.mapOvershoot);
  io.Int(kSystem, L"MapDrawMode", y.mapDrawMode);
  io.Int(kSystem, L"DistCalcMethod", y.distCalcMethod);
  // The method applies program-wide, so loading into another settings object must not switch it.
  if (!io.Saving() && mainLoad) SetDistCalcMethod(y.distCalcMethod);
  io.Int(kSystem, L"RecoveryInterval", y.recoveryInterval);
  io.Int(kSystem, L"GlideRatioSecs", y.glideRatioSecs);
  // These three fields are separate from the scaled dblClickX and dblClickY set by the
  // constructor; a negative value stays out of the profile.
  IntIfSet(io, L"DblClickX", y.dblClickXKey, 0);
  IntIfSet(io, L"DblClickY", y.dblClickYKey, 0);
  IntIfSet(io, L"DblClickTime", y.dblClickTimeKey, 0);
  io.Int(kSystem, L"BatteryLevelCritical", y.batteryLevelCritical);
  io.Int(kSystem, L"BatteryLevelLow", y.batteryLevelLow);
  io.Int(kSystem, L"PageTransitionDelay", y.pageTransitionDelay);
  io.Bool(kSystem, L"WpByCode", y.wpByCode);
  io.Bool(kSystem, L"AllowSymDrag", y.allowSymDrag);
  io.Int(kSystem, L"EnlThreshold", y.enlThreshold);
  TextIfSet(io, L"DlgFont", y.dlgFont);
  IntIfSet(io, L"DlgFontSize", y.dlgFontSize, 1);
  TextIfSet(io, L"PageFont", y.pageFont);
  IntIfSet(io, L"PageFontSize", y.pageFontSize, 1);
  io.Int(kSystem, L"DragLimit", y.dragLimit);
  io.Int(kSystem, L"SnapPix", y.snapPix);
  io.Int(kSystem, L"DialogTimeout", y.dialogTimeout);
  io.Bool(kSystem, L"DialogFullScreen", y.dialogFullScreen);
  io.Bool(kSystem, L"PreventSleep", y.preventSleep);
  io.Bool(kSystem, L"AlwaysShowDeviceSettings", y.alwaysShowDeviceSettings);
  if (io.Saving()) {
    io.Int(kSystem, L"Reader", y.reader);  // every run starts with its own source kind
    s.polar.Write(kSystem.c_str(), L"PolarSettings", &io.Archive());
  } else {
    // The old single polar comes first, so whatever PolarSettings then supplies replaces it.
    ReadLegacyPolar(io.Archive(), s.polar);
    s.polar.Read(kSystem.c_str(), L"PolarSettings", &io.Archive());
  }
}

void ExchangeVolume(CProfileIo& io, CSettings& s, bool mainLoad) {
  // The live volume is kept in a global outside the settings object, so the main instance takes it
  // from there and other instances from their own field. A negative volume is not written.
  int32_t volume = s.IsMain() ? GetSpeakerVolumeSetting() : s.system.speakerVolume;
  IntIfSet(io, L"SpeakerVolume", volume, 0);
  if (io.Saving()) return;
  // mainLoad picks the target: the live volume, or just the field of this object.
  if (mainLoad) {
    SetSpeakerVolumeSetting(volume);
  } else {
    s.system.speakerVolume = volume;
  }
}

void ExchangeFilesAndSwitches(CProfileIo& io, CSettings& s, bool mainLoad) {
  CSystemSettings& y = s.system;
  io.Int(kSystem, L"AudioVolumeStep", y.audioVolumeStep);
  io.Bool(kSystem, L"AutoPopupFlightProps", y.autoPopupFlightProps);
  io.Bool(kSystem, L"ClockSync", y.clockSync);
  io.Bool(kSystem, L"ShowCommandBar", y.showCommandBar);
  io.Bool(kSystem, L"ShowTaskBar", y.showTaskBar);
  io.Double(kSystem, L"CommandBarScale", y.commandBarScale);
  io.Text(kSystem, L"RecoverFolder", y.recoverFolder);
  io.Bool(kSystem, L"Recovery", y.recovery);
  io.Text(kSystem, L"RadarFolder", y.radarFolder);
  io.Text(kSystem, L"FileTerrain", y.fileTerrain);
  io.Text(kSystem, L"FileWaypoints", y.fileWaypoints);
  io.Text(kSystem, L"FileAirspace", y.fileAirspace);
  io.Bool(kSystem, L"LumafileAirspace", y.lumafileAirspace);
  // Older profiles hold both NOTAM switches under one key; the second has its own.
  // A profile without the key (a template, the defaults) keeps the second's own default.
  io.Bool(kSystem, L"LumafileNOTAMs", y.lumafileNotams);
  // Has to stand between the two reads. With the first key stored as false and the second absent,
  // both switches end false; a stored second key is read next and wins.
  if (!io.Saving() && HasKey(io.Archive(), kSystem, L"LumafileNOTAMs")) y.lumafileNotams2 = y.lumafileNotams;
  io.Bool(kSystem, L"LumafileNOTAMs2", y.lumafileNotams2);
  io.Text(kSystem, L"FolderFlights", s.logger.folderFlights);
  io.Bool(kSystem, L"RegisterToday", y.registerToday);
  io.Bool(kSystem, L"TapHoldActivation", y.tapHoldActivation);
  io.Int(kSystem, L"DefaultInfoTimeout", y.defaultInfoTimeout);
  // The history size is global too: a load that is not the main one skips it, and so does a save
  // of an instance other than the main one.
  if (mainLoad || (io.Saving() && s.IsMain())) {
    int32_t history = GetHistSizeSetting();
    IntIfSet(io, L"HistSize", history, 0);
    if (!io.Saving()) SetHistSizeSetting(history);
  }
  io.Int(kSystem, L"DSAFlags", y.dsaFlags);
  io.Double(kSystem, L"AutoMinZoom", y.autoMinZoom);
  io.Double(kSystem, L"AutoMaxZoom", y.autoMaxZoom);
  io.Bool(kSystem, L"ColorizeWpList", y.colorizeWpList);
  io.Bool(kSystem, L"FilterLogbook", y.filterLogbook);
  io.Int(kSystem, L"OptLegs", y.optLegs);
  io.Int(kSystem, L"StatTime", y.statTime);
  io.Int(kSystem, L"Stat25Time", y.stat25Time);
  io.Int(kSystem, L"StatPage", y.statPage);
  io.Bool(kSystem, L"WindFromDevice", y.windFromDevice);
  io.Bool(kSystem, L"Wind1", y.wind1);
  io.Bool(kSystem, L"Wind2", y.wind2);
  io.Bool(kSystem, L"Wind3", y.wind3);
  // The position links key and sound, so kSoundCount must not exceed the 54 keys.
  for (int i = 0; i < kSoundCount; ++i) io.Text(kSystem, g_soundKeys[i], y.sounds[i]);
}

}  // namespace

// The index here is the index in CSystemSettings::sounds, so an entry inserted or moved would
// attach stored texts to other sounds. The spelling is the stored key itself: a changed one no
// longer finds the text saved under the old one.
const wchar_t* const g_soundKeys[54] = {
    L"SoundAsAlarm",     L"SoundAsWarning",   L"SoundZone",        L"SoundEnterOz",      L"SoundWarning",
    L"SoundCaution",     L"SoundTraffic",     L"SoundOClock",      L"SoundZero",         L"SoundOne",
    L"SoundTwo",         L"SoundThree",       L"SoundFour",        L"SoundFive",         L"SoundSix",
    L"SoundSeven",       L"SoundEight",       L"SoundNine",        L"SoundTen",          L"SoundEleven",
    L"SoundTwelve",      L"SoundThirteen",    L"SoundFourteen",    L"SoundFifteen",      L"SoundSixteen",
    L"SoundSeventeen",   L"SoundEighteen",    L"SoundNineteen",    L"SoundTwenty",       L"SoundThirty",
    L"SoundFourty",      L"SoundFifty",       L"SoundSixty",       L"SoundSeventy",      L"SoundEighty",
    L"SoundNinety",      L"SoundHundred",     L"SoundThousand",    L"SoundMeters",       L"SoundFeet",
    L"SoundKilometers",  L"SoundMiles",       L"SoundAbove",       L"SoundBelow",        L"SoundAhead",
    L"SoundPoint",       L"SoundDecimal",     L"SoundObstacle",    L"TaskStarted",       L"Airspace",
    L"SoundTrafficWarning", L"SoundThermalCenter", L"SoundBatteryLow", L"SoundNewTraffic",
};

void ExchangeSystem(CProfileIo& io, CSettings& s, bool mainLoad) {
  ExchangeHead(io, s, mainLoad);
  ExchangeVolume(io, s, mainLoad);
  ExchangeFilesAndSwitches(io, s, mainLoad);
  // Bytes also answers true after a successful save, hence the second test. The version is read
  // only when a menu was loaded, so it belongs to the menu just taken; otherwise the menu and its
  // version both stay.
  if (io.Bytes(kSystem, L"Menu", s.system.menu) && !io.Saving()) {
    std::wstring version;
    s.system.menuVersion = io.Archive().GetString(version, L"Version", L"Version", s.system.menuVersion.c_str());
  }
}
