#pragma once
// "Soaring begin time": moves the start of the soaring part of the flight
// (after the tow, winch or engine) along the trace, showing the altitude at
// the chosen local time; the time is typed or dragged on the slide area.
// OK stores it in the flight statistics and marks the trace after it.
#include "app/ui/controls/DateTimeEdit.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/ScaledFonts.h"
#include "dialogs/app/flight/SoaringTimes.h"

class CGpsFix;

inline constexpr int kSoaringAltitudeId = 1223;
inline constexpr int kSoaringTimeId = 1215;
inline constexpr int kSoaringSlideId = 1217;
inline constexpr int kSoaringOldAltitudeId = 1224;
inline constexpr int kSoaringOldTimeId = 1225;

class CSoaringBeginDlg : public CVtxDialog {
 public:
  // fix: the map view's current fix (null without one); the last time offered.
  CSoaringBeginDlg(CWnd* parent, const CGpsFix* fix);
  ~CSoaringBeginDlg() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void Show(double local);
  void Store();
  SSoaringLimits m_limits;
  double m_offset = 0;
  double m_shown = 0;  // local days
  CDateTimeEdit m_time;
  CSlideRepeat m_repeat;
  CScaledFonts m_fonts;
};

void RegisterSoaringBeginTemplates();
