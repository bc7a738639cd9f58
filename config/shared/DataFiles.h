#pragma once
// Finding data files named in a profile again after the program or its card
// moved: in the program's folder tree, or in a folder of the same name
// beside the program's folder. Handheld paths ("\" separated).
#include <string>

// True, with path = folder + "\" + the name as found, when a file of that
// name (any case) lies in the folder or below. Names starting with "." are
// neither matched nor entered, and linked folders and files are skipped, so
// the search never leaves the device root nor loops.
bool FindFileInTree(const std::wstring& folder, const std::wstring& fileName, std::wstring& path);
// The path's file name in the folder of that name beside the program's
// folder (empty folder name: directly in the parent), when that file exists.
bool RelocateToSiblingFolder(const std::wstring& folderName, std::wstring& path);
// Leaves an existing file alone; else looks in the program's folder tree,
// then in the sibling folder named like the file's own folder.
void LocateDataFile(std::wstring& path);
// The program's folder (the running program file without its name).
std::wstring GetProgramFolder();
// Copies a file of the program's folder into the system folder (the device
// root's "\Windows") when that folder exists and holds no file of the name;
// a leading "FILE:" (any case) is dropped. Only a plain file name is taken, so
// nothing outside those two folders is read or written. True when copied.
bool CopyToWindowsFolder(const std::wstring& name);
