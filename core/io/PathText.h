#pragma once
// Handheld path texts: '\' separates names, ':' ends a device name ("COM1:").
// Pure text functions; none touches the file system.
#include <string>

std::wstring GetFolderPart(const std::wstring& path);
std::wstring GetFileNamePart(const std::wstring& path);
std::wstring RemoveTrailingBackslash(const std::wstring& path);
std::wstring AddTrailingBackslash(const std::wstring& path);
std::wstring GetParentFolder(const std::wstring& path);
std::wstring RemoveExtension(const std::wstring& path);
// The extension carries its own '.'.
std::wstring ChangeExtension(const std::wstring& path, const std::wstring& extension);
// False for empty names and names starting with '.' (".", ".." and hidden names).
bool IsListableName(const std::wstring& name);
// Removes white space at both ends, in place.
void TrimString(std::wstring& text);
