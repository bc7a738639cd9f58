#pragma once
// The pilot's profile: which file (the settings store's "Config" values, else
// "Default.xml" in "\My Documents\mVentora\"), opening it into the profile
// archive, and saving the settings into it at exit. A profile that exists but
// cannot be read is kept aside under a new name, never overwritten.
#include <functional>
#include <string>

class CAppSettingsStore;
class CXmlProfileArchive;

struct SProfileFile {
  std::wstring folder;  // ends in '\'
  std::wstring file;
  std::wstring Path() const { return file.find(L'\\') == std::wstring::npos ? folder + file : file; }
};

// Runs a start-up dialog on the screen; its result, or the second argument
// when nobody can answer.
using OnScreenRunner = std::function<int(const std::function<int()>&, int)>;
// The profile named by the store, written back to it (the profile choice's
// result). A calibration profile in the folder is taken without being
// stored; when the stored file is missing, the folder's only profile is
// taken, or the pilot chooses among several (Exit ends the run after start-up).
SProfileFile ChooseProfile(CAppSettingsStore& store, const OnScreenRunner& onScreen = {});

enum class ProfileOpen { kOpened, kMissing, kKeptAside };
// Opens the file into the archive; a missing or damaged file leaves an empty
// "CONFIG" document (a damaged one renamed to keptAs first).
ProfileOpen OpenProfile(CXmlProfileArchive& archive, const std::wstring& path, std::wstring& keptAs);

// Writes the live settings into the profile; false (said on the error stream)
// when the file could not be written.
bool SaveProfileAtExit(const std::wstring& path);
