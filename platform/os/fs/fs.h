#pragma once
// Files and folders of the device file system, by handheld path. Every call
// returns 0 (or a count) on success and a negative FsResult on failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/fs/file.h"
#include "platform/os/fs/fs_error.h"

namespace plat {

inline constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr uint32_t FILE_ATTRIBUTE_TEMPORARY = 0x100;  // marks a storage-card mount folder
inline constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// The storage card's mount folder at the top of the device.
inline constexpr const wchar_t* kStorageCardFolder = L"\\SDMMC";

struct FindData {
  std::wstring name;  // the name on disk, without folder
  uint32_t attributes = 0;
  uint64_t size = 0;
  FileTime writeTime = 0;
};

// Attributes, or INVALID_FILE_ATTRIBUTES when the path does not exist or is refused.
uint32_t GetFileAttributes(std::wstring_view path);
// Only FILE_ATTRIBUTE_READONLY has an effect: it sets or clears write permission.
int SetFileAttributes(std::wstring_view path, uint32_t attributes);

// One folder; its parent must exist. kFsExists when it is already there.
int CreateDirectory(std::wstring_view path);
// An empty folder only.
int RemoveDirectory(std::wstring_view path);
int DeleteFile(std::wstring_view path);
// Renames a file or folder; fails with kFsExists when the target exists.
int MoveFile(std::wstring_view from, std::wstring_view to);
// Puts a finished file in the place of another (which may exist) in one step:
// the target holds its old or its whole new content, also after a power cut.
// Only files; flush the finished file before.
int ReplaceFileByMove(std::wstring_view from, std::wstring_view to);
// Copies content and write time; the target's content is replaced atomically.
int CopyFile(std::wstring_view from, std::wstring_view to, bool failIfExists);

// Lists the folder part of pattern whose names match its last name ('*' and '?'
// wildcards, ignoring case; "*.*" matches every name). "." and ".." are left out.
// Returns the number of entries found.
int FindFiles(std::wstring_view pattern, std::vector<FindData>& found);
bool MatchWildcard(std::wstring_view pattern, std::wstring_view name);

// Replaces the whole content of a file so that a crash or power cut leaves either
// the old or the new content: temp file beside it, fsync, rename, fsync folder.
int ReplaceFileContent(std::wstring_view path, const void* data, size_t size);
// Reads a whole file; refuses files above limit bytes when limit is not 0.
int ReadFileContent(std::wstring_view path, std::string& content, size_t limit = 0);

int GetDiskFreeSpace(std::wstring_view path, uint64_t* freeBytes, uint64_t* totalBytes);

}  // namespace plat
