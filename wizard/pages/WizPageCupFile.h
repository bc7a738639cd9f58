#pragma once
// The page of the waypoint and route actions: the CUP file that receives a
// download, or the waypoint file an upload sends, loaded and checked against
// the device's limits before the progress page starts.
#include <string>

#include "wizard/pages/WizardPage.h"

class CWizPageCupFile : public CWizardPage {
 public:
  explicit CWizPageCupFile(CWizard& wizard);

  void OnSetActive(bool again) override;
  void OnKillActive() override;
  void OnNextPage(int& index) override;

  static bool IsDownload(int action) { return action == 3 || action == 5 || action == 7; }
  // The typed name as the page keeps it: a download always ends in ".cup",
  // an upload without an extension gets it.
  static std::wstring CupName(const std::wstring& typed, bool download);

 private:
  void OnBrowse();
  DECLARE_MESSAGE_MAP()

  bool CheckDestination();
  bool CheckSource();

  bool m_download = false;
};
