/*
 * Lays out and runs the task options dialog on the edit task. OnInitDialogBody fills the lists and
 * then the fields, the step buttons rewrite the text of the field last focused, and nothing typed
 * reaches the task until OK calls Store. Store checks every text first and only then replaces the
 * options and the name. The MacCready value is kept apart from the task: it comes from the polar
 * in the settings and goes back there.
 */
#include "dialogs/app/task/TaskOptionsDlg.h"

#include <string>
#include <vector>

#include <algorithm>
#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "input/device/DeviceManager.h"
#include "input/device/GpsDevice.h"
#include "core/locale/Localization.h"
#include "dialogs/app/flight/StartSettingsDlg.h"
#include "dialogs/app/task/TaskOptionFields.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

namespace {

// Builds one template in dialog units. Landscape has two columns (width 208 gives columns of 101,
// the right one at 105); portrait has a single one, so right is 2 and the "Before start" group
// moves below the start group.
DialogTemplate OptionsTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  const DWORD edit = kTab | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD combo = kTab | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
  const DWORD box = kTab | BS_AUTOCHECKBOX;
  const int column = landscape ? (cx - 6) / 2 : cx - 4;
  const int right = landscape ? column + 4 : 2;
  // Inside a group box: its frame on each side, its title above.
  constexpr int kInset = 3, kTitle = 9, kRow = 13;
  // Adds the label first and the field second. The widths are shares of the row: in landscape a
  // row of 101 has a label of 64 and a field of 35 starting at 65.
  auto row = [&](int label, const wchar_t* text, int field, bool isEdit, int x, int y, int width,
                 std::vector<DialogItemTemplate>& items) {
    // Labels carry their unit: a half-width column gives them more of its width.
    const int share = landscape ? 64 : 55;
    items.push_back({label, L"STATIC", text, x, y + 2, width * share / 100, 9, kShown | SS_LEFT, 0});
    // For a combo box the height of 80 includes the dropped-down list.
    items.push_back({field, L"COMBOBOX", L"", x + width * (share + 1) / 100, y, width * (99 - share) / 100, isEdit ? 12 : 80,
                     isEdit ? edit : combo, 0});
    if (isEdit) items.back().className = L"EDIT";
  };
  auto group = [&](const wchar_t* title, int x, int y, int rows, std::vector<DialogItemTemplate>& items) {
    items.push_back({-1, L"BUTTON", title, x, y, column, kTitle + rows * kRow + 1, kShown | BS_GROUPBOX, 0});
  };
  const int inner = column - 2 * kInset;
  std::vector<DialogItemTemplate> items;
  row(-1, L"Description", kOptDescription, true, 2, 2, column, items);
  row(-1, L"Task time", kOptTaskTime, false, 2, 2 + kRow, column, items);
  const int start = 2 + 2 * kRow;
  group(L"Start procedure", 2, start, 3, items);
  row(1276, L"Start alt.", kOptStartAltitude, false, 2 + kInset, start + kTitle, inner, items);
  row(1277, L"Start gsp.", kOptStartSpeed, false, 2 + kInset, start + kTitle + kRow, inner, items);
  items.push_back({kOptStartTop, L"BUTTON", L"Start out of the top", 2 + kInset, start + kTitle + 2 * kRow, inner, 11, box, 0});
  const int before = landscape ? 2 : start + kTitle + 3 * kRow + 3;
  group(L"Before start", right, before, 2, items);
  row(1275, L"Below alt.", kOptBelowAltitude, false, right + kInset, before + kTitle, inner, items);
  row(-1, L"Below time [s]", kOptBelowTime, false, right + kInset, before + kTitle + kRow, inner, items);
  int y = before + kTitle + 2 * kRow + 3;
  items.push_back({kOptNear, L"BUTTON", L"Navigate to nearest point", right, y, column, 11, box, 0});
  y += 11;
  // Landscape: the long check box text goes across both columns below them.
  const DialogItemTemplate finish{kOpt1000m, L"BUTTON", L"Finish is 1000m below start", right, y, column, 11, box, 0};
  if (!landscape) {
    items.push_back(finish);
    y += 11;
  }
  // The lines after this resize the last two items, so no item may be added between the row and
  // them.
  row(kOptMacCreadyLabel, L"Mc - user info", kOptMacCready, true, right, y, column, items);
  // Its label carries the speed to fly as well: a wider label, a narrower field.
  items[items.size() - 2].cx = column * 72 / 100;
  items.back().x = right + column * 73 / 100;
  items.back().cx = column * 27 / 100;
  y += kRow + 1;
  items.push_back({kOptStartSettings, L"BUTTON", L"Start settings", right, y, column, 12, kTab | BS_PUSHBUTTON, 0});
  y += 12;
  if (landscape) {
    // Starts below the longer column. At 208 by 110 both end at 77, so the box stands at 79 to 90
    // and the step buttons begin at 92; another row in either column needs a higher dialog.
    y = std::max(y, start + kTitle + 3 * kRow + 1) + 2;
    items.push_back({kOpt1000m, L"BUTTON", finish.text, 2, y, cx - 4, 11, box, 0});
  }
  const int steps[] = {kOptLargeUp, kOptSmallUp, kOptSmallDown, kOptLargeDown};
  const wchar_t* texts[] = {L"+", L"+", L"-", L"-"};
  // Four buttons with gaps of 2: width 150 gives buttons of 35 at 2, 39, 76 and 113.
  const int width = (cx - 10) / 4;
  for (int i = 0; i < 4; ++i)
    items.push_back({steps[i], L"BUTTON", texts[i], 2 + i * (width + 2), cy - 18, width, 13, kTab | BS_PUSHBUTTON, 0});
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Task options", cx, cy, std::move(items));
}

