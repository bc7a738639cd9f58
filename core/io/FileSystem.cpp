/*
 * Tests and creates files and folders through the platform layer, which takes handheld paths. The
 * tests read the attributes, so a path that yields none counts as missing.
 */
#include "core/io/FileSystem.h"

#include "core/io/PathText.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"

bool FileExists(const std::wstring& path) {
  if (path.empty()) return false;
  uint32_t attrs = plat::GetFileAttributes(path);
  return attrs != plat::INVALID_FILE_ATTRIBUTES && !(attrs & plat::FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring AsideName(const std::wstring& path) {
  std::wstring name = path + L".damaged";
  // Numbering starts at 2, as the unnumbered name is the first: "a.dat.damaged", then
  // "a.dat.damaged-2".
  for (int n = 2; FileExists(name); ++n) name = path + L".damaged-" + std::to_wstring(n);
  return name;
}

bool FolderExists(const std::wstring& path) {
  uint32_t attrs = plat::GetFileAttributes(path);
  return attrs != plat::INVALID_FILE_ATTRIBUTES && (attrs & plat::FILE_ATTRIBUTE_DIRECTORY);
}

// Works upward first: the recursion creates the missing parents, then this call adds its own
// folder. It ends at an empty path, an existing folder or a path that is its own parent.
bool CreateFolderPath(const std::wstring& path) {
  if (path.empty()) return true;
  std::wstring folder = RemoveTrailingBackslash(path);
  if (folder.empty() || FolderExists(folder)) return true;
  std::wstring parent = GetFolderPart(folder);
  if (parent == folder) return true;  // a device root such as "C:"
  bool parentMade = CreateFolderPath(parent);
  // A missing storage card must stay missing: never create its mount folder.
  if (plat::NamesEqualNoCase(folder, plat::kStorageCardFolder) || !parentMade) return false;
  int rc = plat::CreateDirectory(folder);
  // A folder that appeared since the first test counts as success, but a file of that name does
  // not.
  return rc == plat::kFsOk || (rc == plat::kFsExists && FolderExists(folder));
}

bool GetSiblingFolder(const std::wstring& name, std::wstring& folder) {
  std::wstring programFolder = GetFolderPart(plat::GetProgramFile());
  std::wstring parent = GetFolderPart(RemoveTrailingBackslash(programFolder));
  std::wstring sibling = AddTrailingBackslash(parent + name);
  if (!FolderExists(sibling)) return false;
  folder = sibling;
  return true;
}

void GetWindowsFolder(std::wstring& folder) { folder = L"\\Windows"; }

std::wstring HostPathText(const std::wstring& path) {
  std::string host;
  // The mapped host path is UTF-8 and is widened for display.
  return plat::MapDevicePath(path, host) == plat::kFsOk ? plat::Utf8ToWide(host) : path;
}
