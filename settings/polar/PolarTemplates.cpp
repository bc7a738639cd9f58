/*
 * Builds the dialog templates of the polar page, the calculation and the glider selection in code
 * and registers each under its id. Small helpers make labels, edits and buttons, a builder for
 * each layout collects them in a list, and Template joins that list with style, caption and size.
 * Rows of fields advance by a common pitch. Some ids are formed as a base plus an index, here and
 * in the dialogs' code, so those ids must stay consecutive.
 */
#include "settings/polar/PolarTemplates.h"

#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/frame_wnd.h"
#include "platform/ui/window/styles.h"

using namespace plat;
using namespace polarui;

namespace {

using PolarTemplatesItems = std::vector<DialogItemTemplate>;

constexpr DWORD kPolarTemplatesShown = WS_CHILD | WS_VISIBLE;
// For controls the Tab key stops at; labels and the group box do without it.
constexpr DWORD kPolarTemplatesTab = kPolarTemplatesShown | WS_TABSTOP;
constexpr int kPolarTemplatesPitch = 13;  // one row of fields

DialogItemTemplate Label(int x, int y, int cx, const wchar_t* text, int id = -1) {
  // Callers pass the y of the row; the label sits 2 lower to line up with the text in the 12 high
  // edit beside it. The default id of -1 is for labels that no code looks up.
  return {id, L"STATIC", text, x, y + 2, cx, 9, kPolarTemplatesShown | SS_LEFT, 0};
}
DialogItemTemplate Edit(int id, int x, int y, int cx) {
  // ES_AUTOHSCROLL lets a text longer than the box be typed; without it the typing would stop at
  // the edge.
  return {id, L"EDIT", L"", x, y, cx, 12, kPolarTemplatesTab | WS_BORDER | ES_AUTOHSCROLL, 0};
}
DialogItemTemplate Button(int id, int x, int y, int cx, const wchar_t* text) {
  // OK is the default button, so Enter presses it.
  return {id, L"BUTTON", text, x, y, cx, 13, kPolarTemplatesTab | (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0};
}
// A label and its edit filling the column from x to right.
void PolarTemplatesField(PolarTemplatesItems& items, int id, int x, int y, int labelWidth, int right, const wchar_t* label) {
  items.push_back(Label(x, y, labelWidth - 2, label));
  // With x 2, labelWidth 54 and right 148 the edit starts at 56 and is 92 wide, while the label
  // ends 2 before it.
  items.push_back(Edit(id, x + labelWidth, y, right - x - labelWidth));
}

DialogTemplate Template(int id, DWORD style, const wchar_t* caption, int cx, int cy, PolarTemplatesItems items) {
  return FontDialogTemplate(id, style, caption, cx, cy, std::move(items));
}

struct MassField {
  int id;
  const wchar_t* label;
};
// Both page layouts show the rows in this order. The seven just fit: in portrait the last runs
// from 132 to 144 of 146, in landscape from 80 to 92 of 100, so another row needs taller
// templates.
constexpr MassField kMassFields[] = {{kArea, L"Wing area"},       {kLoad, L"Ref. load"},
                                     {kRefWeight, L"Ref. weight"}, {kMaxWeight, L"Max. weight"},
                                     {kEmptyWeight, L"Empty weight"}, {kPilot, L"Pilot weight"},
                                     {kCopilot, L"Copilot weight"}};

// The three coefficients side by side in [x, right), each letter in labelWidth.
void Coefficients(PolarTemplatesItems& items, int x, int y, int right, int labelWidth = 8) {
  // Integer division: portrait has 148 / 3 = 49 for each coefficient and an edit of 38, landscape
  // 96 / 3 = 32 and, with letters of 6, an edit of 23.
  const int width = (right - x) / 3;
  const wchar_t* labels[] = {L"A", L"B", L"C"};
  for (int i = 0; i < 3; ++i) {
    const int left = x + i * width;
    items.push_back(Label(left, y, labelWidth, labels[i]));
    items.push_back(Edit(kA + i, left + labelWidth + 1, y, width - labelWidth - 3));
  }
}

// One column: name, class, coefficients, stall speed with the calculation, then the masses.
PolarTemplatesItems PortraitPage() {
  PolarTemplatesItems items;
  PolarTemplatesField(items, kName, 2, 2, 36, 112, L"Glider");
  items.push_back(Button(kList, 114, 2, 34, L"List..."));
  items.push_back(Label(2, 2 + kPolarTemplatesPitch, 34, L"Class"));
  // The height of 90 includes the dropped list; the closed box is only one line high.
  items.push_back({kClass, L"COMBOBOX", L"", 38, 2 + kPolarTemplatesPitch, 110, 90, kPolarTemplatesTab | CBS_DROPDOWNLIST | WS_VSCROLL, 0});
  Coefficients(items, 2, 2 + 2 * kPolarTemplatesPitch, 150);
  PolarTemplatesField(items, kStall, 2, 2 + 3 * kPolarTemplatesPitch, 54, 104, L"Stall speed");
  items.push_back(Button(kCalculate, 106, 2 + 3 * kPolarTemplatesPitch, 42, L"Calculate..."));
  int y = 2 + 4 * kPolarTemplatesPitch;
  for (const MassField& f : kMassFields) {
    PolarTemplatesField(items, f.id, 2, y, 54, 148, f.label);
    y += kPolarTemplatesPitch;
  }
  return items;
}

// The portrait column with the info lines below.
PolarTemplatesItems TallPage() {
  PolarTemplatesItems items = PortraitPage();
  // The portrait column has eleven rows, four above the masses and seven of them, so the box
  // starts at 144.
  const int top = 1 + 11 * kPolarTemplatesPitch;
  items.push_back({-1, L"BUTTON", L"Info", 2, top, 146, 54, kPolarTemplatesShown | BS_GROUPBOX, 0});
  // The ids from kEmax on cover Emax, Wmin and the three samples. The labels stay empty until
  // UpdatePolarInfo fills them; the last one ends at 198, level with the box.
  for (int i = 0; i < 5; ++i) items.push_back(Label(8, top + 7 + i * 9, 136, L"", kEmax + i));
  return items;
}

// Two columns: the glider and its polar left, the masses right; the masses'
// edits wide enough for a value with its unit ("30.000kg/m2").
PolarTemplatesItems LandscapePage() {
  // Fields on the left end at 96 and the right column starts at 100, which leaves its edits 52
  // wide.
  constexpr int kSplit = 98;
  PolarTemplatesItems items;
  PolarTemplatesField(items, kName, 2, 2, 32, kSplit - 2, L"Glider");
  items.push_back(Label(2, 2 + kPolarTemplatesPitch, 30, L"Class"));
  items.push_back({kClass, L"COMBOBOX", L"", 34, 2 + kPolarTemplatesPitch, kSplit - 36, 90, kPolarTemplatesTab | CBS_DROPDOWNLIST | WS_VSCROLL, 0});
  // Narrow letters leave the narrower column's coefficients room for "-2.90".
  Coefficients(items, 2, 2 + 2 * kPolarTemplatesPitch, kSplit, 6);
  PolarTemplatesField(items, kStall, 2, 2 + 3 * kPolarTemplatesPitch, 46, kSplit - 2, L"Stall speed");
  items.push_back(Button(kList, 2, 2 + 4 * kPolarTemplatesPitch, 40, L"List..."));
  items.push_back(Button(kCalculate, 44, 2 + 4 * kPolarTemplatesPitch, kSplit - 46, L"Calculate..."));
  int y = 2;
  for (const MassField& f : kMassFields) {
    PolarTemplatesField(items, f.id, kSplit + 2, y, 54, 206, f.label);
    y += kPolarTemplatesPitch;
  }
  return items;
}

// Name, stall speed and load, then the three points, a note and the buttons.
PolarTemplatesItems Calculation(bool landscape) {
  PolarTemplatesItems items;
  const int right = landscape ? 100 : 148;
  PolarTemplatesField(items, kName, 2, 2, 46, right, L"Glider");
  // Must remain the first item: this is the label of the field just added, and it needs an id
  // because the dialog sets its translated text at initialisation.
  items[0].id = kCalcNameLabel;
  PolarTemplatesField(items, kStall, 2, 2 + kPolarTemplatesPitch, 46, right, L"Stall speed");
  PolarTemplatesField(items, kLoad, 2, 2 + 2 * kPolarTemplatesPitch, 46, right, L"Min. load");
  const int x = landscape ? 104 : 2;
  // In landscape the points stand beside the three fields and start at the top; in portrait they
  // start below them, at 41.
  int y = landscape ? 2 : 2 + 3 * kPolarTemplatesPitch;
  items.push_back(Label(x + 16, y, 40, L"Speed"));
  // The offset matches the sink edits at x + 20 + width: 62 for a width of 42, 76 for 56.
  items.push_back(Label(x + (landscape ? 62 : 76), y, 40, L"Sink"));
  const int width = landscape ? 42 : 56;
  const wchar_t* numbers[] = {L"1.)", L"2.)", L"3.)"};
  for (int i = 0; i < 3; ++i) {
    y += kPolarTemplatesPitch;
    items.push_back(Label(x, y, 14, numbers[i]));
    items.push_back(Edit(kCalcSpeed1 + i, x + 16, y, width));
    items.push_back(Edit(kCalcSink1 + i, x + 20 + width, y, width));
  }
  y += kPolarTemplatesPitch;
  items.push_back(Label(x, y, landscape ? 104 : 146, L"", kCalcNote));
  y += kPolarTemplatesPitch + 2;
  items.push_back(Button(IDOK, x, y, 50, L"OK"));
  items.push_back(Button(IDCANCEL, x + 56, y, 50, L"Cancel"));
  return items;
}

// The title over the list; the buttons below it (portrait) or beside it.
PolarTemplatesItems Selection(bool landscape) {
  // One glider can be selected at a time, and it stays highlighted when the focus moves to the
  // buttons.
  const DWORD list = kPolarTemplatesTab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  const int listWidth = landscape ? 150 : 146;
  const int listHeight = landscape ? 82 : 144;
  PolarTemplatesItems items = {Label(2, 0, landscape ? 204 : 146, L"", kSelectTitle),
                 {kGliderList, L"SysListView32", L"", 2, 14, listWidth, listHeight, list, 0}};
  if (landscape) {
    items.push_back(Button(IDOK, 156, 14, 50, L"Select"));
    items.push_back(Button(IDCANCEL, 156, 32, 50, L"Cancel"));
  } else {
    items.push_back(Button(IDOK, 2, 162, 50, L"Select"));
    items.push_back(Button(IDCANCEL, 58, 162, 50, L"Cancel"));
  }
  return items;
}

}  // namespace

void RegisterPolarTemplates() {
  // A page is a child window inside the sheet, while the dialogs are windows of their own with a
  // title bar.
  constexpr DWORD kPage = WS_CHILD;
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION;
  RegisterDialogTemplate(Template(kPagePortrait, kPage, L"Polar", 150, 146, PortraitPage()));
  RegisterDialogTemplate(Template(kPageTall, kPage, L"Polar", 150, 199, TallPage()));
  RegisterDialogTemplate(Template(kPageLandscape, kPage, L"Polar", 208, 100, LandscapePage()));
  // The two dialogs have no tall layout of their own, so the portrait one is registered under the
  // tall id as well; CCalcPolarDlg names all three ids in its SetTemplate call.
  for (int id : {kCalcPortrait, kCalcTall})
    RegisterDialogTemplate(Template(id, kDialog, L"Polar calculation", 150, 150, Calculation(false)));
  RegisterDialogTemplate(Template(kCalcLandscape, kDialog, L"Polar calculation", 208, 100, Calculation(true)));
  for (int id : {kSelectPortrait, kSelectTall})
    RegisterDialogTemplate(Template(id, kDialog, L"Select", 150, 178, Selection(false)));
  RegisterDialogTemplate(Template(kSelectLandscape, kDialog, L"Select", 208, 100, Selection(true)));
}
