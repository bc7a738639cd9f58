#pragma once
// Shared libraries (driver libraries, launcher items) loaded by handheld path.
#include <string>
#include <string_view>

namespace plat {

using HMODULE = void*;

// Loads the library at the handheld path (symbols resolved at once, kept local
// to it); null when it cannot be found or loaded (see GetLibraryError).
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
