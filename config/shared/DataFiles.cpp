/*
 * Repairs data-file paths that no longer lead to a file, and copies single files into the system
 * folder. LocateDataFile drives the repair: it keeps the file name, searches below the program's
 * folder, then tries a folder beside that one, and rewrites the path only on success. The helpers
 * work on backslash paths and report failure by false or an empty string, leaving the caller's
 * path as it was.
 */
#include "config/shared/DataFiles.h"

#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/io/FileSystem.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"

namespace {

constexpr int kMaxDepth = 32;

bool Exists(const std::wstring& path) { return plat::GetFileAttributes(path) != plat::INVALID_FILE_ATTRIBUTES; }

// The entry as it is on disk, not where a link leads.
bool IsLink(const std::string& hostFolder, const std::wstring& name) {
  // The error_code overload reports a failed lookup as false instead of throwing.
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::path(hostFolder) / plat::WideToUtf8(name), error);
}

std::wstring FileNamePart(const std::wstring& path) {
  const size_t at = path.find_last_of(L"\\:");
  return at == std::wstring::npos ? path : path.substr(at + 1);
}

// Empty for a path directly under the root as well: "\App\a.txt" gives "\App", but "\App" gives
// "".
std::wstring Parent(const std::wstring& path) {
  const size_t at = path.rfind(L'\\');
  return at == std::wstring::npos || at == 0 ? std::wstring() : path.substr(0, at);
}

// Walks depth first in listing order, so of several files with the name the first one met wins,
// even one in a subfolder listed before a file of this folder. Folders themselves never match. The
// starting folder has depth 0, and path is written only on a hit.
bool Search(const std::wstring& folder, const std::wstring& name, std::wstring& path, int depth) {
  if (depth > kMaxDepth) return false;
  std::vector<plat::FindData> entries;
  std::string hostFolder;
  if (plat::MapDevicePath(folder, hostFolder) != plat::kFsOk) return false;
  if (plat::FindFiles(folder + L"\\*.*", entries) < 0) return false;  // unreadable: empty
  for (const plat::FindData& entry : entries) {
    if (entry.name.empty() || entry.name[0] == L'.') continue;
    const std::wstring full = folder + L"\\" + entry.name;
    if (IsLink(hostFolder, entry.name)) continue;
    if (entry.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) {
      if (Search(full, name, path, depth + 1)) return true;
    } else if (plat::NamesEqualNoCase(entry.name, name)) {
      path = full;
      return true;
    }
  }
  return false;
}

}  // namespace

std::wstring GetProgramFolder() { return Parent(plat::GetProgramFile()); }

bool FindFileInTree(const std::wstring& folder, const std::wstring& fileName, std::wstring& path) {
  return !fileName.empty() && Search(folder, fileName, path, 0);
}

bool RelocateToSiblingFolder(const std::wstring& folderName, std::wstring& path) {
  const std::wstring parent = Parent(GetProgramFolder());
  const std::wstring name = FileNamePart(path);
  const std::wstring candidate =
      folderName.empty() ? parent + L"\\" + name : parent + L"\\" + folderName + L"\\" + name;
  if (name.empty() || !Exists(candidate)) return false;
  path = candidate;
  return true;
}

void LocateDataFile(std::wstring& path) {
  if (path.empty() || Exists(path)) return;
  const std::wstring name = FileNamePart(path);
  if (name.empty()) return;
  std::wstring found;
  if (FindFileInTree(GetProgramFolder(), name, found)) path = found;
  if (Exists(path)) return;
  // path still holds the missing original here, so "\Old\Maps\a.dat" is tried as "Maps\a.dat"
  // beside the program's folder.
  const std::wstring folder = FileNamePart(Parent(path));
  RelocateToSiblingFolder(folder, path);
}

namespace {
constexpr wchar_t kWindowsCopyPrefix[] = L"FILE:";

// A name that names no folder: no separator, drive or parent step.
bool PlainFileName(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos;
}
}  // namespace

bool CopyToWindowsFolder(const std::wstring& name) {
  std::wstring file = name;
  // size() counts the terminating null, so the 1 taken off leaves the 5 characters of "FILE:". The
  // prefix is cut once; a second one leaves a colon, which PlainFileName turns down.
  const size_t prefix = std::size(kWindowsCopyPrefix) - 1;
  if (file.size() >= prefix && plat::NamesEqualNoCase(std::wstring_view(file).substr(0, prefix), kWindowsCopyPrefix))
    file.erase(0, prefix);
  if (!PlainFileName(file)) return false;
  std::wstring windows;
  GetWindowsFolder(windows);
  const std::wstring source = GetProgramFolder() + L"\\" + file, target = windows + L"\\" + file;
  if (!FolderExists(windows) || Exists(target) || !Exists(source)) return false;
  return plat::CopyFile(source, target, false) == plat::kFsOk;
}
