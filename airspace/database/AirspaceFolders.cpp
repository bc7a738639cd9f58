/*
 * Collects the binary airspace files of the service and cloud folders and reduces them to one
 * version per name. Folder reads go through BinaryFiles, which gives a sorted list, so the same
 * files lead to the same choice on any device. SplitVersionedName and CompareVersions then decide
 * which files belong together and which is newer. Listing a folder is not a pure read:
 * ListServiceFiles moves the older versions away while it builds its result. Base names are
 * compared in upper case, while files are moved and listed under their own spelling.
 */
#include "airspace/database/AirspaceFolders.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "core/io/FileSystem.h"
#include "core/io/PathText.h"
#include "core/lists/StrList.h"
#include "core/thread/LogFile.h"
#include "platform/os/fs/fs.h"

namespace {

const wchar_t kFlashRoot[] = L"\\ResidentFlash\\";
const wchar_t kCardRoot[] = L"\\SDMMC\\";
const wchar_t kBinaryPattern[] = L"*.qvb";
const wchar_t kServicePrefix[] = L"LUMAFILE";
const wchar_t kExcludedPrefix[] = L"BELLUX";
const wchar_t kSupersededFolder[] = L"Superseded\\";

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned. The comparison is case-sensitive; callers pass upper-case text.
bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// The loadable binary files of a folder (not folders, not hidden names).
std::vector<std::wstring> BinaryFiles(const std::wstring& folder) {
  std::vector<plat::FindData> found;
  plat::FindFiles(folder + kBinaryPattern, found);
  std::vector<std::wstring> names;
  for (const plat::FindData& f : found) {
    if (!(f.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) && IsListableName(f.name)) names.push_back(f.name);
  }
  // Listing order differs between file systems; the result must not.
  std::sort(names.begin(), names.end());
  return names;
}

bool IsServiceName(const std::wstring& name) { return StartsWith(Upper(name), kServicePrefix); }

// Moves an older version out of the way, into the folder's own "Superseded" folder.
void Supersede(const std::wstring& folder, const std::wstring& name) {
  const std::wstring backup = folder + kSupersededFolder;
  if (!CreateFolderPath(backup)) return;
  // Clears an earlier backup of the same name, so that the move meets no existing file. If the
  // move still fails, the file stays in the folder and the failure is logged.
  plat::DeleteFile(backup + name);
  const int result = plat::MoveFile(folder + name, backup + name);
  if (result != 0) LogWrite(L"Airspace: could not move " + folder + name + L" (" + std::to_wstring(result) + L")");
}

// Compares two version numbers given as digit texts.
int CompareVersions(const std::wstring& a, const std::wstring& b) {
  // Leading zeros are dropped first. A text of zeros only gives npos, which min turns into the
  // size, so the rest is empty and ranks lowest.
  const size_t za = std::min(a.find_first_not_of(L'0'), a.size());
  const size_t zb = std::min(b.find_first_not_of(L'0'), b.size());
  const std::wstring ta = a.substr(za), tb = b.substr(zb);
  // Without leading zeros the longer number is the larger, and equal lengths compare digit by
  // digit. "007" against "12" becomes "7" against "12" and gives -1. Nothing is converted to an
  // integer, so long versions cannot overflow.
  if (ta.size() != tb.size()) return ta.size() < tb.size() ? -1 : 1;
  return ta.compare(tb);
}

}  // namespace

std::wstring GetCloudAirspaceFolder() { return std::wstring(kFlashRoot) + L"Airfields and Airspace\\Ventora Cloud\\"; }

std::wstring GetServiceAirspaceFolder() { return std::wstring(kFlashRoot) + L"Ventora Cloud\\Lumafile\\"; }

bool HasCloudAirspaceFiles() { return !BinaryFiles(GetCloudAirspaceFolder()).empty(); }

bool HasServiceAirspaceFiles() { return !BinaryFiles(GetServiceAirspaceFolder()).empty(); }

