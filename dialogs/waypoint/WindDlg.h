#pragma once
// The wind profile's altitude bands as a list, highest first; the pilot
// selects one or more bands and sets a direction and speed for them by typing
// or with the "+" and "-" buttons, then "Apply". The dialog works on a copy
// of the profile; the frame's "Wind" copies it back only on OK.
#include <cstdint>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/lists/VtxListCtrl.h"

class CWindProfile;

inline constexpr int kWindListId = 1061;
inline constexpr int kWindDirectionId = 1072;
inline constexpr int kWindSpeedId = 1073;
inline constexpr int kWindSpeedLabelId = 1249;
inline constexpr int kWindRangeId = 1201;
inline constexpr int kWindSelectAllId = 1083;
inline constexpr int kWindApplyId = 1148;
inline constexpr int kWindStepIds[4] = {1146, 1147, 1149, 1150};  // large up, small up, small down, large down

class CWindDlg : public CVtxDialog {
 public:
  CWindDlg(CWnd* parent, CWindProfile& profile);

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
  bool PreTranslateMessage(plat::MSG* msg) override;

 private:
  int ShownBands() const;
  void FillList();
  void ShowBand(int row);
  void ShowRange();
  void Apply();
  // kind: 0 large up, 1 small up, 2 small down, 3 large down.
  void Step(int kind);

  CWindProfile& m_profile;
  CVtxListCtrl m_list;
  int m_field = -1;  // the edit the step buttons act on
};

// The frame's "Wind": the dialog on a copy of the live profile, copied back on OK.
void RunWindCommand(CWnd* parent);

void RegisterWindTemplates();
