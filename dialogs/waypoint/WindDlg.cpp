/*
 * Lets the pilot edit the wind by altitude band. The list shows the highest band on top, so row
 * and band convert by shown - 1 - row in either direction. Selecting a row fills the direction and
 * speed edits; the step buttons and arrow keys change the edit last focused, kept in m_field, and
 * Apply writes both values into all selected bands. The dialog works on the profile it is given,
 * which RunWindCommand makes a copy, so the live profile changes only on OK.
 */
#include "dialogs/waypoint/WindDlg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ui/layout/DialogLayout.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "flight/wind/WindProfile.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kWindDlgPortrait = 200;
constexpr int kWindDlgLandscape = 10038;
constexpr int kWindDlgTall = 11038;
constexpr double kWindDlgUnset = wind::kUnset;
constexpr double kDegree = M_PI / 180.0;
// A band the pilot set stays ahead of any measurement for this long (days).
constexpr double kPilotBandAge = 100.0;
constexpr WPARAM kNextKey = 193;  // the target handhelds' "next" key

// Portrait: the list with the pad at its right, the edits and buttons below;
// landscape: the list at the left, the pad beside "Select all".
DialogTemplate WindTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  const DWORD list = kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED;
  const DWORD edit = kTab | WS_BORDER | ES_AUTOHSCROLL;
  // Landscape: a narrower list leaves the edits and the steps room for their texts.
  constexpr int kLandscapeList = 80;
  // In landscape with cx 208 the fields start at 86 and are 120 wide. In portrait they hang from
  // the bottom: with cy 180 they start at 98, below a list 92 high.
  const int left = landscape ? kLandscapeList + 6 : 2;
  const int width = landscape ? cx - kLandscapeList - 8 : cx - 4;
  int y = landscape ? 2 : cy - 82;
  constexpr int kPortraitPad = 60;
  std::vector<DialogItemTemplate> items = {{kWindListId, L"SysListView32", L"", 2, 2,
                                            landscape ? kLandscapeList + 2 : cx - 6 - kPortraitPad, landscape ? cy - 4 : cy - 88, list, 0}};
  if (!landscape)
    items.push_back({kWindPadId, L"STATIC", L"", cx - 2 - kPortraitPad, 2, kPortraitPad, kPortraitPad, kShown, 0});
  // The speed's label carries its unit: landscape gives it more than half.
  const int split = landscape ? width * 2 / 5 : width / 2;
  items.push_back({-1, L"STATIC", L"Dir", left, y + 2, 18, 10, kShown | SS_LEFT, 0});
  items.push_back({kWindDirectionId, L"EDIT", L"", left + 20, y, split - 22, 14, edit, 0});
  items.push_back({kWindSpeedLabelId, L"STATIC", L"Sp.", left + split, y + 2, width - split - 28, 10, kShown | SS_LEFT, 0});
  items.push_back({kWindSpeedId, L"EDIT", L"", left + width - 26, y, 26, 14, edit, 0});
  y += 17;
  items.push_back({kWindRangeId, L"STATIC", L"Range", left, y, width, 10, kShown | SS_LEFT, 0});
  y += 12;
  const wchar_t* texts[5] = {L"-", L"-", L"Apply", L"+", L"+"};
  // The indexes into kWindStepIds are the kinds Step takes: 0 large up, 1 small up, 2 small down,
  // 3 large down. The large steps thus lie outermost, minus at the left.
  const int ids[5] = {kWindStepIds[3], kWindStepIds[2], kWindApplyId, kWindStepIds[1], kWindStepIds[0]};
  // Landscape: "Apply" takes two steps' width.
  const int slots = landscape ? 6 : 5;
  // Landscape: 120 / 6 gives a pitch of 20, so a step is 18 wide and "Apply" 38. Portrait: 146 / 5
  // gives 29 and buttons of 27.
  const int pitch = width / slots;
  for (int i = 0, slot = 0; i < 5; ++i) {
    const int span = landscape && ids[i] == kWindApplyId ? 2 : 1;
    items.push_back({ids[i], L"BUTTON", texts[i], left + slot * pitch, y, span * pitch - 2, 22, kTab | BS_PUSHBUTTON, 0});
    slot += span;
  }
  y += 25;
  items.push_back({kWindSelectAllId, L"BUTTON", L"Select all", left, y, width / 2, 14, kTab | BS_PUSHBUTTON, 0});
  if (landscape) {
    // The largest square that fits below the steps and beside "Select all": with cy 100, y is 56
    // here, so the height leaves 42 and the width 58, and the pad is 42, flush right.
    const int side = std::min(cy - 2 - y, width - width / 2 - 2);
    items.push_back({kWindPadId, L"STATIC", L"", left + width - side, y, side, side, kShown, 0});
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Wind", cx, cy, std::move(items));
}