bool SplitVersionedName(const std::wstring& name, std::wstring& upperBase, std::wstring& digits) {
  const size_t dot = name.find_last_of(L'.');
  const std::wstring stem = name.substr(0, dot);
  const size_t underscore = stem.find_last_of(L'_');
  // An underscore at position 0 would leave an empty base, so such a name has no version.
  // "Area_x_20.qvb" splits at the last underscore into "AREA_X" and "20".
  if (underscore == std::wstring::npos || underscore == 0) return false;
  digits = stem.substr(underscore + 1);
  if (digits.empty() || digits.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
  upperBase = Upper(stem.substr(0, underscore));
  return true;
}

bool ResolveCloudFileName(std::wstring& path) {
  const std::wstring cloud = GetCloudAirspaceFolder();
  // Accepts only paths that begin with the cloud folder, in the same letter case. The search below
  // then covers the file's own folder, which may be a subfolder.
  if (path.compare(0, cloud.size(), cloud) != 0) return false;
  const std::wstring folder = GetFolderPart(path);
  std::wstring base, digits;
  if (!SplitVersionedName(GetFileNamePart(path), base, digits)) return false;
  std::wstring newest, newestDigits;
  for (const std::wstring& name : BinaryFiles(folder)) {
    std::wstring otherBase, otherDigits;
    if (!SplitVersionedName(name, otherBase, otherDigits) || otherBase != base) continue;
    // A strict comparison: of two equal versions, such as "7" and "07", the first in sorted order
    // stays. The path is changed only after a match was found.
    if (newest.empty() || CompareVersions(otherDigits, newestDigits) > 0) {
      newest = name;
      newestDigits = otherDigits;
    }
  }
  if (newest.empty()) return false;
  path = folder + newest;
  return true;
}

namespace {
// Takes the service files of a root into the folder; an original goes only once
// its copy is in place, so a failure leaves the file where it was.
void TakeServiceFiles(const wchar_t* root, const std::wstring& folder, bool rename) {
  for (const std::wstring& name : BinaryFiles(root)) {
    // The target folder is created only once there is a service file to put into it.
    if (!IsServiceName(name) || !CreateFolderPath(folder)) continue;
    const std::wstring from = std::wstring(root) + name;
    // Within the flash storage a move is enough; if it fails, the copy below is tried. Card files
    // skip it and are copied at once.
    if (rename && plat::MoveFile(from, folder + name) == 0) continue;
    if (plat::CopyFile(from, folder + name, false) == 0) plat::DeleteFile(from);
  }
}
}  // namespace

void MoveServiceFilesFromFlashRoot(const std::wstring& folder) { TakeServiceFiles(kFlashRoot, folder, true); }

void MoveServiceFilesFromCardRoot(const std::wstring& folder) { TakeServiceFiles(kCardRoot, folder, false); }

void ListServiceFiles(const std::wstring& folder, CStrList& list) {
  // Emptied before the folder check, so a missing folder gives an empty list and not the caller's
  // old names.
  list.RemoveAll();
  if (!FolderExists(folder)) return;
  struct Listed {
    std::wstring name, base, digits;
  };
  std::vector<Listed> kept;
  for (const std::wstring& name : BinaryFiles(folder)) {
    Listed entry{name, {}, {}};
    if (!SplitVersionedName(name, entry.base, entry.digits)) {
      kept.push_back(entry);
      continue;
    }
    // At most one entry per base is kept, whatever order the versions come in. Text order puts
    // "A_10.qvb" before "A_9.qvb": 10 is kept first, then 9 compares lower and is moved away.
    auto same = std::find_if(kept.begin(), kept.end(), [&](const Listed& k) { return k.base == entry.base && !k.digits.empty(); });
    if (same == kept.end()) {
      kept.push_back(entry);
    } else if (CompareVersions(same->digits, entry.digits) >= 0) {
      Supersede(folder, name);
    } else {
      // The older file has to be moved before the entry is overwritten, because its name is stored
      // only there. The newer one takes over its place in the list.
      Supersede(folder, same->name);
      *same = entry;
    }
  }
  // Names are filtered only after the versions were sorted out, so older versions of a file that
  // is left out have been moved away too.
  for (const Listed& k : kept) {
    const std::wstring upper = Upper(k.digits.empty() ? RemoveExtension(k.name) : k.base);
    if (!StartsWith(upper, kExcludedPrefix)) list.Add(k.name);
  }
}

// Called for the side effect of listing, the moving of older versions; the names themselves are
// dropped.
void CleanCloudFolder() {
  CStrList ignored;
  ListServiceFiles(GetCloudAirspaceFolder(), ignored);
}
