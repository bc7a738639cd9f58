#pragma once
// The folders of the airspace data service and of cloud airspace files, and
// the upkeep of them: new service files picked up from the roots, and of the
// versions of one file (same name up to a last "_" followed by digits only)
// only the newest kept; older versions move to a "Superseded" folder inside
// the folder itself. Nothing outside the folder given is deleted.
#include <string>

class CStrList;

std::wstring GetCloudAirspaceFolder();
std::wstring GetServiceAirspaceFolder();
bool HasCloudAirspaceFiles();
bool HasServiceAirspaceFiles();
// For a configured cloud file that no longer exists: its newest version in
// the same folder. true when any version was found.
bool ResolveCloudFileName(std::wstring& path);
// Moves "Lumafile*.qvb" from the flash root into the folder.
void MoveServiceFilesFromFlashRoot(const std::wstring& folder);
// Copies "Lumafile*.qvb" from the card root into the folder, deleting each
// original only after its copy succeeded.
void MoveServiceFilesFromCardRoot(const std::wstring& folder);
// The loadable "*.qvb" names of the folder, newest version of each file only.
void ListServiceFiles(const std::wstring& folder, CStrList& list);
void CleanCloudFolder();

// The version part of a file name: the digits after its last "_" (before the
// extension), and the base before that "_". false when the name has no version.
bool SplitVersionedName(const std::wstring& name, std::wstring& upperBase, std::wstring& digits);
