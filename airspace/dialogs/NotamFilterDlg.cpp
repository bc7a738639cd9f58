/*
 * Edits the NOTAM filter of the current map page through text fields and check boxes. Opening the
 * dialog formats the page's values into the controls, which hold all changes until OK; then the
 * texts are parsed and written back under the settings write lock. The page holds metres, and the
 * active unit converter translates in both directions. Stepping works on text alone: it rewrites
 * the field remembered in m_focused, which focus notifications set and clear, so the page is not
 * touched by "+" and "-".
 */
#include "airspace/dialogs/NotamFilterDlg.h"

#include <cmath>
#include <cwctype>
#include <optional>
#include <vector>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kNotamFilterDlgPortrait = 347, kNotamFilterDlgLandscape = 10101, kNotamFilterDlgTall = 11101;
// Compared exactly with what ParseDistance returns: a step turns it into "---", while Store
// rejects it like a text that does not parse.
constexpr double kNotamFilterDlgUnset = -16384.0;
constexpr int kEdits[] = {kNfDistance, kNfRadius, kNfCentre, kNfAboveAlt, kNfBelowAlt};
constexpr int kNotamFilterDlgStepIds[4] = {kNfBigUp, kNfUp, kNfDown, kNfBigDown};

// Falls back to a default converter while no active units are set, so callers need no null check.
CUnitConverter& Units() {
  static CUnitConverter fallback;
  return g_activeUnits ? *g_activeUnits : fallback;
}

bool IsAltitudeEdit(int id) { return id == kNfAboveAlt || id == kNfBelowAlt; }

std::wstring DistanceText(double metres) {
  std::wstring text;
  return Units().FormatDistanceAuto(text, metres, true);
}

std::wstring AltitudeText(double metres) {
  std::wstring text;
  return Units().FormatAltitude(text, L"%.0f", metres, true);
}

// The factor converts metres to the displayed unit, so ParseDistance needs the one that matches
// the kind of field.
double Factor(bool altitude) { return Units().Quantity(altitude ? EQuantity::Altitude : EQuantity::Distance).factor; }

DialogTemplate FilterTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  // BS_NOTIFY makes the check boxes send BN_SETFOCUS, which clears m_focused. The push buttons go
  // without it: if they reported the focus too, pressing "+" would forget the field it has to
  // step.
  const DWORD check = kShown | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY;
  const DWORD edit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD button = kShown | WS_TABSTOP | BS_PUSHBUTTON;
  std::vector<DialogItemTemplate> items;
  const int width = landscape ? cx - 50 : cx - 4;
  // In portrait with cx 150, width is 146 and text 100, so the edit runs from x 104 to 148.
  // Landscape keeps 50 units free at the right for the column of buttons.
  const int field = 44, text = width - field - 2;
  // Landscape has room for nine rows of 10 units.
  const int pitch = landscape ? 10 : 13, high = landscape ? 10 : 12;
  // The running top of the next row. With cy 100 the landscape rows end at 96, so another row
  // would not fit without a smaller pitch.
  int y = 2;
  // A unit ("MSL", "AGL") stands between the check box and its edit.
  auto row = [&](int checkId, const wchar_t* label, int editId, const wchar_t* unit = nullptr) {
    constexpr int kUnit = 16;
    items.push_back({checkId, L"BUTTON", label, 2, y, unit ? text - kUnit - 2 : text, high, check, 0});
    items.push_back({editId, L"EDIT", L"", 2 + text + 2, y, field, high, edit, 0});
    if (unit) items.push_back({-1, L"STATIC", unit, 2 + text - kUnit, y, kUnit, 9, kShown | SS_LEFT, 0});
    y += pitch + 1;
  };
  row(kNfFar, L"Hide NOTAMs further than", kNfDistance);
  items.push_back({kNfBig, L"BUTTON", L"Hide big NOTAMs", 2, y, width, high, check, 0});
  y += pitch;
  items.push_back({1363, L"STATIC", landscape ? L"Radius" : L"with Radius >=", 10, y + 1, text - 8, 9, kShown | SS_LEFT, 0});
  items.push_back({kNfRadius, L"EDIT", L"", 2 + text + 2, y, field, high, edit, 0});
  y += pitch;
  items.push_back({1364, L"STATIC", landscape ? L"Distance to center" : L"distance to center", 10, y + 1, text - 8, 9,
                   kShown | SS_LEFT, 0});
  items.push_back({kNfCentre, L"EDIT", L"", 2 + text + 2, y, field, high, edit, 0});
  y += pitch + 1;
  row(kNfAbove, L"Do not show above", kNfAboveAlt, L"MSL");
  row(kNfBelow, L"Do not show below", kNfBelowAlt, L"AGL");
  for (auto [checkId, label] : {std::pair{kNfNoTriggers, L"Do not show trigger NOTAMs"},
                                std::pair{kNfNoFirs, L"Do not show FIR-wide NOTAMs"},
                                std::pair{kNfNoAerodromes, L"Do not show aerodrome NOTAMs"}}) {
    items.push_back({checkId, L"BUTTON", label, 2, y, width, high, check, 0});
    y += pitch;
  }
  const int ids[5] = {kNfBigDown, kNfDown, kNfOk, kNfUp, kNfBigUp};
  const wchar_t* texts[5] = {L"-", L"-", L"OK", L"+", L"+"};
  // The index runs backwards here so that the large "+" is on top and the large "-" at the bottom;
  // with cy 100 each button gets a pitch of 19 and a height of 17.
  if (landscape) {
    const int x = cx - 46, pitch = (cy - 4) / 5;
    for (int i = 0; i < 5; ++i) items.push_back({ids[4 - i], L"BUTTON", texts[4 - i], x, 2 + i * pitch, 44, pitch - 2, button, 0});
  } else {
    const int w = (cx - 4) / 5;
    y += 2;
    // The buttons take whatever height the rows leave: y is 125 here, giving 37 units in the 164
    // high template and 73 in the 200 high one.
    for (int i = 0; i < 5; ++i) items.push_back({ids[i], L"BUTTON", texts[i], 2 + i * w, y, w - 2, cy - y - 2, button, 0});
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"NOTAM filter", cx, cy, std::move(items));
}

}  // namespace