void AddItems(HWND combo, const std::vector<std::wstring>& items) {
  for (const std::wstring& item : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

std::vector<std::wstring> Steps(int from, int to, int step) {
  std::vector<std::wstring> items;
  // The end value is listed only when the steps meet it exactly, as 600 to 5000 by 200 does.
  for (int v = from; v <= to; v += step) items.push_back(std::to_wstring(v));
  return items;
}

// Puts the unit in the first "%s" and removes the second: "Below alt. [%s]%s" with m becomes
// "Below alt. [m]". Plain text replacement is used, so a translation lacking a placeholder does no
// harm.
std::wstring UnitLabel(int32_t textId, const wchar_t* format, const std::wstring& unit) {
  std::wstring text = TranslatedText(textId, format);
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.replace(at, 2, unit);
  if (const size_t at = text.find(L"%s"); at != std::wstring::npos) text.erase(at, 2);
  return text;
}

}  // namespace

// The three ids have to match those the constructor passes to SetTemplate. The one with the
// landscape layout is 10047.
void RegisterTaskOptionsTemplates() {
  RegisterDialogTemplate(OptionsTemplate(214, 150, 183, false));
  RegisterDialogTemplate(OptionsTemplate(10047, 208, 110, true));
  RegisterDialogTemplate(OptionsTemplate(11047, 150, 183, false));
}

CTaskOptionsDlg::CTaskOptionsDlg(CWnd* parent) : CVtxDialog(214, parent, L"taskoptions"), m_task(GetEditTask()) {
  SetTemplate(214, 10047, 11047);
}

// The altitude and speed lists cover the same ranges as the limits in RuleOf, so a change to one
// set of numbers belongs in the other too. The combo boxes also accept typed values between the
// entries.
void CTaskOptionsDlg::FillLists() {
  CUnitConverter& units = TaskUnits();
  std::vector<std::wstring> times;
  // Nine entries, from 00:00 to 04:00 in half hours.
  for (int minutes = 0; minutes <= 240; minutes += 30) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d:%02d", minutes / 60, minutes % 60);
    times.push_back(text);
  }
  AddItems(GetDlgItem(kOptTaskTime)->m_hWnd, times);
  const std::wstring altitude = units.Quantity(EQuantity::Altitude).unitName;
  const bool ft = altitude == L"ft" || altitude == L"FT" || altitude == L"Ft";
  for (int id : {int(kOptStartAltitude), int(kOptBelowAltitude)})
    AddItems(GetDlgItem(id)->m_hWnd, ft ? Steps(2000, 18000, 1000) : Steps(600, 5000, 200));
  const std::wstring speed = units.Quantity(EQuantity::Speed).unitName;
  AddItems(GetDlgItem(kOptStartSpeed)->m_hWnd,
           speed == L"m/s" ? Steps(30, 80, 10) : speed == L"km/h" ? Steps(100, 310, 30) : Steps(50, 170, 20));
  AddItems(GetDlgItem(kOptBelowTime)->m_hWnd, {L"0", L"30", L"60", L"90", L"120", L"180", L"300"});
  SetDlgItemText(1275, UnitLabel(45677, L"Below alt. [%s]%s", altitude));
  SetDlgItemText(1276, UnitLabel(45678, L"Start alt. [%s]%s", altitude));
  SetDlgItemText(1277, UnitLabel(45679, L"Start gsp. [%s]%s", speed));
}

