/*
 * Edits the start options of the edit task and passes them to the active task when the dialog ends
 * with OK. RunStartSettings copies the active options in, the dialog shows them as text, and the
 * controls hold the working values until Store parses them back. The opening time is a fraction of
 * a day; the waits are seconds in the options and minutes on screen. Steps act on the field in
 * m_field, which OnCommand takes from the focus notifications.
 */
#include "dialogs/app/flight/StartSettingsDlg.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/DayNumber.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "app/ui/dialogs/ScaledFonts.h"
#include "dialogs/app/task/OzControls.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

constexpr double kNoTime = -16384.0;
// 08:00 as a fraction of a day: a step from an unset time lands here, and a step to below it
// unsets the time. Typed times are not held to it.
constexpr double kEarliest = 8.0 / 24.0;
constexpr int kSteps[4] = {kStartBigUp, kStartUp, kStartDown, kStartBigDown};

DialogTemplate StartTemplate(int id, int cx) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  const DWORD combo = kShown | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL;
  dlgt::Items items = {dlgt::Button(kStartSetTime, 2, 2, cx - 4, 13, L"Set Start Line Time"),
                       dlgt::Label(-1, 2, 20, cx - 50, 10, L"Start line opens at"),
                       dlgt::TextEdit(kStartTime, cx - 46, 18, 44, 13),
                       {-1, L"BUTTON", L"Pilot Event Start Procedure", 2, 34, cx - 4, 52, kShown | BS_GROUPBOX, 0}};
  const int ids[3] = {kStartWaitBefore, kStartWindow, kStartWaitAfter};
  const wchar_t* labels[3] = {L"Wait before", L"Start window", L"Wait after"};
  for (int i = 0; i < 3; ++i) {
    items.push_back(dlgt::Label(-1, 6, 46 + i * 13, cx - 74, 10, labels[i]));
    items.push_back({ids[i], L"COMBOBOX", L"", cx - 66, 44 + i * 13, 40, 80, combo, 0});
    items.push_back(dlgt::Label(-1, cx - 24, 46 + i * 13, 20, 10, L"min"));
  }
  // Five equal cells: a width of 140 gives w = 27, so the buttons start at 2, 29, 56, 83 and 110
  // and are 25 wide.
  const int w = (cx - 4) / 5;
  const int buttons[5] = {kStartBigDown, kStartDown, kStartOk, kStartUp, kStartBigUp};
  const wchar_t* texts[5] = {L"-", L"-", L"OK", L"+", L"+"};
  for (int i = 0; i < 5; ++i) items.push_back(dlgt::Button(buttons[i], 2 + i * w, 90, w - 2, 20, texts[i]));
  return dlgt::Dialog(id, L"Start Settings", cx, 112, std::move(items));
}

// Part minutes are dropped: 90 seconds become 1, and 0 or less becomes 0.
int Minutes(int32_t seconds) { return seconds > 0 ? seconds / 60 : 0; }

// Minutes from a combo's text: false when it does not parse; "" and "---" are 0.
bool ParseMinutes(const std::wstring& text, int32_t& minutes) {
  if (text.empty() || text == L"---") {
    minutes = 0;
    return true;
  }
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.c_str(), &end, 10);
  // Text without digits, or with anything after them, is refused, so "12x" fails; a negative
  // number parses and is raised to 0.
  if (end == text.c_str() || *end != 0) return false;
  minutes = static_cast<int32_t>(std::max(0L, value));
  return true;
}

// The start time: hours and minutes with any separator, or a number of minutes; "" and "---" unset.
bool ParseStartTime(const std::wstring& text, double& time) {
  if (text.empty() || text == L"---") {
    time = kNoTime;
    return true;
  }
  int hours = 0, minutes = 0;
  wchar_t separator = 0;
  // "25:00" fails the range check here and then the fallback too, because of its colon. "1230" has
  // no separator, so it is read below as 1230 minutes, which is 20:30.
  if (std::swscanf(text.c_str(), L"%d%lc%d", &hours, &separator, &minutes) == 3 && !std::iswdigit(separator) &&
      hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60) {
    time = MakeTime(hours, minutes, 0, 0);
    return true;
  }
  wchar_t* end = nullptr;
  const long total = std::wcstol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != 0 || total < 0 || total >= 24 * 60) return false;
  time = total / 1440.0;
  return true;
}

}  // namespace

