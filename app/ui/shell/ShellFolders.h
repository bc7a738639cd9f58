#pragma once
// The shell's special folders, from the shell library when the system has one.
#include <string>

inline constexpr int kPersonalFolder = 5;

// The folder's path ending in '\'; empty when the shell cannot tell. Without
// the shell library the personal folder is "\My Documents\" when it exists;
// everything else is "\".
void GetSpecialFolderPath(std::wstring& out, int folderId);
