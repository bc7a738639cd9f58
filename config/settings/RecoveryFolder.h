#pragma once
// Where the state files of a flight go when the profile names no folder: one
// folder for all of them, so that the recovery archives hold every one.
#include <string>

inline constexpr const wchar_t* kDefaultRecoveryFolder = L"\\Recovery\\";

// The "RecoverFolder" setting ending with '\'; an empty one is the default.
inline std::wstring RecoveryFolderOf(std::wstring setting) {
  if (setting.empty()) return kDefaultRecoveryFolder;
  if (setting.back() != L'\\' && setting.back() != L'/') setting += L'\\';
  return setting;
}
