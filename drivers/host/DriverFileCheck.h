#pragma once
// Loading a shared library runs its initialisers, so only files that nobody
// but the user (or root) can have written are loaded: a driver library that is
// group- or world-writable, or owned by someone else, is refused.
#include <string>

// True when the file may be loaded; otherwise reason says why.
bool IsTrustedDriverFile(const std::wstring& devicePath, std::wstring& reason);