void RegisterNotamFilterTemplates() {
  RegisterDialogTemplate(FilterTemplate(kNotamFilterDlgPortrait, 150, 164, false));
  RegisterDialogTemplate(FilterTemplate(kNotamFilterDlgLandscape, 208, 100, true));
  RegisterDialogTemplate(FilterTemplate(kNotamFilterDlgTall, 150, 200, false));
}

// Parses the text to metres, adds or subtracts one increment and formats the result again.
// Increments are in display units, hence the division by the factor: with a factor of 2 and an
// increment of 1, a distance moves by 10 * 1 / 2 = 5 metres, an altitude by 0.5.
bool StepNotamFilterText(std::wstring& text, bool altitude, bool up, bool large) {
  CUnitConverter& units = Units();
  const CUnitQuantity& unit = units.Quantity(altitude ? EQuantity::Altitude : EQuantity::Distance);
  // Guards the division below against a zero or negative factor.
  const double factor = unit.factor > 0 ? unit.factor : 1.0;
  const double times = altitude ? 1.0 : 10.0;
  const double step = times * (large ? unit.largeIncrement : unit.smallIncrement) / factor;
  double metres = 0;
  bool empty = true;
  // A text of nothing but blanks counts as empty. It skips the increment as well, so the first
  // press gives 0 and only the next one moves the value.
  for (wchar_t c : text) empty = empty && std::iswspace(c);
  if (!empty) {
    bool error = false;
    metres = units.ParseDistance(text, factor, &error);
    if (error) return false;
    if (metres == kNotamFilterDlgUnset) {
      text = L"---";
      return true;
    }
    metres += up ? step : -step;
  }
  // Stepping 3 metres down by 5 gives 0, not -2; a negative value would clash with the sign that
  // marks a filter as off on the page.
  if (metres < 0) metres = 0;
  text = altitude ? AltitudeText(metres) : DistanceText(metres);
  return true;
}

CNotamFilterDlg::CNotamFilterDlg(CWnd* parent) : CVtxDialog(kNotamFilterDlgPortrait, parent, L"notamfilter") {
  SetTemplate(kNotamFilterDlgPortrait, kNotamFilterDlgLandscape, kNotamFilterDlgTall);
  SetAutoClose(0, false);
}

// Loads the page into the controls. Without settings or a current page the boxes stay unchecked,
// and the dialog still opens.
bool CNotamFilterDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  m_fonts.Apply(*this, kNfUp, {kNfBigUp, kNfBigDown}, {kNfUp, kNfDown, kNfOk});
  for (int i = 0; i < 4; ++i) m_steps[i].SubclassDlgItem(kNotamFilterDlgStepIds[i], this);
  m_focused = -1;
  CMapPage* page = nullptr;
  if (g_settings) {
    bool found = false;
    {
      auto lock = g_settings->ReadLock();
      found = g_settings->GetCurrentPage(page) && page;
    }
    if (found) {
      auto check = [this](int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); };
      // The sign carries the on/off state, so a switched-off filter keeps its number: -5000 shows
      // an unchecked box beside the text for 5000 metres. Zero reads as off. notamMaxSize works
      // the same way.
      check(kNfFar, page->notamDistance > 0);
      SetDlgItemText(kNfDistance, DistanceText(std::fabs(page->notamDistance)));
      check(kNfBig, page->notamMaxSize > 0);
      SetDlgItemText(kNfRadius, DistanceText(std::abs(page->notamMaxSize)));
      SetDlgItemText(kNfCentre, DistanceText(page->notamMaxDist));
      check(kNfAbove, page->byMax);
      SetDlgItemText(kNfAboveAlt, AltitudeText(page->notamMaxAlt));
      check(kNfBelow, page->byMin);
      SetDlgItemText(kNfBelowAlt, AltitudeText(page->notamMinAlt));
      // Inverted, because the page stores what to show and the boxes say what to hide; Store
      // inverts them back.
      check(kNfNoTriggers, !page->showTriggers);
      check(kNfNoFirs, !page->showFirs);
      check(kNfNoAerodromes, !page->showAerodromes);
    }
  }
  // Has to follow the checks above, since it reads the boxes to decide which edits are usable.
  UpdateEnabled();
  return true;
}

