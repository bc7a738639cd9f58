/*
 * Translates handheld paths into host paths that stay under the device root. A path is first split
 * into names, then MapDevicePath walks them from the root, trying the exact spelling, then a
 * search ignoring case, and checking each link it meets. Names that do not exist are still
 * accepted, so callers can create them.
 */
#include "platform/os/fs/path_map.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cwctype>
#include <vector>

#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs_error.h"
#include "platform/os/text/text.h"

namespace plat {
namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Splits a handheld path into its names; refuses what cannot name a file under the root.
int SplitDevicePath(std::wstring_view path, std::vector<std::wstring>& names) {
  if (!path.empty() && path[0] == L'/') return kFsOutsideRoot;
  // After the drive is removed, a colon in any name marks the path as invalid.
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') path.remove_prefix(2);
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    std::wstring_view name = path.substr(start, end - start);
    if (name == L"..") return kFsOutsideRoot;
    if (name.find_first_of(L":/", 0) != std::wstring_view::npos) return kFsInvalidPath;
    if (name.find(L'\0') != std::wstring_view::npos) return kFsInvalidPath;
    // Empty names and "." vanish, so "C:\docs\\a.txt" yields "docs" and "a.txt".
    if (!name.empty() && name != L".") names.emplace_back(name);
    start = end + 1;
  }
  return kFsOk;
}

bool IsInside(const std::string& hostPath, const std::string& root) {
  if (hostPath == root) return true;
  if (root == "/") return true;
  // The slash check keeps root "/data/dev" from accepting "/data/device".
  return hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
         hostPath[root.size()] == '/';
}

// The entry of dir whose name equals name ignoring case; empty when none.
std::string FindNoCase(const std::string& dir, const std::wstring& name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (!NamesEqualNoCase(Utf8ToWide(entry), name)) continue;
    if (best.empty() || entry < best) best = entry;  // stable choice among clashing spellings
  }
  closedir(d);
  return best;
}

// Follows a link found under the root; refuses one that leads out or nowhere.
int CheckLink(const std::string& path, const std::string& root, std::string& resolved) {
  char buf[PATH_MAX];
  // Dangling and circular links fail here and count as outside. The result is compared with root
  // as text, so root must itself be a resolved path for inner links to pass.
  if (!realpath(path.c_str(), buf)) return kFsOutsideRoot;
  resolved = buf;
  return IsInside(resolved, root) ? kFsOk : kFsOutsideRoot;
}

}  // namespace

wchar_t FoldNameChar(wchar_t c) {
  if (c >= L'a' && c <= L'z') return c - 32;
  if (c < 0x80) return c;
  // Latin-1 small letters lie 32 above their capitals (0xE9 to 0xC9), except 0xF7, the division
  // sign. Characters handled further down depend on the C locale.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

bool NamesEqualNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldNameChar(a[i]) != FoldNameChar(b[i])) return false;
  return true;
}

int MapDevicePath(std::wstring_view devicePath, std::string& hostPath) {
  if (devicePath.empty()) return kFsInvalidPath;
  std::vector<std::wstring> names;
  int rc = SplitDevicePath(devicePath, names);
  if (rc != kFsOk) return rc;
  const std::string root = GetDeviceRoot();
  std::string current = root;
  bool existing = true;  // every name so far exists on disk
  for (const std::wstring& name : names) {
    std::string utf8 = WideToUtf8(name);
    std::string candidate = current + "/" + utf8;
    struct stat st;
    // Once a name is missing nothing below it can exist, so the remaining names are appended
    // without touching the disk.
    if (existing && lstat(candidate.c_str(), &st) != 0) {
      std::string found = FindNoCase(current, name);
      if (found.empty()) {
        existing = false;
      } else {
        candidate = current + "/" + found;
        if (lstat(candidate.c_str(), &st) != 0) existing = false;
      }
    }
    if (existing && S_ISLNK(st.st_mode)) {
      // The resolved target replaces the link, so later names are looked up in a place already
      // known to be inside.
      rc = CheckLink(candidate, root, candidate);
      if (rc != kFsOk) return rc;
    }
    current = candidate;
  }
  hostPath = current;
  return kFsOk;
}

}  // namespace plat