CUnitConverter* WindDlgUnits() { return g_activeUnits; }

std::wstring WindDlgAltitude(double metres) {
  std::wstring text;
  if (CUnitConverter* units = WindDlgUnits()) units->FormatAltitude(text, L"%.0f", metres, true);
  return text;
}

std::wstring Direction(double radians) {
  std::wstring text;
  if (CUnitConverter* units = WindDlgUnits()) units->FormatBearing(text, radians, true, true, false);
  return text;
}

std::wstring Speed(double ms) {
  std::wstring text;
  if (CUnitConverter* units = WindDlgUnits()) units->FormatWind(text, L"%.0f", ms, false);
  return text;
}

// Shown wind units per metre per second; 1 without a converter.
double WindFactor() { return WindDlgUnits() ? WindDlgUnits()->Quantity(EQuantity::Wind).factor : 1.0; }

}  // namespace

void RegisterWindTemplates() {
  RegisterDialogTemplate(WindTemplate(kWindDlgPortrait, 150, 180, false));
  // Uses the portrait layout; as the fields hang from the bottom, the extra 30 units all go to the
  // list.
  RegisterDialogTemplate(WindTemplate(kWindDlgTall, 150, 210, false));
  RegisterDialogTemplate(WindTemplate(kWindDlgLandscape, 208, 100, true));
}

CWindDlg::CWindDlg(CWnd* parent, CWindProfile& profile)
    : CVtxDialog(kWindDlgPortrait, parent, L"wind"), m_profile(profile), m_list(profile) {
  SetTemplate(kWindDlgPortrait, kWindDlgLandscape, kWindDlgTall);
  SetAutoClose(0, false);
}

bool CWindDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  CDialogLayout layout(m_hWnd, kWindListId, true, false);
  layout.Apply();
  // The unit is appended to the label's present text, so this must run just once per dialog.
  std::wstring label = GetDlgItemText(kWindSpeedLabelId);
  if (CUnitConverter* units = WindDlgUnits()) label += L" [" + units->Quantity(EQuantity::Wind).unitName + L"]";
  SetDlgItemText(kWindSpeedLabelId, label);
  m_list.SubclassDlgItem(kWindListId, this);
  m_list.Refill();
  m_pad.SubclassDlgItem(kWindPadId, this);
  m_pad.Bind(kWindDirectionId, kWindSpeedId);
  // The band the aircraft flies in.
  int row = 0;
  if (CMapView* view = GetMapView()) {
    const CGpsFix& fix = view->GetCurrentFix();
    const double altitude = fix.navigationAltitude != kWindDlgUnset ? fix.GetDisplayAltitude() : kWindDlgUnset;
    const int band = altitude != kWindDlgUnset ? m_profile.BandIndex(altitude) : -1;
    // Turns the band into its row: with 10 bands shown, band 3 is row 6. Without a known altitude,
    // or with a band outside those shown, the top row stays chosen.
    if (band >= 0 && band < ShownBands()) row = ShownBands() - band - 1;
  }
  m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetSelectionMark(row);
  m_list.EnsureVisible(row);
  ShowBand(row);
  ShowRange();
  return true;
}

