#pragma once
// The file and profile dialogs the settings pages open. They come later in
// the build, so start-up registers them here; without them a page's button
// stays disabled.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/types.h"

struct SPageFileDialogs {
  enum Filter : int32_t { kAnyFile = 0, kAirspaceFiles = 1, kWaypointFiles = 2 };
  // "Select files" searching the storage (mode 0, or 3 the transfer folder):
  // selection holds the checked paths before and, after OK (true), after;
  // with multiple off one file is chosen.
  std::function<bool(plat::HWND parent, std::wstring& selection, const std::wstring& filter, Filter filterKind,
                     int32_t mode, bool activeItem, bool multiple)>
      selectFiles;
  // "Open File" (or "Save File"): one folder at a time; path holds the start
  // and, after OK (true), the chosen file, or folder in folder mode.
  std::function<bool(plat::HWND parent, std::wstring& path, const std::wstring& filter,
                     const std::wstring& defaultExtension, bool folderMode, bool saveMode)>
      openFile;
  // The profile manager (new, copy, delete).
  std::function<void(plat::HWND parent)> manageProfiles;
};

void SetPageFileDialogs(SPageFileDialogs dialogs);
const SPageFileDialogs& PageFileDialogs();
