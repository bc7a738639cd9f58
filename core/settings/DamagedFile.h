#pragma once
// A settings file that exists but cannot be read is renamed aside
// ("<name>.damaged", "<name>.damaged2" ...) so that the defaults saved in its
// place do not destroy what the pilot had. Said on the error stream and in
// the program log.
#include <string>

// False when the file could not be renamed (the caller must then not write
// over it); the message says so.
bool SetDamagedFileAside(const std::wstring& path);
