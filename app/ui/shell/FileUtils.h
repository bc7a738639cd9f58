#pragma once
// File and folder chores of the dialogs, by handheld path.
#include <string>

class CStrList;

// Deletes every file (no folder) of the folder matching the pattern; returns the count.
int DeleteFilesMatching(const std::wstring& folder, const std::wstring& pattern);
// The folder with everything below it; true when it is gone or never was.
bool DeleteFolderTree(const std::wstring& folder);
// The names of the folder's subfolders matching the pattern, in place of the list's.
void ListSubfolders(CStrList& list, const std::wstring& folder, const std::wstring& pattern);
// Appends the text (UTF-16, no terminator) to the file; an empty text deletes it.
bool WriteTextFile(const std::wstring& path, const std::wstring& text);
