/*
 * Turns freshly loaded settings into values this device can use. ApplyLoadedSettings drives the
 * work under one write lock: old values are converted, double-click metrics and data paths get
 * their fallbacks, the map pages are styled, and the menu is extended. The exported helpers take
 * their inputs as parameters and leave g_settings alone, so each rule can be run on plain values.
 * Empty settings are filled in before moved files are searched for, so defaults go through the
 * same search as stored paths.
 */
#include "programs/mventora/startup/LoadedSettings.h"

#include <algorithm>

#include "app/ui/shell/ShellFolders.h"
#include "config/profile/ProfileHooks.h"
#include "config/settings/Settings.h"
#include "config/shared/DataFiles.h"
#include "core/io/FileSystem.h"
#include "core/lists/StrList.h"
#include "core/screen/ScreenMetrics.h"
#include "core/style/PenBrush.h"
#include "core/style/ScreenScale.h"
#include "core/text/Version.h"
#include "flight/assist/AcroBox.h"
#include "flight/sound/SoundFiles.h"
#include "platform/os/system/speaker_volume.h"
#include "platform/ui/window/screen.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/startup/DataFolders.h"

namespace {
// Used only for a negative size setting; a stored 0 stays 0.
constexpr int32_t kDefaultTracePoints = 21600;
constexpr double kOldPopupShift = 16384.0;
constexpr int32_t kTallPortrait = 2;
constexpr int32_t kDoubleClickTime = 500;
constexpr int kZoneShade = -64;
constexpr const wchar_t* kNmeaLog = L"\\TMP\\NMEAIN.LOG";

// The default menu's three parts; a tall screen puts the middle one before
// the fourth row instead of after the third.
constexpr uint32_t kMenuHead[] = {29001, 29021, 29022, 29053, 29023, 29024, 29025, 29026, 29027};
// These ids go before kMenuMiddle on a tall portrait screen and after it on the others.
constexpr uint32_t kMenuPages[] = {30329, 29054, 30327};
constexpr uint32_t kMenuMiddle[] = {29028, 29029, 29038, 29031, 29033, 29037, 29039};
constexpr uint32_t kMenuTail[] = {29043, 29051, 29030, 30328};

// One upgrade step: the ids are added when the menu's version is lower than below, compared by
// major and minor number only.
struct SMenuRow {
  const wchar_t* below;  // null: every version
  std::vector<uint32_t> ids;
};

// An id already in the menu keeps its place, so an upgrade does not reorder what the pilot
// arranged.
void Append(std::vector<uint32_t>& menu, uint32_t id) {
  if (std::find(menu.begin(), menu.end(), id) == menu.end()) menu.push_back(id);
}

template <size_t N>
void AppendAll(std::vector<uint32_t>& menu, const uint32_t (&ids)[N]) {
  for (uint32_t id : ids) Append(menu, id);
}

void ApplyDoubleClickMetrics(CSystemSettings& y) {
  // The pixel fallbacks are scaled to the screen, while the time fallback further down is a fixed
  // number of milliseconds.
  y.dblClickX = EffectiveDoubleClick(y.dblClickXKey, plat::GetSystemMetrics(plat::SM_CXDOUBLECLK), ScaleX(4));
  y.dblClickY = EffectiveDoubleClick(y.dblClickYKey, plat::GetSystemMetrics(plat::SM_CYDOUBLECLK), ScaleY(4));
  y.dblClickTime =
      EffectiveDoubleClick(y.dblClickTimeKey, static_cast<int32_t>(plat::GetDoubleClickTime()), kDoubleClickTime);
}

// The raw NMEA log of an old device's temporary folder goes to the "Tmp"
// folder beside the program's folder when it is there.
void RelocateNmeaLog(std::wstring& path) {
  // The match may start at index 0 to 2, which leaves room for a prefix such as "C:". The same
  // text deeper in a path belongs to another folder and is left alone.
  const size_t at = path.find(kNmeaLog);
  if (at != std::wstring::npos && at <= 2) RelocateToSiblingFolder(L"Tmp", path);
}

// The default files and folders of a new profile, and files that moved found again.
void ApplyDataFiles(CSettings& s) {
  RelocateNmeaLog(s.input.nmeaFileName);
  std::wstring myDocuments;
  GetSpecialFolderPath(myDocuments, kPersonalFolder);
  // A device without the folder yet (a read-only empty card) still names the
  // files where they belong, not at its top.
  if (myDocuments == L"\\") myDocuments = L"\\My Documents\\";
  // The map setting is one path, while waypoints and airspace are lists of files; the last
  // argument selects how a moved file is searched for.
  DefaultDataFile(s.system.fileTerrain, myDocuments, L"demo.vtm", false);
  DefaultDataFile(s.system.fileWaypoints, myDocuments, L"demo.cup", true);
  DefaultDataFile(s.system.fileAirspace, myDocuments, L"demo.qvb", true);
  std::wstring programFolder = GetProgramFolder();
  if (programFolder.empty()) programFolder = L"\\Program Files\\mVentora";
  // Needs the program folder settled first, since empty sound entries are built from it.
  FillSoundList(s.system.sounds, programFolder);
  ApplyDataFolders(s);
}

// Each map page: its terrain palette and the darker zone fill of the alternative zones.
void ApplyPageStyles(CSettings& s) {
  for (int i = 0; i < CSettings::kPageCount; ++i) {
    CMapPage& page = s.GetPage(i);
    page.SelectTerrainPalette();
    AdjustStyleBrightness(page.taskPens[kTaskSpare], page.taskPens[kOzFill], kZoneShade);
  }
}
}  // namespace

