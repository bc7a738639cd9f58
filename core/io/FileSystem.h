#pragma once
// File and folder tests and folder creation by handheld path.
#include <string>

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
// Where a file that cannot be read is kept before a new one takes its name:
// "<path>.damaged", or "<path>.damaged-N" when that name is taken.
std::wstring AsideName(const std::wstring& path);
// Creates the folder and every missing parent; never creates the storage card's
// mount folder. True when the folder exists afterwards.
bool CreateFolderPath(const std::wstring& path);
// The folder "name" beside the program's folder, with a trailing '\'; stored in
// folder only when it exists. An empty name gives the parent of the program folder.
bool GetSiblingFolder(const std::wstring& name, std::wstring& folder);
void GetWindowsFolder(std::wstring& folder);
// The host file behind a handheld path, for messages that must say where: the
// host path, or the handheld path itself when it does not map.
std::wstring HostPathText(const std::wstring& path);
