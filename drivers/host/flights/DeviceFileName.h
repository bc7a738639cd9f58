#pragma once
// File names a recorder reports for its flights. They are joined to the
// pilot's target folder, so a name must stay inside it.
#include <string>
#include <string_view>

// The name as it may be used in the target folder, or empty when it is
// refused: path separators, drive colons, "." and "..", control characters.
std::wstring SafeDeviceFileName(std::wstring_view name);

// The folder and a name, with one '\' between them.
std::wstring JoinFolder(std::wstring_view folder, std::wstring_view name);
