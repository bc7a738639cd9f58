#pragma once
// "Flight properties": the in-flight quick settings. Altitude and QNH with
// the altitude offset (linked or not, or automatic QNH), MacCready, bugs,
// ballast, the final glide's altitude reserve and the speaker volume, with
// large "+" and "-" buttons acting on the field that last had the focus, and
// the polar's figures at the entered MacCready and ballast. OK puts the
// values in force (the polar, the altitude settings, the instruments told);
// the dialog closing by itself in flight applies them too.
#include <cstdint>
#include <string>

#include "app/ui/buttons/RepeatButton.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/ScaledFonts.h"
#include "polar/GliderPolar.h"

inline constexpr int kFpAltitudeLabel = 1101, kFpAltitude = 1072, kFpAutoQnh = 1073, kFpLinked = 1100;
inline constexpr int kFpQnhLabel = 1102, kFpQnh = 1074, kFpMcLabel = 1103, kFpMc = 1076, kFpBugsLabel = 1104;
inline constexpr int kFpBugs = 1078, kFpBallastLabel = 1105, kFpBallast = 1080, kFpReserveLabel = 1106;
inline constexpr int kFpReserve = 1082, kFpVolumeLabel = 1107, kFpVolume = 1081, kFpVarioMute = 1071;
inline constexpr int kFpEte = 1083, kFpSoaring = 1089, kFpSummary = 1108, kFpOk = 1088;
inline constexpr int kFpBigUp = 1084, kFpUp = 1085, kFpDown = 1086, kFpBigDown = 1087;
// The fields the steps act on (the volume is its edit's id).
inline constexpr int32_t kFieldAltitude = 60001, kFieldQnh = 60002, kFieldMc = 60003, kFieldBugs = 60004,
                         kFieldBallast = 60005, kFieldReserve = 60006, kFieldVolume = 1081;

class CFlightPropertiesDlg : public CVtxDialog {
 public:
  CFlightPropertiesDlg(CWnd* parent, int32_t initialField);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  int32_t GetCurrentField() const { return m_field; }

 private:
  CScaledFonts m_fonts;  // made first: the controls use them until the dialog goes
  void WriteAltitudeLabel();
  void WriteSummary();
  void OnAltitudeChanged();
  void OnQnhChanged();
  void OnLinked();
  void OnAutoQnh();
  void Step(int button);
  bool Store();
  double QnhText(double shift) const;
  std::wstring AltitudeText(double metres) const;
  bool ParseField(int id, double& value);

  int32_t m_field = kFieldAltitude;
  int32_t m_initialField;
  int32_t m_ballastKind = 0;
  double m_raw = -16384;  // R
  double m_offset = 0;    // O
  double m_shift = 0;     // S
  bool m_linked = false;
  bool m_flying = false;
  bool m_guard = false;
  bool m_ready = false;
  CGliderPolar m_polar;
  CRepeatButton m_steps[4];
};

// The altitude model: QNH in Pa from the QNH shift (m) and back.
double QnhFromShift(double shift);
double ShiftFromQnh(double qnhPa);

void RegisterFlightDialogTemplates();
// The frame's commands 30101 (on the altitude) and 30105 (on MacCready).
void RunFlightProperties(CWnd* parent, int32_t initialField);