double NextTenMinutes(double localDays) {
  // Whole seconds come first, so that a tiny floating-point excess does not push an exact time up
  // a step. 10:01:00 is 36060 s, and (36060 + 599) / 600 = 61 gives 10:10. Past 23:50:00 the
  // result is 1.0, which StartTimeText shows as 00:00.
  const long seconds = std::lround(DayFraction(localDays) * 86400.0);
  const long rounded = (seconds + 599) / 600 * 600;
  return rounded / 86400.0;
}

std::wstring StartTimeText(double dayFraction) {
  if (dayFraction <= 0) return L"---";
  const long minutes = std::lround(dayFraction * 1440.0);
  wchar_t text[16];
  std::swprintf(text, 16, L"%02ld:%02ld", minutes / 60 % 24, minutes % 60);
  return text;
}

void RegisterStartSettingsTemplates() {
  RegisterDialogTemplate(StartTemplate(342, 140));
  RegisterDialogTemplate(StartTemplate(10097, 180));
  RegisterDialogTemplate(StartTemplate(11097, 140));
}

CStartSettingsDlg::CStartSettingsDlg(CWnd* parent) : CVtxDialog(342, parent, L"startsettings") {
  SetTemplate(342, 10097, 11097);
  SetAutoClose(0, false);
}

bool CStartSettingsDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kStartUp, 4, 1), {kStartBigUp, kStartBigDown});
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kStartUp, 9, 4), {kStartUp, kStartDown, kStartOk});
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kStartUp, 9, 4, 0, kStartTime), {kStartTime});
  const CTaskOptions& options = GetEditTask().options;
  SetDlgItemText(kStartTime, StartTimeText(options.firstGateTime));
  FillMinutesCombo(::plat::GetDlgItem(m_hWnd, kStartWaitBefore), Minutes(options.pevBefore));
  FillMinutesCombo(::plat::GetDlgItem(m_hWnd, kStartWindow), Minutes(options.pevValidStart));
  FillMinutesCombo(::plat::GetDlgItem(m_hWnd, kStartWaitAfter), Minutes(options.pevAfter));
  for (int i = 0; i < 4; ++i) m_steps[i].SubclassDlgItem(kSteps[i], this);
  // Cleared before the focus moves: focusing the time edit sends EN_SETFOCUS, from which OnCommand
  // records the field to step.
  m_field = -1;
  GotoDlgCtrl(GetDlgItem(kStartTime));
  return true;
}

// Counts from the GPS time, shifted by the UTC offset, when the map view has a good enough fix,
// else from NowLocal. Just the edit's text changes; the options wait for Store.
void CStartSettingsDlg::SetStartLineTime() {
  double local = NowLocal();
  if (CMapView* view = GetMapView(); view && IsWindow(view->m_hWnd) && g_activeUnits) {
    const CGpsFix& fix = view->GetCurrentFix();
    const double time = fix.time + g_activeUnits->GetUtcOffset();
    if (fix.quality >= fix::kOk && time >= 0) local = time;
  }
  SetDlgItemText(kStartTime, StartTimeText(NextTenMinutes(local)));
  GotoDlgCtrl(GetDlgItem(kStartTime));
}

