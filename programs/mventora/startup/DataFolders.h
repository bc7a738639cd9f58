#pragma once
// The folders of a profile made real on this device: the state files of a
// flight, the traffic names and the flights each in one folder that exists,
// and the replay file and navbox defaults an older profile lacks.
#include <string>

class CSettings;

// An empty folder setting takes the folder of that name beside the program's
// folder when it is there, else the fallback; a folder that is missing is
// made, and one that cannot be made leaves the device's top ("\"). The
// setting always ends with '\'.
void EnsureDataFolder(std::wstring& folder, const wchar_t* name, const std::wstring& fallback);

// The state files an older version left elsewhere (the logger's and the
// task's at the device's top, the rest in the default folder) moved into
// the recovery folder, where a recovery and its archives look for them. A
// file already there is kept.
void GatherStateFiles(const std::wstring& folder);

// Everything above applied to the settings (start-up, under their lock).
void ApplyDataFolders(CSettings& s);
