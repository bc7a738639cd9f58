/*
 * Turns an airspace's values into field texts, lets the pilot edit or step them, and on OK turns
 * them back. Limits are stored in metres: LimitDisplayForm picks the unit shown and LimitFromForm
 * converts back, linked by the combo row number, which must mean the same in kReferences, both
 * functions and StepLimitText. OnCommand records the focused field in m_focused, which tells Step
 * what to change. The item is locked shared while the fields are filled and exclusively while
 * Store writes, but not in between.
 */
#include "airspace/dialogs/AirspaceEditDlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/dialogs/AirspaceItemLock.h"
#include "airspace/dialogs/AirspaceListStyle.h"
#include "airspace/item/AirspaceItem.h"
#include "app/ui/ComboTable.h"
#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"
#include "core/text/NumberText.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;
using namespace airspace;

namespace {

constexpr int kAirspaceEditDlgPortrait = 321, kAirspaceEditDlgLandscape = 10078, kAirspaceEditDlgTall = 11078;
constexpr double kFeetPerMetre = 3.2808399;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kHighest = 10000000000.0;
constexpr int kAirspaceEditDlgStepIds[4] = {kAeBigUp, kAeUp, kAeDown, kAeBigDown};

// The first column numbers the rows and the last is the value kept in the item. They part at
// Advisory area, where row 15 has value 17, and NOTAM is row 30 with value 16, so a stored type is
// not a row number. The row numbered -1 ends the table.
constexpr ComboTableRow kTypes[] = {
    {0, 45039, L"Unknown", 0},          {1, 45734, L"Custom", 1},
    {2, 45080, L"Control zone", 2},     {3, 45056, L"Restricted zone", 3},
    {4, 45057, L"Prohibited zone", 4},  {5, 45058, L"Dangerous zone", 5},
    {6, 45735, L"Training", 6},         {7, 45736, L"Terminal", 7},
    {8, 45737, L"Traffic info", 8},     {9, 45060, L"Airway", 9},
    {10, 45738, L"Control area", 10},   {11, 45059, L"Glider sector", 11},
    {12, 45739, L"TMZ", 12},            {13, 45740, L"MATZ", 13},
    {14, 46072, L"RMZ", 14},            {15, 46160, L"Advisory area", 17},
    {16, 46161, L"Air defense ident. zone", 18},
    {17, 46162, L"Flight information region", 19},
    {18, 46163, L"Delegated FIR", 20},  {19, 46164, L"Traffic information area", 21},
    {20, 46165, L"Special rules zone", 22},
    {21, 46166, L"Temporary flight restriction", 23},
    {22, 46167, L"Aerodrome traffic zone", 24},
    {23, 46168, L"Flight info service area", 25},
    {24, 46169, L"Aerial sporting and recreation area", 27},
    {25, 46170, L"Transponder recommended zone", 28},
    {26, 46171, L"VFR route", 29},      {27, 46172, L"Alert", 30},
    {28, 46173, L"Temporary reserved", 31},
    {29, 46174, L"Warning", 32},        {30, 46175, L"NOTAM", 16},
    {-1, 0, nullptr, 0}};
constexpr ComboTableRow kClasses[] = {{0, 45039, L"Unknown", 0}, {1, 45050, L"Class A", 1}, {2, 45051, L"Class B", 2},
                                      {3, 45052, L"Class C", 3}, {4, 45053, L"Class D", 4}, {5, 45054, L"Class E", 5},
                                      {6, 45055, L"Class F", 6}, {7, 45721, L"Class G", 7}, {-1, 0, nullptr, 0}};
constexpr ComboTableRow kReferences[] = {{0, 45039, L"Unknown", 0}, {1, 45741, L"ft AGL", 1}, {2, 45742, L"m AGL", 2},
                                         {3, 45743, L"ft MSL", 3},  {4, 45744, L"m MSL", 4},  {5, 45745, L"FL", 5},
                                         {6, 45746, L"UNL", 6},     {7, 45747, L"NOTAM", 7},  {-1, 0, nullptr, 0}};

// Name, type and class rows, two limits (label, edit and combo), frequency
// and callsign, and the five big buttons along the bottom (down the right in landscape).
DialogTemplate EditTemplate(int id, int cx, int cy, bool landscape, bool tall) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  const DWORD edit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD combo = kShown | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
  std::vector<DialogItemTemplate> items;
  const int width = landscape ? cx - 50 : cx - 4;
  const int label = 38, field = width - label - 2;
  auto labelled = [&](int labelId, const wchar_t* text, int x, int y, DialogItemTemplate control, int w) {
    items.push_back({labelId, L"STATIC", text, x, y + 2, label, 10, kShown | SS_LEFT, 0});
    control.x = x + label + 1;
    control.y = y;
    control.cx = w;
    items.push_back(control);
  };
  auto edits = [&](int fid, DWORD style) { return DialogItemTemplate{fid, L"EDIT", L"", 0, 0, 0, 12, style, 0}; };
  auto combos = [&](int fid) { return DialogItemTemplate{fid, L"COMBOBOX", L"", 0, 0, 0, 80, combo, 0}; };
  int y = 2;
  labelled(-1, L"Name", 2, y, edits(kAeName, edit | ES_READONLY), field);
  labelled(-2, L"Type", 2, y += 14, combos(kAeType), field);
  labelled(-3, L"Class", 2, y += 14, combos(kAeClass), field);
  const int half = (width - label - 4) / 2;
  labelled(-4, L"Upper limit", 2, y += 14, edits(kAeUpper, edit), half);
  // y already holds the row the call above moved to. In a template 150 wide, half is 52, so the
  // edit covers 41 to 93 and this combo 95 to 147.
  items.push_back({kAeUpperRef, L"COMBOBOX", L"", 2 + label + 3 + half, y, half, 80, combo, 0});
  labelled(-5, L"Lower limit", 2, y += 14, edits(kAeLower, edit), half);
  items.push_back({kAeLowerRef, L"COMBOBOX", L"", 2 + label + 3 + half, y, half, 80, combo, 0});
  if (tall) {
    labelled(-6, L"Frequency", 2, y += 14, edits(kAeFrequency, edit), field);
    labelled(-7, L"Callsign", 2, y += 14, edits(kAeCallsign, edit), field);
  } else {
    const int w = width / 2;
    // A braced list is evaluated from left to right, so y moves down here and the next line reuses
    // it for the label alongside.
    items.push_back({-6, L"STATIC", L"Frequency", 2, y += 14, w - 2, 10, kShown | SS_LEFT, 0});
    items.push_back({-7, L"STATIC", L"Callsign", 2 + w, y, w - 2, 10, kShown | SS_LEFT, 0});
    items.push_back(DialogItemTemplate{kAeFrequency, L"EDIT", L"", 2, y += 10, w - 4, 12, edit, 0});
    items.push_back(DialogItemTemplate{kAeCallsign, L"EDIT", L"", 2 + w, y, w - 2, 12, edit, 0});
  }
  y += 15;
  const int ids[5] = {kAeBigDown, kAeDown, kAeOk, kAeUp, kAeBigUp};
  const wchar_t* texts[5] = {L"-", L"-", L"OK", L"+", L"+"};
  const DWORD button = kShown | WS_TABSTOP | BS_PUSHBUTTON;
  if (landscape) {
    const int x = cx - 46, pitch = (cy - 4) / 5;
    // Large up at the top, large down at the bottom.
    for (int i = 0; i < 5; ++i) items.push_back({ids[4 - i], L"BUTTON", texts[4 - i], x, 2 + i * pitch, 44, pitch - 2, button, 0});
  } else {
    const int w = (cx - 4) / 5;
    // The buttons take the height that is left: in the 150 by 140 form y is 97 here, which makes
    // them 41 high.
    for (int i = 0; i < 5; ++i) items.push_back({ids[i], L"BUTTON", texts[i], 2 + i * w, y, w - 2, cy - y - 2, button, 0});
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Airspace", cx, cy, std::move(items));
}

// Gives the table value behind the selection, or -1 without a combo, a selection or a matching
// row. Store skips a negative type or class, and LimitFromForm maps it to kRefNone.
int ComboValue(CWnd& dialog, int id, const ComboTableRow* table) {
  auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  const int selected = combo ? combo->GetCurSel() : -1;
  if (selected < 0) return -1;
  const ComboTableRow* row = FindTableRow(table, GetComboItemId(table, *combo, selected));
  return row ? static_cast<int>(row->value) : -1;
}

void FillCombo(CWnd& dialog, int id, const ComboTableRow* table, double value) {
  auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  if (!combo) return;
  int index = -1;
  FillComboNearestValue(table, *combo, value, &index, true);
  combo->SetCurSel(index);
}

}  // namespace

