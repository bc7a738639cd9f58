/*
 * Rewrites the delimited list of waypoint files after a save: entries equal to the saved path get
 * the ".cup" extension, the others keep their place and name.
 */
#include "programs/mventora/changes/WaypointFileList.h"

#include <cwctype>

#include "core/lists/StrList.h"

namespace {
bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// The search stops at the last dot or backslash, so a dot in a folder name is not cut: "a.b\club"
// becomes "a.b\club.cup".
std::wstring WithCupExtension(const std::wstring& path) {
  const size_t dot = path.find_last_of(L".\\");
  const std::wstring stem = dot != std::wstring::npos && path[dot] == L'.' ? path.substr(0, dot) : path;
  return stem + L".cup";
}
}  // namespace

std::wstring UpdateWaypointFileList(const std::wstring& list, const std::wstring& savedPath) {
  if (savedPath.empty()) return list;
  CStrList files;
  files.SetDelimitedText(list, true);
  for (int i = 0; i < files.GetSize(); ++i)
    if (SameIgnoringCase(files.GetAt(i), savedPath)) files.SetAt(i, WithCupExtension(files.GetAt(i)));
  return files.GetDelimitedText(true);
}
