/*
 * Picks the profile at start, opens it, and saves the settings at exit. The choice made in the
 * folder leaves its result in the settings store, and ChooseProfile then reads the store and fills
 * the gaps with defaults; a calibration profile skips the store altogether. At exit either the
 * live settings or, with saving switched off, an empty template is written.
 */
#include "programs/mventora/ProfileFiles.h"

#include <vector>

#include "app/frame/SaveSettingsFlag.h"
#include "config/AppSettingsStore.h"
#include "config/settings/Settings.h"
#include "core/io/FileSystem.h"
#include "core/settings/XmlProfileArchive.h"
#include "platform/os/fs/fs.h"
#include "dialogs/app/profiles/ProfileNames.h"
#include "dialogs/app/profiles/SelectProfileDlg.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/application/VtxApp.h"

namespace {
constexpr const wchar_t* kDefaultFolder = L"\\My Documents\\mVentora\\";
constexpr const wchar_t* kDefaultFile = L"Default.xml";

// The profile folder's own choice: true when it decided (calibration) and the store is not to change.
bool ChooseInFolder(CAppSettingsStore& store, const OnScreenRunner& onScreen, SProfileFile& chosen) {
  const SProfileChoice choice = ResolveProfile(store);
  if (choice.calibration) {
    chosen = SProfileFile{choice.folder, choice.file};
    Say(L"calibration profile " + choice.folder + choice.file);
    return true;
  }
  const std::wstring stored = store.GetString(L"Config", L"ConfigFile", L"");
  // The stored file is still there, so there is nothing to choose and the store stays as it is.
  if (!stored.empty() && FileExists(choice.folder + stored)) return false;
  const std::vector<std::wstring> files = ListProfileFiles(choice.folder);
  // The last listed file is the preselection. It is taken without a question when it is the only
  // one or when no screen runner was given.
  std::wstring folder = choice.folder, file = files.empty() ? std::wstring() : files.back();
  if (files.size() > 1 && onScreen) {
    // The trailing 1 is the result when nobody can answer: it counts as a confirmed choice, so the
    // preselected file goes into the store. The dialog gets folder and file by reference.
    const int result = onScreen(
        [&] {
          CSelectProfileDlg dialog(nullptr, false);
          return dialog.SelectAtStartup(store, folder, file);
        },
        1);
    if (result != 1) {
      Say(L"profiles: the pilot chose Exit");
      // This only asks for the exit. Returning false lets ChooseProfile go on with the stored or
      // default names, so its caller still gets a profile.
      GetApp().RequestExit();
      return false;
    }
  }
  if (file.empty()) return false;
  store.SetString(L"Config", L"ConfigFolder", folder.c_str());
  store.SetString(L"Config", L"ConfigFile", file.c_str());
  return false;
}

}  // namespace

SProfileFile ChooseProfile(CAppSettingsStore& store, const OnScreenRunner& onScreen) {
  if (SProfileFile calibration; ChooseInFolder(store, onScreen, calibration)) return calibration;
  SProfileFile profile{store.GetString(L"Config", L"ConfigFolder", L""), store.GetString(L"Config", L"ConfigFile", L"")};
  if (profile.folder.empty()) profile.folder = kDefaultFolder;
  if (profile.folder.back() != L'\\') profile.folder += L'\\';
  if (profile.file.empty()) profile.file = kDefaultFile;
  // A name with a backslash is a full path, for which Path() ignores the folder, so it is not
  // written back to the store.
  if (profile.file.find(L'\\') == std::wstring::npos) {
    store.SetString(L"Config", L"ConfigFolder", profile.folder.c_str());
    store.SetString(L"Config", L"ConfigFile", profile.file.c_str());
  }
  CreateFolderPath(profile.folder);
  return profile;
}

ProfileOpen OpenProfile(CXmlProfileArchive& archive, const std::wstring& path, std::wstring& keptAs) {
  if (archive.Open(path)) return ProfileOpen::kOpened;
  archive.Create(L"CONFIG");
  // Tested only after Open has failed, which tells a file that is absent from one that is there
  // but cannot be read.
  if (!FileExists(path)) return ProfileOpen::kMissing;
  keptAs = AsideName(path);
  if (plat::MoveFile(path, keptAs) != 0) keptAs.clear();
  return ProfileOpen::kKeptAside;
}

// An empty profile marked as a template: the next start begins with the defaults.
bool SaveTemplateProfile(const std::wstring& path) {
  CXmlProfileArchive archive;
  // The chain stops at the first failure, so Save is reached only with the template mark set.
  const bool saved = archive.Create(L"CONFIG") && archive.SetBool(L"System", L"IsTemplate", true) && archive.Save(path);
  if (saved) Say(L"profile saved as an empty template to " + path + L": the next start uses the defaults");
  else SayError(L"the profile could not be saved to " + path);
  return saved;
}

bool SaveProfileAtExit(const std::wstring& path) {
  // With no settings, or with a refused profile, nothing is written, and that counts as success.
  if (!g_settings || g_settings->IsProfileRefused()) return true;
  if (!GetSaveSettings()) {
    if (g_settings->profileArchive) g_settings->profileArchive->Close();
    return SaveTemplateProfile(path);
  }
  uint8_t refresh = 1;
  const bool saved = g_settings->SaveProfileFile(path, refresh);
  if (g_settings->profileArchive) g_settings->profileArchive->Close();
  if (saved) Say(L"profile saved to " + path);
  else SayError(L"the profile could not be saved to " + path);
  return saved;
}