// Shows a limit in the unit that makes the rounder number, comparing the distance to the nearest
// 50 ft with the remainder over the last full 50 m; a tie goes to feet. 300 m is 984.25 ft, 16
// short of 1000 but exactly on 300, so it shows as 300 m. 304.8 m is 1000 ft but 4 over 300, so it
// shows as 1000 ft.
SLimitForm LimitDisplayForm(double metres, int reference) {
  const double feet = metres * kFeetPerMetre;
  const double roundedFeet = 50.0 * std::trunc((feet + 25.0) / 50.0);
  const double feetRest = std::trunc(feet) - roundedFeet;
  const double metreRest = std::trunc(metres) - 50.0 * std::trunc(metres / 50.0);
  const bool inMetres = std::fabs(metreRest) < std::fabs(feetRest);
  SLimitForm form;
  form.value = static_cast<long long>(inMetres ? std::trunc(metres) : roundedFeet);
  switch (reference) {
    case kRefAgl: form.row = inMetres ? 2 : 1; break;
    case kRefMsl: form.row = inMetres ? 4 : 3; break;
    case kRefStd:
      form.row = 5;
      // The FL row holds feet whichever unit compared better: 3048 m shows as 10000, not as 100.
      form.value = static_cast<long long>(roundedFeet);
      break;
    case kRefUnlimited: form.row = 6; break;
    case kRefNotam: form.row = 7; break;
    default: form.row = 0; break;
  }
  return form;
}