bool CTaskOptionsDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  FillLists();
  SetDlgItemText(kOptDescription, m_task.name);
  const STaskOptionTexts texts = FormatOptionTexts(m_task.options, TaskUnits());
  SetDlgItemText(kOptTaskTime, texts.taskTime);
  SetDlgItemText(kOptStartAltitude, texts.startAltitude);
  SetDlgItemText(kOptStartSpeed, texts.startSpeed);
  SetDlgItemText(kOptBelowAltitude, texts.belowAltitude);
  SetDlgItemText(kOptBelowTime, texts.belowTime);
  CheckDlgButton(kOptStartTop, m_task.options.startTop ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOptNear, m_task.options.nearFinish ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOpt1000m, m_task.options.finish1000m ? BST_CHECKED : BST_UNCHECKED);
  std::wstring mc;
  // Without settings the field stays empty.
  if (g_settings) TaskUnits().FormatVertSpeed(mc, L"%.1f", g_settings->polar.mc, false);
  SetDlgItemText(kOptMacCready, mc);
  UpdateMacCreadyLabel();
  return true;
}

// Works from the text in the field, not the stored value, so the speed to fly follows the typing.
// Text that does not parse leaves just the name and unit in the label.
void CTaskOptionsDlg::UpdateMacCreadyLabel() {
  CUnitConverter& units = TaskUnits();
  const CUnitQuantity& vario = units.Quantity(EQuantity::VertSpeed);
  std::wstring speed;
  bool error = false;
  const double mc = units.ParseSpeed(GetDlgItemText(kOptMacCready), vario.factor, &error);
  if (!error && g_settings && std::isfinite(mc))
    units.FormatSpeedAuto(speed, g_settings->polar.SpeedToFly(mc, 0).speed, true);
  SetDlgItemText(kOptMacCreadyLabel,
                 UnitLabel(45075, L"Mc [%s]%s", vario.unitName) + (speed.empty() ? std::wstring() : L" - " + speed));
}

void CTaskOptionsDlg::StoreMacCready(double mc) {
  // Written as !(mc >= 0) so that NaN is turned away as well as negative values. A difference of
  // up to 0.001 counts as no change and spares the recalculation and the device message.
  if (!g_settings || !(mc >= 0) || std::fabs(mc - g_settings->polar.mc) <= 0.001) return;
  {
    auto lock = g_settings->WriteLock();
    g_settings->polar.mc = mc;
  }
  // The write lock covers only the assignment and is released by now. The device is notified after
  // the recalculation, once the polar matches the new value.
  g_settings->polar.Recalc(true);
  if (CDeviceManager* devices = GetDeviceManager()) devices->NotifyDevice(notify_code::kInFlightValues, 0);
}

