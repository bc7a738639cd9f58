#pragma once
// Team codes by radio: a keypad on which the pilot enters a team-mate's code
// (its Goto makes the decoded position the navigation target), and the
// set-up of the reference point and the key the group shares.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

inline constexpr int kTeamCodeEdit = 1068;
inline constexpr int kTeamBackspace = 1069;
inline constexpr int kTeamFirstKey = 1070;  // A..Z, 0..9, then the space at 1112
inline constexpr int kTeamSpaceKey = 1112;
inline constexpr int kTeamGotoButton = 1274;
inline constexpr int kTeamSetup = 32082;
inline constexpr int kTeamLatitude = 1236;
inline constexpr int kTeamLongitude = 1235;
inline constexpr int kTeamKey = 1076;
inline constexpr int kTeamSelect = 1237;

class CTeamDlg : public CVtxDialog {
 public:
  explicit CTeamDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  // The cleaned code once the dialog ended with Goto.
  const std::wstring& GetCode() const { return m_code; }

 private:
  std::wstring m_code;
};

class CTeamSetupDlg : public CVtxDialog {
 public:
  explicit CTeamSetupDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  bool Store();
  void SelectReference();
};

// The key a text gives (base-36, at most four digits; "" is 0); -16384 when
// a character is no digit.
int32_t ParseTeamKey(const std::wstring& text);

void RegisterTeamTemplates();

class CMainFrame;
// The frame's team command: the keypad over the map; Goto makes the code's
// position the map view's navigation target.
void RunTeamDialog(CMainFrame& frame);
