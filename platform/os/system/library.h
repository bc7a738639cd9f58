#pragma once
// Shared libraries (driver libraries, launcher items) loaded by handheld path,
// or by host path from the program's own build or installation.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using HMODULE = void*;

// Host folders of the program's own libraries (beside the program, its
// installed library folder): a library path beginning with '/' is loaded
// only from a file directly in one of them. Set once at start-up, before any
// library is looked for.
void AddHostLibraryFolder(const std::string& hostFolder);
std::vector<std::string> GetHostLibraryFolders();
// The host file of a library path: a handheld path mapped under the device
// root, or a host path in one of the folders above. 0 or a negative FsResult.
int MapLibraryPath(std::wstring_view path, std::string& hostPath);

// Loads the library at the handheld path (or a host path as above; symbols
// resolved at once, kept local to it); null when it cannot be found or loaded
// (see GetLibraryError).
HMODULE LoadLibrary(std::wstring_view devicePath);
// The address of an exported symbol, or null.
void* GetProcAddress(HMODULE module, const char* name);
// Libraries that export by ordinal only (the launcher items) carry a table
// of {ordinal, address} pairs under this one name, ended by a zero ordinal.
struct OrdinalExport {
  unsigned ordinal;
  void* address;
};
inline constexpr const char* kOrdinalTableSymbol = "ModuleOrdinalTable";
// The address exported under the ordinal, or null.
void* GetProcAddress(HMODULE module, unsigned ordinal);

// Releases one load; the library is unmapped when no load is left.
bool FreeLibrary(HMODULE module);
// The reason the last failed load or lookup of this thread gave.
std::string GetLibraryError();

}  // namespace plat
