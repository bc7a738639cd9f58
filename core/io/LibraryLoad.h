#pragma once
// Loading device-driver libraries so that they allocate from the program's pool.
#include <string>

#include "platform/os/system/library.h"

// Loads the library; when it exports "SetFixedAlloc", hands it the program's
// fixed-block pool. Null when the library cannot be loaded.
plat::HMODULE LoadLibraryWithAlloc(const std::wstring& path);
void UnloadLibrary(plat::HMODULE module);
