/*
 * Settles the folders in a profile's settings, then moves state files into the recovery folder and
 * fills in older defaults. ApplyDataFolders runs the steps in order, since the gathering needs the
 * recovery folder made and its name ended with '\'. A state file that fails to move is reported
 * and the rest go on.
 */
#include "programs/mventora/startup/DataFolders.h"

#include "config/items/NavBox.h"
#include "config/settings/FlightsFolder.h"
#include "config/settings/RecoveryFolder.h"
#include "config/settings/Settings.h"
#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/text/Version.h"
#include "igc/logger/IgcLogger.h"
#include "igc/logger/WaitingLines.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/recovery/FlightRecovery.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {
constexpr int32_t kNearAirspaceBox = 54;
constexpr int32_t kArmNearestAirspace = 30342;
constexpr const wchar_t* kTrafficFolder = L"\\My Documents\\mVentora\\";
constexpr const wchar_t* kReplayDemo = L"Demo.Igc";

bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return plat::NamesEqualNoCase(RemoveTrailingBackslash(a), RemoveTrailingBackslash(b));
}

void MoveStateFile(const std::wstring& from, const std::wstring& folder, const wchar_t* name) {
  // Names are joined to both folders as they stand, so each must end with '\'. A file already in
  // the target wins, and the one at the source then stays where it is.
  if (SameFolder(from, folder) || !FileExists(from + name) || FileExists(folder + name)) return;
  if (plat::MoveFile(from + name, folder + name) == plat::kFsOk)
    Say(L"state file " + from + name + L" moved to " + folder);
  else
    SayError(L"the state file " + from + name + L" cannot be moved to " + folder + L": it stays where it is");
}

// "FolderFlights": empty stands for the storage card's folder (where the
// logger has always written, and what the Files page shows for it); a named
// folder ends with '\'. When the folder is not there, the "Flights" folder
// beside the program's folder is taken when that is. The folder in use.
std::wstring ApplyFlightsFolder(std::wstring& folder) {
  const std::wstring inUse = folder.empty() ? std::wstring(kDefaultFlightsFolder) : AddTrailingBackslash(folder);
  std::wstring sibling;
  // Only a missing folder leads to the sibling, and that choice is written back to the setting. An
  // empty setting whose default folder exists stays empty, so callers need the returned path, not
  // the setting.
  if (!FolderExists(inUse) && GetSiblingFolder(L"Flights", sibling)) {
    folder = sibling;
    return sibling;
  }
  if (!folder.empty()) folder = inUse;
  return inUse;
}

// A profile from before the navbox could arm the nearest airspace gets that action.
void ApplyNearAirspaceAction(CSettings& s) {
  // Only profiles older than 4.2 go on; a 4.1 profile is changed, a 4.2 one is left alone.
  if (CompareVersion(s.system.menuVersion, L"4.2", kCompareMajorMinor) >= 0) return;
  for (int i = 0; i < CSettings::kPageCount; ++i)
    for (CMapSym* item : s.GetPage(i).items)
      if (item && item->GetKind() == CMapSym::kNavBox && item->id == kNearAirspaceBox) {
        auto* box = static_cast<CNavBox*>(item);
        // An action already set on the box is kept; 0 means it has none.
        if (box->actionId == 0) box->actionId = kArmNearestAirspace;
      }
}
}  // namespace

void EnsureDataFolder(std::wstring& folder, const wchar_t* name, const std::wstring& fallback) {
  if (folder.empty() && !GetSiblingFolder(name, folder)) folder = fallback;
  // Clearing the name here is what makes the next line yield the device's top.
  if (!FolderExists(folder) && !CreateFolderPath(folder)) folder.clear();
  folder = AddTrailingBackslash(folder);
}

void GatherStateFiles(const std::wstring& folder) {
  for (const wchar_t* name : {igclog::kStateFile, igclog::kMirrorFile, igclog::kWaitingFile, GetTaskStateFileName()})
    MoveStateFile(L"\\", folder, name);
  for (const wchar_t* name : kStateFileNames) MoveStateFile(kDefaultRecoveryFolder, folder, name);
  // The waiting file may lie in either old place. The device's top was tried first, so once its
  // copy has moved, the one in the default folder stays behind.
  MoveStateFile(kDefaultRecoveryFolder, folder, igclog::kWaitingFile);
}

void ApplyDataFolders(CSettings& s) {
  EnsureDataFolder(s.system.recoverFolder, L"Recovery", kDefaultRecoveryFolder);
  GatherStateFiles(s.system.recoverFolder);
  EnsureDataFolder(s.system.radarFolder, L"Radar", kTrafficFolder);
  const std::wstring flights = ApplyFlightsFolder(s.logger.folderFlights);
  // Built from the folder in use, because the setting itself may still be empty. A replay file
  // already named is kept.
  if (s.input.replayFileName.empty()) s.input.replayFileName = flights + kReplayDemo;
  ApplyNearAirspaceAction(s);
}
