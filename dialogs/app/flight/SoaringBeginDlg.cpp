/*
 * Lets the pilot pick a time on the flight trace as the start of soaring. The constructor takes
 * the limits and the UTC offset once; after that the dialog shows local days, while limits, trace
 * and statistics work in UTC. Slider steps arrive as scroll messages and go through Show, which
 * clamps the time and looks up its altitude. OK goes through Store, which either writes the time
 * and closes or shows a corrected time and stays open.
 */
#include "dialogs/app/flight/SoaringBeginDlg.h"

#include "app/ui/controls/SlideWindow.h"
#include "core/geo/UnitConverter.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "app/ui/dialogs/ScaledFonts.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "input/fix/GpsFix.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// Times are counted in days, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kSoaringBeginDlgUnset = SFltStatValues::kUnset;

DialogTemplate SoaringTemplate(int id, int cx, const wchar_t* group) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  dlgt::Items items = {
      dlgt::Label(-1, 4, 4, 50, 10, L"Altitude:"),
      dlgt::Label(kSoaringAltitudeId, 56, 4, cx - 60, 10, L""),
      dlgt::TextEdit(kSoaringTimeId, 4, 16, cx - 8, 22),
      {kSoaringSlideId, kSlideWindowClass, L"Drag on slider to select different soaring time", 4, 42, cx - 8, 20,
       kShown | WS_BORDER, 0},
      {-1, L"BUTTON", group, 2, 66, cx - 4, 28, kShown | BS_GROUPBOX, 0},
      dlgt::Label(kSoaringOldAltitudeId, 8, 78, cx / 2 - 10, 10, L""),
      dlgt::Label(kSoaringOldTimeId, cx / 2, 78, cx / 2 - 8, 10, L"")};
  return dlgt::Dialog(id, L"Soaring begin time", cx, 98, std::move(items));
}

CUnitConverter& SoaringBeginDlgUnits() {
  static CUnitConverter fallback;
  return g_activeUnits ? *g_activeUnits : fallback;
}

}  // namespace

void RegisterSoaringBeginTemplates() {
  RegisterDialogTemplate(SoaringTemplate(227, 130, L"Current soaring begin"));
  RegisterDialogTemplate(SoaringTemplate(10058, 180, L"Current"));
  RegisterDialogTemplate(SoaringTemplate(11058, 130, L"Current soaring begin"));
}

CSoaringBeginDlg::CSoaringBeginDlg(CWnd* parent, const CGpsFix* fix) : CVtxDialog(227, parent, L"soaringbegintime") {
  SetTemplate(227, 10058, 11058);
  const SFltStatValues stats = GetFltStat().Snapshot();
  m_limits.takeoff = stats.takeOffTime;
  // A fix with a time below 1 counts as none, which leaves the chosen time without an upper limit.
  m_limits.hasFix = fix && fix->time >= 1;
  m_limits.lastFix = m_limits.hasFix ? fix->time : 0;
  m_offset = SoaringBeginDlgUnits().GetUtcOffset();
  // Without a recorded soaring start the dialog opens at take-off.
  m_shown = (stats.soaringStart != kSoaringBeginDlgUnset && stats.soaringStart > 0 ? stats.soaringStart : stats.takeOffTime) + m_offset;
}

CSoaringBeginDlg::~CSoaringBeginDlg() = default;

bool CSoaringBeginDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  m_time.SetMode(kTimeOnly);
  m_time.SubclassDlgItem(kSoaringTimeId, this);
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kSoaringTimeId, 9, 4, 0, kSoaringTimeId), {kSoaringTimeId});
  Show(m_shown);
  // The "Current" group copies what Show has just written, so it must be filled after that call;
  // later steps leave it alone as the reference.
  SetDlgItemText(kSoaringOldTimeId, m_time.GetWindowText());
  SetDlgItemText(kSoaringOldAltitudeId, GetDlgItemText(kSoaringAltitudeId));
  return true;
}

void CSoaringBeginDlg::Show(double local) {
  const double utc = ClampSoaringTime(local - m_offset, m_limits);
  m_shown = utc + m_offset;
  m_time.SetValue(m_shown);
  const CFlightTrace& trace = GetFlightTrace();
  const int32_t index = trace.FindByTime(utc);
  std::wstring altitude;
  // The altitude is blank when no trace point is found, and also at the last point.
  if (index >= 0 && index < trace.GetCount() - 1) SoaringBeginDlgUnits().FormatAltitude(altitude, L"%.0f", trace.GetAltitude(index), true);
  SetDlgItemText(kSoaringAltitudeId, altitude);
}

// Unreadable input leaves the dialog open with nothing stored. The statistics and the trace get
// the same checked UTC time, which may differ slightly from the typed one.
void CSoaringBeginDlg::Store() {
  double local = 0;
  if (!m_time.GetValue(local)) return;
  const SSoaringOk ok = CheckSoaringOk(local - m_offset, m_limits);
  if (!ok.store) {
    Show(ok.utc + m_offset);
    return;
  }
  GetFltStat().SetStartTime(ok.utc);
  GetFlightTrace().SetBitFrom(ok.utc, fix::kThermalDetection);
  GetFltStat().ClearLastEngineTime();
  EndDialog(IDOK);
}

bool CSoaringBeginDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDOK) {
    Store();
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

LRESULT CSoaringBeginDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_VSCROLL && lParam == 0) {
    const int32_t code = LOWORD(wParam);
    if (code > 3) return 0;
    // Stepping starts from the time in the edit, so a typed time not yet stored is kept.
    double local = m_shown;
    m_time.GetValue(local);
    const int32_t multiplier = m_repeat.Multiplier(code, GetTickCount());
    // Codes 0 and 1 step by a second, 2 and 3 by a minute, even codes backwards: code 3 at
    // multiplier 10 moves 600 seconds, ten minutes later.
    const double step = (code >= 2 ? 60 : 1) * multiplier * kSecond;
    Show(code % 2 == 0 ? local - step : local + step);
    return 0;
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}
