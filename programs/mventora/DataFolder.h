#pragma once
// The data the program ships (the sample flight, the sample profile with its
// waypoint, airspace and map files): in the folder given, else in "data"
// beside the program (the build puts it there), else in "../share/mventora".
#include <string>

// The host folder, or empty when none holds the shipped data.
std::string FindDataFolder(const std::string& given);
// The sample flight of the data folder.
std::string SampleFlightPath(const std::string& dataFolder);
// Copies a shipped file to the device path (its folder made); false when it
// cannot be.
bool CopyShippedFile(const std::string& hostFile, const std::wstring& devicePath);
// Copies the sample profile and its data files into the profile's folder
// (device path, ending in '\'); the profile's own name is profileFile. False
// when a file could not be copied.
bool InstallSampleData(const std::string& dataFolder, const std::wstring& profileFolder,
                       const std::wstring& profileFile);
// Puts the shipped sound files ("Sounds" of the data folder) where the
// program looks for them (the "Sounds" folder beside the program) when they
// are not there yet; a file the user replaced is kept.
struct SSoundInstall {
  int present = 0;    // files there afterwards
  int missing = 0;    // files that could not be put there
  std::string error;  // why the first of those could not
};
SSoundInstall InstallSoundFiles(const std::string& dataFolder);
// Puts the shipped language list ("mVentoraLocale.txt") and catalogues
// ("Locale") of the data folder beside the program, where the translation
// looks; a file that differs from the shipped one is replaced. The number of
// files that are there afterwards.
int InstallLanguageFiles(const std::string& dataFolder);
// A fresh device root gets its storage card folder ("\\SDMMC"), where the
// flights folder is made; a card folder that is there (or a link to a card
// that is not mounted) is left as it is. True when it was made now.
bool MakeFreshStorageCard();
// Whether this program file is installed (bin/ with share/mventora/ beside
// it), not a build tree's.
bool IsInstalledProgram();