// Rows 1, 3 and 5 are in feet and are converted, so 1000 in row 1 becomes 304.8 m; the other rows
// pass the number through. A row outside 1 to 7, such as the -1 from ComboValue, gives kRefNone.
void LimitFromForm(double value, int row, double& metres, int& reference) {
  metres = value;
  switch (row) {
    case 1: reference = kRefAgl, metres = value * kMetresPerFoot; break;
    case 2: reference = kRefAgl; break;
    case 3: reference = kRefMsl, metres = value * kMetresPerFoot; break;
    case 4: reference = kRefMsl; break;
    case 5: reference = kRefStd, metres = value * kMetresPerFoot; break;
    case 6: reference = kRefUnlimited; break;
    case 7: reference = kRefNotam; break;
    default: reference = kRefNone; break;
  }
}

// Steps from the number as typed, without aligning it: 1050 ft goes up to 1150, or to 2050 with
// the large step. The result stops at zero, so 50 ft stepped down becomes 0. Text that does not
// parse is left as it was.
bool StepLimitText(std::wstring& text, int row, bool up, bool large) {
  const bool feet = row == 1 || row == 3 || row == 5;
  const double step = feet ? (large ? 1000.0 : 100.0) : (large ? 100.0 : 10.0);
  bool error = false;
  double value = ParseDoublePlain(text, 0.0, &error);
  if (error) return false;
  value = std::clamp(value + (up ? step : -step), 0.0, kHighest);
  text = FormattedText(L"%0.*f", 0, value);
  return true;
}

void RegisterAirspaceEditTemplates() {
  RegisterDialogTemplate(EditTemplate(kAirspaceEditDlgPortrait, 150, 140, false, false));
  RegisterDialogTemplate(EditTemplate(kAirspaceEditDlgLandscape, 208, 100, true, false));
  RegisterDialogTemplate(EditTemplate(kAirspaceEditDlgTall, 150, 180, false, true));
}

CAirspaceEditDlg::CAirspaceEditDlg(CWnd* parent, CAirspaceItem* item)
    : CVtxDialog(kAirspaceEditDlgPortrait, parent, L"asedit"), m_item(item) {
  SetTemplate(kAirspaceEditDlgPortrait, kAirspaceEditDlgLandscape, kAirspaceEditDlgTall);
  SetAutoClose(0, false);
}

CAirspaceEditDlg::~CAirspaceEditDlg() = default;

bool CAirspaceEditDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  m_fonts.Apply(*this, kAeName, {kAeBigUp, kAeBigDown}, {kAeUp, kAeDown, kAeOk});
  for (int i = 0; i < 4; ++i) m_steps[i].SubclassDlgItem(kAirspaceEditDlgStepIds[i], this);
  m_focused = kAeLower;
  // If the item is null or stays busy, this block is skipped and the fields are not filled.
  CAirspaceItemLock item(m_item, ITF_LOCK_SHARED);
  if (item) {
    SetDlgItemText(kAeName, item->GetDisplayName());
    FillCombo(*this, kAeType, kTypes, item->type);
    FillCombo(*this, kAeClass, kClasses, item->airspaceClass);
    const SLimitForm upper = LimitDisplayForm(item->upper, item->upperRef);
    const SLimitForm lower = LimitDisplayForm(item->lower, item->lowerRef);
    SetDlgItemText(kAeUpper, FormattedText(L"%lld", upper.value));
    FillCombo(*this, kAeUpperRef, kReferences, upper.row);
    SetDlgItemText(kAeLower, FormattedText(L"%lld", lower.value));
    FillCombo(*this, kAeLowerRef, kReferences, lower.row);
    SetDlgItemText(kAeFrequency, FrequencyText(item->frequency));
    SetDlgItemText(kAeCallsign, item->stationName.Get());
  }
  if (CWnd* lowerEdit = GetDlgItem(kAeLower)) GotoDlgCtrl(lowerEdit);
  return false;
}

