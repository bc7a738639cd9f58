#pragma once
// The wind profile's altitude bands as a list, highest first; the pilot
// selects one or more bands and sets a direction and speed for them by typing,
// with the "+" and "-" buttons or by drawing the wind on the pad, then "Apply". The dialog works on a copy
// of the profile; the frame's "Wind" copies it back only on OK.
#include <cstdint>

#include "app/ui/dialogs/VtxDialog.h"
#include "dialogs/waypoint/WindListCtrl.h"
#include "dialogs/waypoint/WindPad.h"

class CWindProfile;

inline constexpr int kWindListId = 1061;
inline constexpr int kWindDirectionId = 1072;
inline constexpr int kWindSpeedId = 1073;
inline constexpr int kWindSpeedLabelId = 1249;
inline constexpr int kWindRangeId = 1201;
inline constexpr int kWindSelectAllId = 1083;
inline constexpr int kWindApplyId = 1148;
inline constexpr int kWindPadId = 1153;
inline constexpr int kWindStepIds[4] = {1146, 1147, 1149, 1150};  // large up, small up, small down, large down

class CWindDlg : public CVtxDialog {
 public:
  CWindDlg(CWnd* parent, CWindProfile& profile);

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  // Applies what the edits hold (a bad entry is said, and the dialog still closes).
  void OnOK() override;

 protected:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  int ShownBands() const { return m_list.ShownBands(); }
  void ShowBand(int row);
  void ShowRange();
  // The altitudes of the bands low up to high ("%s - %s"); empty for -1.
  void ShowRange(int low, int high);
  void Apply();
  // kind: 0 large up, 1 small up, 2 small down, 3 large down.
  void Step(int kind);

  CWindProfile& m_profile;
  CWindListCtrl m_list;
  CWindPad m_pad;
  int m_field = -1;  // the edit the step buttons act on
};

// The frame's "Wind": the dialog on a copy of the live profile, copied back on OK.
void RunWindCommand(CWnd* parent);

void RegisterWindTemplates();
