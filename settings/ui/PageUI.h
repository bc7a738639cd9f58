#pragma once
// How the user interface behaves: the dialog time-out, drag and snap
// distances, the command and task bars, tap-and-hold, the arrow keys in the
// settings sheet, the language and the regional date format.
#include <array>
#include <string>

#include "settings/common/SettingsPage.h"

class CPageUI : public CSettingsPage {
 public:
  // productName: named in the message after a language that needs a restart.
  CPageUI(CSettings& settings, std::wstring productName);
  bool OnInitDialogBody() override;
  void Act() override;

  static constexpr int kSpins = 3;  // dialog timeout, drag limit, snap pixels

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void FillLanguages();
  void FillRegions();

  std::wstring m_productName;
  std::array<std::wstring, kSpins> m_texts;
  std::array<std::wstring, kSpins> m_textsAtFill;
  int m_commandBar = 0;
  int m_taskBar = 0;
  int m_tapHold = 0;
  int m_cursors = 0;
  bool m_barsChanged = false;
};

void RegisterUITemplates();
