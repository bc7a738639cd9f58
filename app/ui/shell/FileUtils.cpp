/*
 * Deletes, lists and appends to files by path. The folder functions first collect a complete
 * listing and then work through it, so deleting entries does not disturb a running search. Paths
 * are joined with exactly one added name, and subfolders are entered only by DeleteFolderTree.
 */
#include "app/ui/shell/FileUtils.h"

#include <vector>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/lists/StrList.h"
#include "platform/os/fs/file.h"
#include "platform/os/fs/fs.h"

using namespace plat;

namespace {

std::wstring Join(const std::wstring& folder, const std::wstring& name) { return AddTrailingBackslash(folder) + name; }

bool DeleteOneFile(const std::wstring& path) {
  // A read-only file cannot be deleted, so its attributes are reset first.
  SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
  return DeleteFile(path) >= 0;
}

}  // namespace

int DeleteFilesMatching(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<FindData> found;
  if (FindFiles(Join(folder, pattern), found) < 0) return 0;
  int deleted = 0;
  for (const FindData& f : found) {
    if (!(f.attributes & FILE_ATTRIBUTE_DIRECTORY) && DeleteOneFile(Join(folder, f.name))) ++deleted;
  }
  return deleted;
}

bool DeleteFolderTree(const std::wstring& folder) {
  // A path that is no folder counts as gone, unless a file bears that name.
  if (!FolderExists(folder)) return !FileExists(folder);
  // One listing serves both the files and the subfolders.
  std::vector<FindData> found;
  FindFiles(Join(folder, L"*.*"), found);
  for (const FindData& f : found) {
    const std::wstring path = Join(folder, f.name);
    if (f.attributes & FILE_ATTRIBUTE_DIRECTORY) DeleteFolderTree(path);
    else DeleteOneFile(path);
  }
  // Single failures above are not recorded: whatever is left keeps the folder from being removed,
  // and the check below reports it.
  RemoveDirectory(folder);
  return !FolderExists(folder);
}

void ListSubfolders(CStrList& list, const std::wstring& folder, const std::wstring& pattern) {
  list.RemoveAll();
  std::vector<FindData> found;
  if (FindFiles(Join(folder, pattern), found) < 0) return;
  for (const FindData& f : found) {
    if (f.attributes & FILE_ATTRIBUTE_DIRECTORY) list.Add(f.name);
  }
}

bool WriteTextFile(const std::wstring& path, const std::wstring& text) {
  if (text.empty()) return DeleteFile(path) >= 0;
  File file;
  if (file.Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, 0) < 0) return false;
  // OPEN_ALWAYS keeps existing content, so without this seek the text would overwrite the start of
  // the file.
  file.Seek(0, FILE_END);
  std::u16string units;
  units.reserve(text.size());
  // wchar_t may be wider than 16 bits, so the text is copied to 16-bit units: "abc" is written as
  // 6 bytes.
  for (wchar_t c : text) units += static_cast<char16_t>(c);
  uint32_t written = 0;
  const auto bytes = static_cast<uint32_t>(units.size() * sizeof(char16_t));
  return file.Write(units.data(), bytes, &written) >= 0 && written == bytes;
}
