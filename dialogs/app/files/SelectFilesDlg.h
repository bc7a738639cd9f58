#pragma once
// "Select files": a file list (CFileListCtrl) that searches the storage; OK
// gives the checked files, the active one first. In logbook mode it is the
// flight logbook: "Tools" offers the main frame's file tools for the flight
// at the selection (message 0x485), and a tool that ends closes the logbook.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/dialogs/VtxDialog.h"
#include "dialogs/app/files/FileListEntry.h"

class CFileListCtrl;

inline constexpr int kSelectFilesListId = 1265;
inline constexpr int32_t kSelectFilesTools = 30999;
inline constexpr int32_t kSelectFilesActive = 30297;

class CSelectFilesDlg : public CVtxDialog {
 public:
  CSelectFilesDlg(bool activeItemMode, bool checkBoxes, CWnd* parent, const std::wstring& selection,
                  const std::wstring& filter, const std::wstring& defaultExtension, FileListFilter callback,
                  int32_t listMode);
  ~CSelectFilesDlg() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  const std::wstring& GetSelectedPaths() const { return m_selected; }
  CFileListCtrl& List() { return *m_list; }
  // Tests and the benchmark search elsewhere than the whole storage.
  void SetSearchRoot(const std::wstring& root);

 private:
  std::unique_ptr<CFileListCtrl> m_list;
  std::wstring m_selected;
};

// Filters for the settings pages' file lists.
// Airspace files: not empty, and none of the program's own text files.
bool FilterOwnTextFiles(const std::wstring& path, int64_t size);
// Waypoint files: not empty, and a ".DAT" file or one whose first 32 bytes are text.
bool FilterTextOrDatFiles(const std::wstring& path, int64_t size);

void RegisterSelectFilesTemplates();
