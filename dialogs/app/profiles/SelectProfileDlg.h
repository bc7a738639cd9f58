#pragma once
// The profiles: at start-up the pilot picks the profile to load (when the
// folder holds more than one and none is stored); from the Misc page the
// pilot manages them: New (an empty profile), Copy (of the selected one;
// the profile in use is copied with the settings as they are now) and
// Delete. A calibration profile in the folder overrides the choice.
#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/controls/common_control_wrappers.h"

class CSettingsStore;

inline constexpr int kProfileListId = 1206;
inline constexpr int kProfileNewId = 1331;
inline constexpr int kProfileCopyId = 1332;
inline constexpr int kProfileDeleteId = 1330;

class CSelectProfileDlg : public CVtxDialog {
 public:
  CSelectProfileDlg(CWnd* parent, bool manage);
  ~CSelectProfileDlg() override;

  // 1 in calibration mode, 2 otherwise; folder and file kept in the dialog.
  int ResolveProfile(CSettingsStore& store, std::wstring& folder, std::wstring& file, bool stayOpen);
  // 1 for a profile to load (folder and file set); another value when the pilot chose Exit.
  int SelectAtStartup(CSettingsStore& store, std::wstring& folder, std::wstring& file);
  // The profile manager of the Misc page.
  void RunFromSettings(CSettingsStore& store);
  // The selected entry + ".XML"; false without a selection.
  bool GetSelectedFile(std::wstring& file);
  // Counts the profiles; with fill they (and extra) go into the list and the current file is selected.
  int FillProfileList(bool fill, const std::wstring& extra);

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  // Who writes the settings in use into a new file (the program); null: a plain copy.
  using ProfileSaver = std::function<bool(const std::wstring& path)>;
  static void SetProfileSaver(ProfileSaver saver);

 private:
  void ReadSelection();
  void OnNew();
  void OnCopy();
  void OnDelete();
  std::wstring m_folder;
  std::wstring m_file;
  std::wstring m_current;  // the profile in use when the dialog opened
  bool m_manage;
  bool m_stayOpen = false;
  CListCtrl m_list;
  plat::HFONT m_titleFont = nullptr;
};

void RegisterProfileTemplates();
