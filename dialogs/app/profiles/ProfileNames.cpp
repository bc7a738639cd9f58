/*
 * Finds, names and lists profile files. ResolveProfile settles the folder and the file to start
 * with, ListProfileFiles reads what the folder holds, and NextFreeProfileName with MakeProfilePath
 * prepares the path of a new one. The functions keep no state between calls; each looks at the
 * disk anew, so a result can be outdated once files change.
 */
#include "dialogs/app/profiles/ProfileNames.h"

#include <cwctype>

#include "app/ui/shell/ShellFolders.h"
#include "core/io/FileSystem.h"
#include "core/locale/Localization.h"
#include "core/settings/SettingsStore.h"
#include "core/xml/XmlRootReader.h"
#include "platform/os/fs/fs.h"

namespace {

std::wstring ProfileNamesUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

std::wstring WithSlash(std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}

bool FolderThere(const std::wstring& folder) {
  // Closing backslashes are removed for the check, but a lone "\" stays, so the root is not turned
  // into an empty name.
  std::wstring bare = folder;
  while (bare.size() > 1 && bare.back() == L'\\') bare.pop_back();
  return !bare.empty() && FolderExists(bare);
}

}  // namespace

std::wstring StripExtension(const std::wstring& name) {
  // The last dot counts: "Club.old.xml" gives "Club.old".
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring NextFreeProfileName(const std::wstring& folder) {
  const std::wstring format = TranslatedText(45327, L"PROFILE%d");
  // The first gap wins: with PROFILE1 and PROFILE3 present the result is PROFILE2, without an
  // extension.
  for (int n = 1;; ++n) {
    std::wstring name = format;
    const size_t at = name.find(L"%d");
    // A translation that lost its "%d" gets the number at the end. Without that, each round would
    // test the same name and the loop might never finish.
    if (at != std::wstring::npos) name.replace(at, 2, std::to_wstring(n));
    else name += std::to_wstring(n);
    if (!FileExists(WithSlash(folder) + name + L".XML")) return name;
  }
}

std::wstring MakeProfilePath(const std::wstring& folder, const std::wstring& name) {
  const size_t dot = name.rfind(L'.');
  // "Club.xml" stays as it is, while "Club.v2" becomes "Club.v2.XML". The folder is joined
  // directly, so it must already end in a backslash.
  const bool hasXml = dot != std::wstring::npos && ProfileNamesUpper(name.substr(dot)) == L".XML";
  return folder + name + (hasXml ? L"" : L".XML");
}

std::wstring AppendOrientationFolder(bool landscape, const std::wstring& path) {
  return path + (landscape ? L"Landscape\\" : L"Portrait\\");
}

std::vector<std::wstring> ListProfileFiles(const std::wstring& folder) {
  std::vector<plat::FindData> found;
  std::vector<std::wstring> files;
  if (plat::FindFiles(WithSlash(folder) + L"*.XML", found) < 0) return files;
  CXmlRootReader reader;
  for (const plat::FindData& find : found) {
    if (find.name.empty() || find.name[0] == L'.' || (find.attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) continue;
    std::wstring root;
    // The root name is compared with exact case, and a file whose root cannot be read is left out.
    if (reader.ReadRootName(WithSlash(folder) + find.name, root) && root == L"CONFIG") files.push_back(find.name);
  }
  return files;
}

SProfileChoice ResolveProfile(CSettingsStore& store) {
  SProfileChoice choice;
  std::wstring folder = store.GetString(L"Config", L"ConfigFolder", L"");
  if (folder.empty() || !FolderThere(folder)) {
    std::wstring documents;
    GetSpecialFolderPath(documents, 5);
    folder = WithSlash(documents) + L"mVentora";
    if (!FolderThere(folder)) {
      std::wstring settings;
      if (GetSiblingFolder(L"Settings", settings)) folder = settings;
    }
    // The last fallback is taken without a check of its own.
    if (!FolderThere(folder)) folder = documents;
  }
  choice.folder = WithSlash(folder);
  if (FileExists(choice.folder + kCalibrationProfile)) {
    choice.file = kCalibrationProfile;
    choice.calibration = true;
    return choice;
  }
  choice.file = store.GetString(L"Config", L"ConfigFile", L"");
  // The default name is returned even when no such file exists, so callers must be ready for a
  // missing file.
  if (choice.file.empty() || !FileExists(choice.folder + choice.file)) choice.file = kDefaultProfile;
  return choice;
}