// Fills the edits from the row's band, replacing whatever was typed. A row outside the list
// changes nothing.
void CWindDlg::ShowBand(int row) {
  const int band = ShownBands() - 1 - row;
  if (row < 0 || band < 0) return;
  const WindBand wind = m_profile.GetBandAt(band);
  SetDlgItemText(kWindDirectionId, Direction(wind.direction));
  SetDlgItemText(kWindSpeedId, Speed(wind.speed));
}

void CWindDlg::ShowRange() {
  int low = -1, high = -1;
  m_list.SelectedBands(low, high);
  ShowRange(low, high);
}

// Shows the altitudes between two band edges; a negative edge means no range and clears the text.
void CWindDlg::ShowRange(int low, int high) {
  const int shown = ShownBands();
  if (low < 0 || high < 0 || shown <= 0) {
    SetDlgItemText(kWindRangeId, L"");
    return;
  }
  auto altitude = [this, shown](int band) {
    const double height = m_profile.GetBandHeight();
    // The upper edge may be one past the last band, which has no entry of its own, so a band
    // height is added to the last: with 10 bands of 500 m, the last at 4500, edge 10 gives 5000.
    return band < shown ? m_profile.GetBandAt(band).altitude : m_profile.GetBandAt(shown - 1).altitude + height;
  };
  SetDlgItemText(kWindRangeId, WindDlgAltitude(altitude(low)) + L" - " + WindDlgAltitude(altitude(high)));
}

void CWindDlg::Apply() {
  CUnitConverter* units = WindDlgUnits();
  if (!units) return;
  bool bad = false;
  // The factor is degrees per radian, so the direction comes back in radians, as the profile keeps
  // it; the speed comes back in metres per second.
  const double direction = units->ParseAngle(GetDlgItemText(kWindDirectionId), 180.0 / M_PI, &bad);
  const double speed = units->ParseSpeed(GetDlgItemText(kWindSpeedId), WindFactor(), &bad);
  // Checked before anything is written, so an unreadable entry leaves the profile as it was.
  if (bad) {
    MessageBox(m_hWnd, TranslatedText(45153, L"Invalid wind entry!"), GetWindowText(), MB_OK | MB_ICONERROR);
    return;
  }
  double time = 0;
  if (CMapView* view = GetMapView()) time = view->GetCurrentFix().time + kPilotBandAge;
  const int shown = ShownBands();
  // All selected rows get the same wind and the same time stamp.
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) m_profile.SetBand(shown - 1 - row, direction, speed, time);
  m_profile.SetCurrentWind(direction, speed);
  // The list, range text and pad are brought up to date only after the profile holds the new
  // values.
  m_list.Refill();
  ShowRange();
  m_pad.Invalidate();
}

void CWindDlg::Step(int kind) {
  CUnitConverter* units = WindDlgUnits();
  // No field has had the focus yet, so there is nothing to step.
  if (!units || m_field < 0) return;
  const bool up = kind < 2, large = kind == 0 || kind == 3;
  bool bad = false;
  const std::wstring text = GetDlgItemText(m_field);
  if (m_field == kWindDirectionId) {
    double degrees = units->ParseAngle(text, 180.0 / M_PI, &bad) / kDegree;
    if (bad) return;
    // Steps by 10 degrees or 1 and wraps into 1 to 360, so north reads 360 and not 0: 355 + 10
    // gives 5, 5 - 10 gives 355, and 1 - 1 gives 360.
    degrees += (up ? 1 : -1) * (large ? 10 : 1);
    if (degrees > 360) degrees -= 360;
    if (degrees < 1) degrees += 360;
    SetDlgItemText(m_field, Direction(degrees * kDegree));
  } else {
    const CUnitQuantity& unit = units->Quantity(EQuantity::Wind);
    // Steps in the shown unit, so the increments are round for the pilot, and stops at 0. With a
    // factor of 3.6 and an increment of 5, a shown 36 becomes 41, and Speed gets it back as 11.39
    // m/s.
    double value = units->ParseSpeed(text, unit.factor, &bad) * unit.factor;
    if (bad) return;
    value = std::max(0.0, value + (up ? 1 : -1) * (large ? unit.largeIncrement : unit.smallIncrement));
    SetDlgItemText(m_field, Speed(value / unit.factor));
  }
  // A tapped button has taken the focus; giving it back lets the arrow keys go on with the same
  // field.
  GetDlgItem(m_field)->SetFocus();
  m_pad.Invalidate();
}

