/*
 * Turns paths and typed names into folders to show or results to return, using only string work
 * and file attribute look-ups; nothing is kept between calls. FileOpenStart splits the initial
 * path into a folder and a name. ChooseFile then takes that folder with a row or typed name, joins
 * them through AbsolutePath and decides by what exists at the joined path. A kParent or
 * kShowFolder result has the same slash-free form, so it can serve as the folder of the next call.
 */
#include "dialogs/app/files/FileOpenPaths.h"

#include "platform/os/fs/fs.h"

namespace {

// The root is held as an empty string, so it is looked up as "\".
uint32_t Attributes(const std::wstring& path) { return plat::GetFileAttributes(path.empty() ? L"\\" : path); }
bool IsFolder(uint32_t a) { return a != plat::INVALID_FILE_ATTRIBUTES && (a & plat::FILE_ATTRIBUTE_DIRECTORY); }
bool IsFile(uint32_t a) { return a != plat::INVALID_FILE_ATTRIBUTES && !(a & plat::FILE_ATTRIBUTE_DIRECTORY); }

std::wstring WithoutTrailingSlash(std::wstring folder) {
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return folder;
}

}  // namespace

std::vector<SFileFilterEntry> ParseFileFilter(const std::wstring& filter) {
  std::vector<SFileFilterEntry> entries;
  size_t at = 0;
  while (at < filter.size()) {
    const size_t bar = filter.find(L'|', at);
    // An empty description ends the list: in "Text|*.txt||" the first pair ends at 10, at becomes
    // 11, and the bar found there equals at.
    if (bar == std::wstring::npos || bar == at) break;
    const size_t end = filter.find(L'|', bar + 1);
    SFileFilterEntry entry{filter.substr(at, bar - at), filter.substr(bar + 1, end == std::wstring::npos ? end : end - bar - 1)};
    entries.push_back(std::move(entry));
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return entries;
}

SFileOpenStart FileOpenStart(const std::wstring& path, bool folderMode, bool saveMode) {
  SFileOpenStart start;
  const uint32_t attributes = Attributes(path);
  // The empty path is kept out because Attributes would report the root folder for it.
  if (!path.empty() && IsFolder(attributes)) {
    start.folder = WithoutTrailingSlash(path);
    if (folderMode) start.name = start.folder;
  } else if (IsFile(attributes) || saveMode) {
    const size_t slash = path.rfind(L'\\');
    start.folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    start.name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  }
  // A "folder" that is a file is the name instead.
  if (!start.folder.empty() && IsFile(Attributes(start.folder))) {
    // Example in save mode: "\a\b.txt\c" splits into folder "\a\b.txt" and name "c"; if "\a\b.txt"
    // is a file, the name becomes "b.txt" and the folder "\a".
    const size_t slash = start.folder.rfind(L'\\');
    start.name = start.folder.substr(slash == std::wstring::npos ? 0 : slash + 1);
    start.folder = slash == std::wstring::npos ? std::wstring() : start.folder.substr(0, slash);
  }
  start.folder = WithoutTrailingSlash(start.folder);
  // A start outside every folder shows the root.
  if (!IsFolder(Attributes(start.folder))) start.folder.clear();
  return start;
}

std::wstring FolderShown(const std::wstring& folder) {
  if (folder.empty()) return L"\\";
  // A bare "C:" means the drive's current folder to Windows, so its root needs the slash.
  if (folder.size() == 2 && folder[1] == L':') return folder + L"\\";
  return folder;
}

std::wstring ParentFolder(const std::wstring& folder) {
  // "\A\B" gives "\A", while both "\A" and "C:" give the empty root.
  const size_t slash = folder.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

std::wstring RootFolder(const std::wstring& folder) {
  if (folder.rfind(L"\\\\", 0) == 0) return folder;
  const size_t colon = folder.find(L':');
  return colon == std::wstring::npos ? std::wstring() : folder.substr(0, colon + 1);
}

std::wstring AbsolutePath(const std::wstring& folder, const std::wstring& candidate) {
  if (!candidate.empty() && candidate[0] == L'\\') return candidate;
  if (candidate.size() > 1 && candidate[1] == L':') return candidate;
  // An empty folder yields "\name", so the root needs no case of its own.
  return folder + L"\\" + candidate;
}

SFileChoice ChooseFile(const std::wstring& folder, const std::wstring& candidate, bool folderMode, bool saveMode,
                       const std::wstring& defaultExtension, bool byTap) {
  if (candidate == L"..") return {SFileChoice::kParent, ParentFolder(folder)};
  if (candidate.empty()) return folderMode && !byTap ? SFileChoice{SFileChoice::kEnd, FolderShown(folder)} : SFileChoice{};
  std::wstring path = AbsolutePath(folder, candidate);
  const uint32_t attributes = Attributes(path);
  if (IsFolder(attributes)) {
    path = WithoutTrailingSlash(path);
    // A tap in folder mode goes on into the folder; only OK picks it.
    if (folderMode && !byTap) return {SFileChoice::kEnd, FolderShown(path)};
    return {SFileChoice::kShowFolder, path};
  }
  if (!IsFile(attributes) && !saveMode) return {};
  if (folderMode) return {SFileChoice::kEnd, FolderShown(ParentFolder(path))};
  const size_t slash = path.rfind(L'\\');
  // The search for a dot starts at the last slash, so a dot in a folder name doesn't count:
  // "\v1.2\track" with "igc" becomes "\v1.2\track.igc".
  if (!defaultExtension.empty() && path.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos)
    path += L"." + defaultExtension;
  return {saveMode && byTap ? SFileChoice::kKeep : SFileChoice::kEnd, path};
}
