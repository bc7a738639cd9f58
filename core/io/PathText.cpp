/*
 * Splits and rebuilds path texts around their last '\' or ':'. The folder part keeps that
 * separator, so folder part plus file name always gives back the input.
 */
#include "core/io/PathText.h"

#include <cwctype>

namespace {
size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\:"); }
}  // namespace

std::wstring GetFolderPart(const std::wstring& path) {
  size_t sep = LastSeparator(path);
  return sep == std::wstring::npos ? std::wstring() : path.substr(0, sep + 1);
}

std::wstring GetFileNamePart(const std::wstring& path) {
  size_t sep = LastSeparator(path);
  return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

std::wstring RemoveTrailingBackslash(const std::wstring& path) {
  if (!path.empty() && path.back() == L'\\') return path.substr(0, path.size() - 1);
  return path;
}

std::wstring AddTrailingBackslash(const std::wstring& path) {
  if (!path.empty() && path.back() == L'\\') return path;
  // An empty path becomes "\".
  return path + L'\\';
}

// Both "\A\b.txt" and "\A\" give "\A", while "COM1:" keeps its colon because only a backslash is
// removed.
std::wstring GetParentFolder(const std::wstring& path) { return RemoveTrailingBackslash(GetFolderPart(path)); }

std::wstring RemoveExtension(const std::wstring& path) {
  size_t dot = path.rfind(L'.');
  size_t sep = LastSeparator(path);
  // A dot before the last separator belongs to a folder name, so "\a.b\c" comes back unchanged.
  if (dot == std::wstring::npos || (sep != std::wstring::npos && dot < sep)) return path;
  return path.substr(0, dot);
}

std::wstring ChangeExtension(const std::wstring& path, const std::wstring& extension) {
  return RemoveExtension(path) + extension;
}

bool IsListableName(const std::wstring& name) { return !name.empty() && name[0] != L'.'; }

void TrimString(std::wstring& text) {
  // The end is trimmed first and bounds the search for the start, so a text of white space only
  // becomes empty.
  size_t end = text.size();
  while (end > 0 && std::iswspace(static_cast<wint_t>(text[end - 1]))) --end;
  size_t start = 0;
  while (start < end && std::iswspace(static_cast<wint_t>(text[start]))) ++start;
  text = text.substr(start, end - start);
}
