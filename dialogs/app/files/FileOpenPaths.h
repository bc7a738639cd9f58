#pragma once
// The folder browser's path rules, apart from its window: the filter's
// entries, the start folder from the initial path, what a chosen name
// means (a folder to show, a file to return, or nothing), and the parent
// and root of a folder. Folders carry no trailing '\'; the device root is
// the empty folder.
#include <string>
#include <vector>

struct SFileFilterEntry {
  std::wstring description;
  std::wstring pattern;
};
// "desc|pattern|desc|pattern||": the pairs up to the first empty description.
std::vector<SFileFilterEntry> ParseFileFilter(const std::wstring& filter);

struct SFileOpenStart {
  std::wstring folder;  // the folder shown first
  std::wstring name;    // the file edit's text
};
// An existing folder is shown (and named again in folder mode); an existing
// file, or any path in save mode, is split into its folder and name.
SFileOpenStart FileOpenStart(const std::wstring& path, bool folderMode, bool saveMode);

// The folder as the folder edit shows it ("\" for the root).
std::wstring FolderShown(const std::wstring& folder);
std::wstring ParentFolder(const std::wstring& folder);
// The drive part up to ':' ("C:"), else the root.
std::wstring RootFolder(const std::wstring& folder);
// A name as it stands when it starts with '\' or a drive, else inside the folder.
std::wstring AbsolutePath(const std::wstring& folder, const std::wstring& candidate);

struct SFileChoice {
  enum Kind { kParent, kShowFolder, kEnd, kKeep, kRefused } kind = kRefused;
  std::wstring path;  // the folder to show, or the result
};
// What a tapped row or OK's candidate means. A folder is shown, and ends a
// folder-mode OK; a file is the result (its folder in folder mode; the
// default extension added to a name without a dot) and ends the dialog,
// except a tap in save mode (kKeep); a missing file is refused unless saving.
SFileChoice ChooseFile(const std::wstring& folder, const std::wstring& candidate, bool folderMode, bool saveMode,
                       const std::wstring& defaultExtension, bool byTap);