// Radius and centre distance both depend on the one box for big NOTAMs.
void CNotamFilterDlg::UpdateEnabled() {
  auto enable = [this](int id, int by) {
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(IsDlgButtonChecked(by) == BST_CHECKED);
  };
  enable(kNfDistance, kNfFar);
  enable(kNfRadius, kNfBig);
  enable(kNfCentre, kNfBig);
  enable(kNfAboveAlt, kNfAbove);
  enable(kNfBelowAlt, kNfBelow);
}

// Does nothing while m_focused is -1, as after a check box took the focus. A text that fails to
// parse is left as typed.
void CNotamFilterDlg::Step(int button) {
  bool known = false;
  for (int id : kEdits) known = known || id == m_focused;
  if (!known) return;
  std::wstring text = GetDlgItemText(m_focused);
  if (!StepNotamFilterText(text, IsAltitudeEdit(m_focused), button == kNfBigUp || button == kNfUp,
                           button == kNfBigUp || button == kNfBigDown))
    return;
  SetDlgItemText(m_focused, text);
  // Puts the focus back into the edit, so that further steps and typing go on in the same field.
  if (CWnd* edit = GetDlgItem(m_focused)) GotoDlgCtrl(edit);
}

// Returns true only when all five texts parsed, which is what lets the dialog close. Edits that
// are disabled are parsed too, so a bad text behind an unchecked box also counts as invalid.
bool CNotamFilterDlg::Store() {
  if (!g_settings) return false;
  CMapPage* page = nullptr;
  {
    auto lock = g_settings->ReadLock();
    if (!g_settings->GetCurrentPage(page) || !page) return false;
  }
  bool invalid = false;
  auto parse = [this, &invalid](int id, bool altitude) {
    bool error = false;
    const double value = Units().ParseDistance(GetDlgItemText(id), Factor(altitude), &error);
    if (error || value == kNotamFilterDlgUnset) {
      invalid = true;
      return std::optional<double>();
    }
    // Drops a typed minus, because the sign is set from the check box afterwards: "-5" is taken as
    // 5.
    return std::optional<double>(std::fabs(value));
  };
  auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
  auto whole = [](double metres) { return static_cast<int32_t>(RoundHalfAway(metres)); };
  const std::optional<double> distance = parse(kNfDistance, false), radius = parse(kNfRadius, false);
  const std::optional<double> centre = parse(kNfCentre, false), above = parse(kNfAboveAlt, true);
  const std::optional<double> below = parse(kNfBelowAlt, true);
  {
    // Parsing is finished by now, so the lock covers just the assignments, and it is released
    // before the message box waits for the user.
    auto lock = g_settings->WriteLock();
    if (distance) page->notamDistance = checked(kNfFar) ? *distance : -*distance;
    if (radius) page->notamMaxSize = whole(checked(kNfBig) ? *radius : -*radius);
    if (centre) page->notamMaxDist = whole(*centre);
    // The altitude limits have flags of their own, so their values need no sign, and a flag is
    // stored even when its altitude did not parse.
    page->byMax = checked(kNfAbove);
    if (above) page->notamMaxAlt = whole(*above);
    page->byMin = checked(kNfBelow);
    if (below) page->notamMinAlt = whole(*below);
    page->showTriggers = !checked(kNfNoTriggers);
    page->showFirs = !checked(kNfNoFirs);
    page->showAerodromes = !checked(kNfNoAerodromes);
  }
  if (invalid) {
    MessageBox(m_hWnd, TranslatedText(46252, L"Invalid entry!"), GetWindowText(), MB_OK | MB_ICONHAND);
    return false;
  }
  return true;
}

// Turns the up and down arrows into small steps. The posted command has a zero lParam, which
// OnCommand accepts like a click, and returning true keeps the key from the focused control.
bool CNotamFilterDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN)) {
    PostMessage(WM_COMMAND, msg->wParam == VK_UP ? kNfUp : kNfDown, 0);
    StampActivity();
    return true;
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

bool CNotamFilterDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == EN_SETFOCUS) {
    for (int edit : kEdits)
      if (edit == id) m_focused = id;
    // Other edits leave m_focused as it was.
    return true;
  }
  if (code == BN_SETFOCUS) {
    m_focused = -1;
    return true;
  }
  if (code == BN_CLICKED || lParam == 0) {
    switch (id) {
      case kNfFar:
      case kNfBig:
      case kNfAbove:
      // An automatic check box has already flipped when its click arrives, so the new state is
      // read here.
      case kNfBelow: UpdateEnabled(); return true;
      case kNfBigUp:
      case kNfUp:
      case kNfDown:
      case kNfBigDown: Step(id); return true;
      case kNfOk:
      // IDOK takes the same path as the visible button, so it cannot close the dialog without
      // storing.
      case IDOK:
        if (Store()) EndDialog(IDOK);
        return true;
      default: break;
    }
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}
