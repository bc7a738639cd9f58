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
// Releases one load; the library is unmapped when no load is left.
bool FreeLibrary(HMODULE module);
// The reason the last failed load or lookup of this thread gave.
std::string GetLibraryError();

}  // namespace plat
