#pragma once
// Maps handheld paths onto host paths under the device root.
//
// '\' separates names; a leading drive ("C:") and a missing leading '\' both
// mean the device root. Names are found ignoring case, as on the handheld; names
// that do not exist yet keep the spelling given. "..", host paths ("/etc"),
// device names ("COM1:") and links leading out of the root are refused.
#include <string>
#include <string_view>

namespace plat {

// hostPath receives the host path on success; returns 0 or a negative FsResult.
int MapDevicePath(std::wstring_view devicePath, std::string& hostPath);

// Case-insensitive equality of names as the handheld compares them.
bool NamesEqualNoCase(std::wstring_view a, std::wstring_view b);
wchar_t FoldNameChar(wchar_t c);

}  // namespace plat