bool CWindDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Only gaining the focus is noted, not losing it, so the step buttons still know their field
  // after they are tapped.
  if (HIWORD(wParam) == EN_SETFOCUS && (id == kWindDirectionId || id == kWindSpeedId)) m_field = id;
  // Typing, steps and a newly selected band all change the edits and so repaint the pad, once it
  // has a window.
  if (HIWORD(wParam) == EN_CHANGE && (id == kWindDirectionId || id == kWindSpeedId) && m_pad.m_hWnd) m_pad.Invalidate();
  for (int kind = 0; kind < 4; ++kind)
    if (id == kWindStepIds[kind] && HIWORD(wParam) == BN_CLICKED) {
      Step(kind);
      return true;
    }
  if (id == kWindApplyId && HIWORD(wParam) == BN_CLICKED) {
    Apply();
    return true;
  }
  if (id == kWindSelectAllId && HIWORD(wParam) == BN_CLICKED) {
    m_list.SelectAll(true);
    ShowRange();
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

bool CWindDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kWindListId && header->code == static_cast<UINT>(LVN_ITEMCHANGED)) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // Only a row that becomes selected fills the edits; deselecting or a mere focus change leaves
    // typed values alone. The range is renewed for each change, as it spans all selected rows.
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) ShowBand(change->iItem);
    ShowRange();
  }
  return CVtxDialog::OnNotify(wParam, lParam, result);
}

bool CWindDlg::PreTranslateMessage(MSG* msg) {
  // The arrow keys step the field the buttons act on.
  if (msg->message == WM_KEYDOWN && m_field >= 0 && (msg->wParam == VK_UP || msg->wParam == VK_DOWN) &&
      msg->hwnd == GetDlgItem(m_field)->m_hWnd) {
    // Up and down are the small steps; the large ones are on the buttons only.
    Step(msg->wParam == VK_UP ? 1 : 2);
    return true;
  }
  // Left and right (and the handheld's "next" key) move between the controls.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT || msg->wParam == kNextKey)) {
    // Left goes to the previous control, the others to the next. The key is used up here, so
    // within an edit it does not move the caret.
    if (HWND next = GetNextDlgTabItem(m_hWnd, ::plat::GetFocus(), msg->wParam == VK_LEFT)) ::plat::SetFocus(next);
    return true;
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

// Applies first, so values typed without a tap on "Apply" are not lost on OK.
void CWindDlg::OnOK() {
  Apply();
  CVtxDialog::OnOK();
}

LRESULT CWindDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kWindRangeMessage) {
    // The message brings the two band edges in its parameters, so a range can be shown without
    // asking the list for its selection.
    ShowRange(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}

void RunWindCommand(CWnd* parent) {
  static CWindProfile* working = new CWindProfile;  // the frame's second profile, for the program's life
  // Refreshed at each opening, so edits dropped by a cancelled dialog do not come back. Apply
  // changes only this copy; OK carries it over to the live profile as a whole.
  working->CopyFrom(GetWindProfile());
  CWindDlg dialog(parent, *working);
  if (dialog.DoModal() == IDOK) GetWindProfile().CopyFrom(*working);
}