// Zero and negative settings both mean "not set". For example (0, 4, 6) gives 4, (0, 0, 6) gives 6
// and (9, 4, 6) gives 9.
int32_t EffectiveDoubleClick(int32_t setting, int32_t system, int32_t fallback) {
  if (setting > 0) return setting;
  return system >= 1 ? system : fallback;
}

// The index in the array is also the sound's number, so the order of entries matters. An entry
// that is empty and has no default name stays empty and is not searched for.
void FillSoundList(std::array<std::wstring, kSoundCount>& sounds, const std::wstring& programFolder) {
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].empty()) {
      const wchar_t* name = GetDefaultSoundName(static_cast<uint16_t>(i));
      if (!name) continue;
      sounds[i] = programFolder + L"\\Sounds\\" + name;
    }
    LocateDataFile(sounds[i]);
  }
}

// A default path is written even when the demonstration file does not exist. After that a single
// path is relocated in place, while a list is touched only when it holds exactly one file.
void DefaultDataFile(std::wstring& setting, const std::wstring& myDocuments, const wchar_t* demoName, bool isList) {
  if (setting.empty()) setting = myDocuments + L"mVentora\\" + demoName;
  if (!isList) {
    if (!FileExists(setting)) RelocateToSiblingFolder(L"", setting);
    return;
  }
  CStrList files;
  files.SetDelimitedText(setting, true);
  // The relocated path replaces the whole setting, so with two or more files the others would be
  // lost.
  if (files.GetSize() != 1) return;
  // Works on a copy, so the setting changes only when the relocation succeeds.
  std::wstring only = files.GetAt(0);
  if (!FileExists(only) && RelocateToSiblingFolder(L"", only)) setting = only;
}

// -1 gives 21600 points, 0 gives 0, and a value above kMaxTracePoints is cut to it.
int32_t TraceCapacity(int32_t histSizeSetting) {
  return histSizeSetting >= 0 ? std::min(histSizeSetting, kMaxTracePoints) : kDefaultTracePoints;
}

// A stored -16382 becomes 2 and switches the assistant off; -20000 would give -3616 and is raised
// to 0. The result is never negative, so a second call changes nothing.
void NormaliseVarioAutoPopup(double& threshold, bool& useAssistant) {
  if (threshold >= 0) return;
  threshold = std::max(0.0, threshold + kOldPopupShift);
  useAssistant = false;
}

// Works on its own copy of the menu and returns it. The default menu already holds every id of the
// versioned rows, so for an empty menu only the two program tools, 29040 and 29042, can still be
// added.
std::vector<uint32_t> UpgradeMenuIds(std::vector<uint32_t> menu, const std::wstring& menuVersion, bool tallPortrait,
                                     const SMenuPrograms& programs) {
  if (menu.empty()) {
    AppendAll(menu, kMenuHead);
    if (tallPortrait) AppendAll(menu, kMenuPages);
    AppendAll(menu, kMenuMiddle);
    if (!tallPortrait) AppendAll(menu, kMenuPages);
    AppendAll(menu, kMenuTail);
  }
  // Rows are applied from top to bottom, and missing ids land at the end of the menu in that
  // order. A null version applies at every start, so 29053 and 29054 come back if they were
  // removed from the menu.
  const SMenuRow rows[] = {{L"2.1", {29030, 29031}},
                           {L"2.6", {29033}},
                           {L"2.9", {29037}},
                           {L"3.1", {29038, 29039}},
                           {L"3.2", {30329, 30328, 30327}},
                           {L"4.2", {29043}},
                           {nullptr, programs.bluetoothTool ? std::vector<uint32_t>{29040} : std::vector<uint32_t>{}},
                           {nullptr, programs.wizard ? std::vector<uint32_t>{29042} : std::vector<uint32_t>{}},
                           {L"6.7", {29051}},
                           {nullptr, {29053, 29054}}};
  // With menu version "3.1" the rows up to "3.1" are skipped, and those for "3.2", "4.2" and "6.7"
  // are applied along with the unversioned ones.
  for (const SMenuRow& row : rows)
    if (!row.below || CompareVersion(menuVersion, row.below, kCompareMajorMinor) < 0)
      for (uint32_t id : row.ids) Append(menu, id);
  return menu;
}

// Needs g_settings to exist. The lock is held to the end, so other users of the settings lock do
// not see a half-converted configuration.
void ApplyLoadedSettings(const SMenuPrograms& programs) {
  auto lock = g_settings->WriteLock();
  CSettings& s = *g_settings;
  NormaliseVarioAutoPopup(s.thermalAssistant.varioAutoPopup, s.thermalAssistant.useTa);
  ApplyAcroSettings(s.acro);
  ApplyDoubleClickMetrics(s.system);
  // Reported after the metrics are applied, so the console shows the effective values and not the
  // profile's own.
  Say(L"double-click: " + std::to_wstring(s.system.dblClickX) + L" x " + std::to_wstring(s.system.dblClickY) +
      L" pixels, " + std::to_wstring(s.system.dblClickTime) + L" ms");
  ApplyDataFiles(s);
  ApplyPageStyles(s);
  const bool tall = GetScreenKind() == kTallPortrait;
  // Taken before any id is added, because an empty menu is what marks a first run for the next
  // step and for UpgradeMenuIds.
  const std::vector<uint32_t> before = s.GetMenuIds();
  if (before.empty() && tall) s.system.commandBarScale = 1.9;
  for (uint32_t id : UpgradeMenuIds(before, s.system.menuVersion, tall, programs)) s.AddMenuId(id);
  // The profile's speaker volume is the sound output's from the start.
  if (const int32_t volume = GetSpeakerVolumeSetting(); volume >= 0) plat::SetSpeakerVolume(volume);
}
