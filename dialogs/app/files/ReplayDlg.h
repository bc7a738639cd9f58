#pragma once
// "File input": the replay of a flight file while the input is an IGC
// replay: play or pause, the rate, the position in the flight, and the end
// of the replay. What changed goes to the replay source as command texts
// when the dialog closes with OK (also when it closes by itself).
#include <cstdint>

#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/controls/common_control_wrappers.h"

inline constexpr int kReplayPlayId = 1083;
inline constexpr int kReplayRateId = 1200;
inline constexpr int kReplaySpinId = 1199;
inline constexpr int kReplaySliderId = 1068;
inline constexpr int kReplayStopId = 1084;

class CFileReaderDlg : public CVtxDialog {
 public:
  explicit CFileReaderDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void ReadRate();
  void Apply();
  bool m_hasSource = false;
  bool m_paused = false;
  int32_t m_rate = 20;
  int32_t m_rateAtOpening = 20;
  int m_positionAtOpening = 0;
  CSpinButtonCtrl m_spin;
  CSliderCtrl m_slider;
};

void RegisterReplayTemplates();
// The frame's replay control command.
void RunReplayControl(CWnd* parent);