// Works on the text of the field that last had the focus. The step buttons do not change m_field,
// so clicking them keeps the field, and a text that does not parse is left as it stands.
void CStartSettingsDlg::Step(int button) {
  CWnd* control = m_field > 0 ? GetDlgItem(m_field) : nullptr;
  if (!control || !control->IsWindowEnabled()) return;
  const bool up = button == kStartBigUp || button == kStartUp;
  const bool big = button == kStartBigUp || button == kStartBigDown;
  const std::wstring text = GetDlgItemText(m_field);
  if (m_field == kStartTime) {
    double time = 0;
    if (!ParseStartTime(text, time)) return;
    if (time == kNoTime) time = kEarliest;
    else time += (up ? 1 : -1) * (big ? 5 : 1) / 1440.0;
    // The tolerance absorbs rounding error, so 08:01 less a minute still counts as 08:00. 08:03
    // less 5 minutes is 07:58 and becomes "---".
    SetDlgItemText(kStartTime, time < kEarliest - 1e-9 ? std::wstring(L"---") : StartTimeText(time));
  } else {
    // An unset field takes its lower limit, 0, shown as a number, so that the next step counts from it.
    int32_t minutes = 0;
    if (!ParseMinutes(text, minutes)) return;
    if (!(text.empty() || text == L"---")) {
      // With 20 in the wait after, the big minus gives 5, and a second press stops at 0.
      const int large = m_field == kStartWaitAfter ? 15 : 10;
      minutes = std::max(0, minutes + (up ? 1 : -1) * (big ? large : 1));
    }
    SetDlgItemText(m_field, std::to_wstring(minutes));
  }
  GotoDlgCtrl(control);
}

bool CStartSettingsDlg::Store() {
  double time = 0;
  int32_t before = 0, window = 0, after = 0;
  // All four texts are parsed before the options are touched, so a bad entry changes nothing.
  if (!ParseStartTime(GetDlgItemText(kStartTime), time) || !ParseMinutes(GetDlgItemText(kStartWaitBefore), before) ||
      !ParseMinutes(GetDlgItemText(kStartWindow), window) || !ParseMinutes(GetDlgItemText(kStartWaitAfter), after)) {
    AfxMessageBox(TranslatedText(45196, L"Invalid entry on page [Task options]!"), MB_OK | MB_ICONERROR);
    return false;
  }
  CTaskOptions& options = GetEditTask().options;
  options.firstGateTime = time;
  options.gateInterval = 0;
  options.gateCount = 1;
  options.pevBefore = before * 60;
  options.pevValidStart = window * 60;
  options.pevAfter = after * 60;
  // The window and the waits belong together: 10/5/0 and 0/0/0 pass, while a window without a
  // wait, or a wait without a window, keeps the dialog open.
  if ((window > 0) != (before > 0 || after > 0)) {
    AfxMessageBox(TranslatedText(46214, L"Pilot event start procedure not set up correctly!"), MB_OK | MB_ICONERROR);
    return false;
  }
  if (g_settings) {
    auto lock = g_settings->WriteLock();
    g_settings->taskOptions.gateSetPending = true;
  }
  return true;
}

bool CStartSettingsDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN)) {
    // The arrows step the field instead of moving the caret or the combo's choice. The lParam of 0
    // gets the posted command past the notification filter in OnCommand.
    PostMessage(WM_COMMAND, msg->wParam == VK_UP ? kStartUp : kStartDown, 0);
    return true;
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

bool CStartSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Focus notifications carry a control handle and a nonzero code, so they must be caught before
  // the filter below sends them to the base.
  if ((id == kStartTime && code == EN_SETFOCUS) ||
      ((id == kStartWaitBefore || id == kStartWindow || id == kStartWaitAfter) && code == CBN_SETFOCUS)) {
    m_field = id;
    return true;
  }
  if (lParam != 0 && code != BN_CLICKED) return CVtxDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kStartSetTime: SetStartLineTime(); return true;
    case kStartBigUp:
    case kStartUp:
    case kStartDown:
    case kStartBigDown: Step(id); return true;
    case kStartOk:
    case IDOK:
      if (Store()) EndDialog(IDOK);
      return true;
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}

// The navigator lock is held for the two copies but not while the modal dialog is open, so other
// users of the lock need not wait for the pilot. Without OK the active options stay as they were.
void RunStartSettings(CWnd* parent) {
  CActiveTask& active = GetActiveTask();
  {
    auto lock = active.LockNavigator();
    GetEditTask().options.CopyFrom(active.options);
  }
  CStartSettingsDlg dialog(parent);
  if (dialog.DoModal() != IDOK) return;
  auto lock = active.LockNavigator();
  active.options.CopyFrom(GetEditTask().options);
}