bool CTaskOptionsDlg::Store() {
  // The order has to follow the members of STaskOptionTexts. They are all strings, so two swapped
  // entries would still compile and end up in the wrong options.
  STaskOptionTexts texts{GetDlgItemText(kOptTaskTime), GetDlgItemText(kOptStartAltitude),
                         GetDlgItemText(kOptStartSpeed), GetDlgItemText(kOptBelowAltitude),
                         GetDlgItemText(kOptBelowTime)};
  // A copy taken when OK is pressed: options without a control here keep their current values, and
  // a refused entry leaves the task as it was.
  CTaskOptions options = m_task.options;
  CUnitConverter& units = TaskUnits();
  bool mcError = false;
  const double mc = units.ParseSpeed(GetDlgItemText(kOptMacCready), units.Quantity(EQuantity::VertSpeed).factor, &mcError);
  // The MacCready value is checked together with the other fields, before anything is stored, so a
  // bad one also keeps the task options from changing.
  if (!ReadOptionTexts(texts, options, units) || mcError || !std::isfinite(mc) || mc < 0) {
    MessageBox(m_hWnd, TranslatedText(45196, L"Invalid entry on page [Task options]!"), GetApplicationTitle(),
               MB_OK | MB_ICONERROR);
    return false;
  }
  options.startTop = IsDlgButtonChecked(kOptStartTop) == BST_CHECKED;
  options.nearFinish = IsDlgButtonChecked(kOptNear) == BST_CHECKED;
  options.finish1000m = IsDlgButtonChecked(kOpt1000m) == BST_CHECKED;
  m_task.options = options;
  m_task.name = GetDlgItemText(kOptDescription);
  StoreMacCready(mc);
  return true;
}

bool CTaskOptionsDlg::PreTranslateMessage(MSG* msg) {
  // The up and down keys act as the small step buttons whichever control has the focus, and the
  // control itself does not get them.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN)) {
    StampActivity();
    // Posted with lParam 0, so OnCommand takes it as a button command and not as a notification
    // from a control.
    PostMessage(WM_COMMAND, msg->wParam == VK_UP ? kOptSmallUp : kOptSmallDown, 0);
    return true;
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

bool CTaskOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (lParam != 0 && (code == EN_SETFOCUS || code == CBN_SETFOCUS)) {
    // Clicking a step button moves the focus to it, so the field to step is remembered here. The
    // description has no steps and is stored as -1.
    m_current = id == kOptDescription ? -1 : id;
    return true;
  }
  if (lParam != 0 && code == EN_CHANGE && id == kOptMacCready) {
    UpdateMacCreadyLabel();
    return true;
  }
  switch (id) {
    case IDOK:
      // After a refused entry the dialog stays open with the texts as typed.
      if (Store()) EndDialog(IDOK);
      return true;
    case kOptStartSettings:
      RunStartSettingsOverOptions();
      return true;
    case kOptLargeUp:
    case kOptSmallUp:
    case kOptSmallDown:
    case kOptLargeDown: {
      CWnd* field = m_current > 0 ? GetDlgItem(m_current) : nullptr;
      if (!field || !field->IsWindowEnabled()) return true;
      // On the MacCready field the new text raises EN_CHANGE, which also refreshes its label.
      SetDlgItemText(m_current, StepOptionField(m_current, GetDlgItemText(m_current), id, TaskUnits()));
      // Gives the focus back to the field, so typing can go on after a step.
      GotoDlgCtrl(field);
      return true;
    }
    default: return CVtxDialog::OnCommand(wParam, lParam);
  }
}

// The start gate options of the same edited task; this dialog's own step
// buttons are hidden meanwhile (the start settings have theirs there).
void CTaskOptionsDlg::RunStartSettingsOverOptions() {
  const int steps[] = {kOptLargeUp, kOptSmallUp, kOptSmallDown, kOptLargeDown};
  for (int id : steps)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  CStartSettingsDlg dialog(this);
  // Returns only when the start settings are closed, so the buttons stay hidden until then.
  dialog.DoModal();
  for (int id : steps)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_SHOW);
}