// Ignores the press when m_focused is the name or a combo. The unit comes from the reference combo
// of the focused limit, and the focus goes back to the edit because a click has moved it to the
// button.
void CAirspaceEditDlg::Step(int button) {
  if (m_focused != kAeUpper && m_focused != kAeLower) return;
  const int row = ComboValue(*this, m_focused == kAeUpper ? kAeUpperRef : kAeLowerRef, kReferences);
  std::wstring text = GetDlgItemText(m_focused);
  if (!StepLimitText(text, row, button == kAeBigUp || button == kAeUp, button == kAeBigUp || button == kAeBigDown))
    return;
  SetDlgItemText(m_focused, text);
  if (CWnd* edit = GetDlgItem(m_focused)) GotoDlgCtrl(edit);
}

// A difference under one metre with the same reference counts as no edit, which absorbs the
// rounding of the display: 305 m shows as 1000 ft, comes back as 304.8 and stays 305.
bool CAirspaceEditDlg::StoreLimit(int edit, int combo, float& value, int& reference) {
  const double stored = value;
  double metres = 0;
  int newReference = 0;
  LimitFromForm(ParseDoublePlain(GetDlgItemText(edit), stored), ComboValue(*this, combo, kReferences), metres,
                newReference);
  if (std::fabs(metres - stored) < 1.0 && newReference == reference) return false;
  value = static_cast<float>(metres);
  reference = newReference;
  return true;
}

// Tells whether the dialog may close. It is false only when there is an item whose lock was not
// obtained, so OK then leaves the dialog open with the edits still in it.
bool CAirspaceEditDlg::Store() {
  CAirspaceItemLock item(m_item, ITF_LOCK_EXCLUSIVE);
  if (!item) return !m_item;
  // The values before this edit: the file's unless an edit kept them already.
  const CAirspaceSource before = item->Source();
  bool written = false;
  // A negative value means the combo gave no answer, so the field is kept; an equal one is not an
  // edit.
  auto set = [&written](int& field, int value) {
    if (value < 0 || field == value) return;
    field = value;
    written = true;
  };
  set(item->type, ComboValue(*this, kAeType, kTypes));
  set(item->airspaceClass, ComboValue(*this, kAeClass, kClasses));
  // The |= makes the call whatever written already is; a short-circuiting || would skip storing
  // this limit after an earlier change.
  written |= StoreLimit(kAeUpper, kAeUpperRef, item->upper, item->upperRef);
  written |= StoreLimit(kAeLower, kAeLowerRef, item->lower, item->lowerRef);
  CUnitConverter units;
  const int32_t frequency = units.ParseFrequency(GetDlgItemText(kAeFrequency));
  if (frequency != item->frequency) {
    item->frequency = frequency;
    written = true;
  }
  const std::wstring callsign = GetDlgItemText(kAeCallsign);
  if (!(item->stationName == callsign)) {
    item->stationName = callsign;
    written = true;
  }
  if (written) {
    // The copy was taken ahead of the first write, so it still holds the old values here. All
    // three marks are made under the exclusive lock, and only if something differed.
    item->KeepSource(before);
    item->changed = 1;
    GetAirspaceDatabase().SetFileModified(item->fileIndex, true);
  }
  return true;
}

// Takes the arrow keys before the focused control gets them, so they neither move an edit's caret
// nor change a combo's selection. Up and down are posted as the small step buttons' commands and
// reach Step through OnCommand.
bool CAirspaceEditDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_LEFT: PrevDlgCtrl(); break;
      case VK_UP: PostMessage(WM_COMMAND, kAeUp, 0); break;
      case VK_RIGHT:
      case 193: NextDlgCtrl(); break;
      case VK_DOWN: PostMessage(WM_COMMAND, kAeDown, 0); break;
      default: return CVtxDialog::PreTranslateMessage(msg);
    }
    StampActivity();
    return true;
  }
  return CVtxDialog::PreTranslateMessage(msg);
}

bool CAirspaceEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Records the name, both limits and the four combos, whose ids run from 1023 to 1026. The step
  // buttons, frequency and callsign are not recorded, so a limit focused before them remains the
  // target of Step.
  if ((code == EN_SETFOCUS && (id == kAeName || id == kAeUpper || id == kAeLower)) ||
      (code == CBN_SETFOCUS && id >= kAeType && id <= kAeLowerRef)) {
    m_focused = id;
    return true;
  }
  if (code == BN_CLICKED || lParam == 0) {
    switch (id) {
      case kAeBigUp:
      case kAeUp:
      case kAeDown:
      case kAeBigDown: Step(id); return true;
      case kAeOk: PostMessage(WM_COMMAND, IDOK, 0); return true;
      case IDOK:
        if (Store()) EndDialog(IDOK);
        return true;
      default: break;
    }
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}
