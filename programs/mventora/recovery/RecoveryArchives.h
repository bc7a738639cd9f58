#pragma once
// The state files of the last unexpected ends, kept in at most five numbered
// zip archives in the recovery folder ("Recovery1.zip" .. "Recovery5.zip"):
// the first missing generation takes the new one; with the first four there,
// the oldest goes and the others move down by one.
#include <string>

// The generation the next archive goes to (1..5), moving the older ones down
// when needed. folder ends with '\'.
int MakeRoomForRecoveryArchive(const std::wstring& folder);
// Every state file of the folder into the next generation; false when the
// archive could not be written. The generation written goes to `generation`.
bool ArchiveRecoveryFiles(const std::wstring& folder, int* generation = nullptr);
std::wstring RecoveryArchivePath(const std::wstring& folder, int generation);
