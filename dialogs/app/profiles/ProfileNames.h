#pragma once
// The profile files of a folder: "*.XML" files whose root element is
// "CONFIG", listed by name without the extension; the free "PROFILE%d" name;
// where the profile is (the settings store's "Config" section, else "My
// Documents\mVentora", the "Settings" folder beside the program's, or "My
// Documents" itself) and the calibration profile that overrides the choice.
#include <string>
#include <vector>

class CSettingsStore;

inline constexpr const wchar_t* kCalibrationProfile = L"CALIBRATE.XML";
inline constexpr const wchar_t* kDefaultProfile = L"Default.xml";

// Up to the last '.', when there is one.
std::wstring StripExtension(const std::wstring& name);
// The smallest "PROFILE%d" (the translated form) from 1 for which no ".XML" file exists.
std::wstring NextFreeProfileName(const std::wstring& folder);
// folder + name, ".XML" appended unless the name already ends so (any case).
std::wstring MakeProfilePath(const std::wstring& folder, const std::wstring& name);
// Appends "Landscape\" or "Portrait\".
std::wstring AppendOrientationFolder(bool landscape, const std::wstring& path);
// The profile files of the folder (file names with extension), in the folder's order.
std::vector<std::wstring> ListProfileFiles(const std::wstring& folder);

struct SProfileChoice {
  std::wstring folder;  // ends in '\'
  std::wstring file;
  bool calibration = false;
};
// The folder and file the store names, made to exist as described above.
SProfileChoice ResolveProfile(CSettingsStore& store);
