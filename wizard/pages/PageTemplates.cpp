/*
 * Builds the wizard's dialog templates in code and registers them in a portrait and a landscape
 * form, followed by the soft-key bar. Small helpers turn positions in dialog units into items of
 * the right class and style. One function per page arranges them from an SPageShape, deriving
 * sizes from its width and height, so the same function serves both forms; the connection page has
 * two functions instead. RegisterWizardTemplates has to run before a page is created from these
 * numbers.
 */
#include "wizard/pages/PageTemplates.h"

#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"
#include "wizard/pages/PageIds.h"

using namespace plat;
using namespace wizui;

namespace {

using Items = std::vector<DialogItemTemplate>;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// For controls the pilot can reach by key; labels, group boxes and progress bars use kShown and
// are passed over.
constexpr DWORD kTab = kShown | WS_TABSTOP;

// The default id of -1 suits fixed captions. A label whose text is set at run time needs an id of
// its own.
DialogItemTemplate Label(int x, int y, int cx, const wchar_t* text, int id = -1, int cy = 9) {
  return {id, L"STATIC", text, x, y, cx, cy, kShown | SS_LEFT, 0};
}
DialogItemTemplate Combo(int id, int x, int y, int cx, DWORD kind) {
  // The height of 80 is that of the box with its list dropped down; closed, it takes one line, so
  // the next row can start well within those 80 units.
  return {id, L"COMBOBOX", L"", x, y, cx, 80, kTab | kind | WS_VSCROLL, 0};
}
DialogItemTemplate Check(int id, int x, int y, int cx, const wchar_t* text) {
  return {id, L"BUTTON", text, x, y, cx, 10, kTab | BS_AUTOCHECKBOX, 0};
}
DialogItemTemplate Group(int x, int y, int cx, int cy, const wchar_t* text) {
  return {-1, L"BUTTON", text, x, y, cx, cy, kShown | BS_GROUPBOX, 0};
}
DialogItemTemplate List(int id, int x, int y, int cx, int cy, DWORD extra) {
  return {id, L"SysListView32", L"", x, y, cx, cy, kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | extra, 0};
}
DialogItemTemplate Bar(int id, int x, int y, int cx) { return {id, L"msctls_progress32", L"", x, y, cx, 8, kShown | WS_BORDER, 0}; }

DialogItemTemplate Button(int id, int x, int y, int cx, const wchar_t* text) {
  return {id, L"BUTTON", text, x, y, cx, 12, kTab | BS_PUSHBUTTON, 0};
}

// A page's shape: portrait one column across a tall screen; landscape the
// same dialog units spread over a wide one, so the fitted font fills it.
struct SPageShape {
  int width;
  int height;
  // Serves as the width of a full-width item at x 2, not as its right edge: on the 150 wide page
  // it is 146, and the item ends at 148, leaving 2 units on either side.
  int Right() const { return width - 4; }
  // Two halves with a gap of 4 fill a row. On the 320 wide page a half is 156, the second column
  // starts at 162 and ends at 318.
  int Half() const { return (width - 8) / 2; }
  int SecondColumn() const { return 6 + Half(); }
};
constexpr SPageShape kTallPage{150, 162};
constexpr SPageShape kWidePage{320, 112};

DialogTemplate Page(int id, const wchar_t* caption, const SPageShape& shape, Items items) {
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, caption, shape.width, shape.height, std::move(items));
}

// Fixed rows for the tall page only: the last group ends at 160 of 162 units, so another row needs
// space taken from the actions list.
Items ConnectItems() {
  const int right = kTallPage.Right();
  return {Label(2, 2, right, L"Device type"),
          Combo(kDeviceList, 2, 11, right, CBS_DROPDOWNLIST),
          Label(2, 26, 70, L"Interface"),
          Combo(kInterface, 2, 35, 70, CBS_DROPDOWN | CBS_AUTOHSCROLL),
          Label(76, 26, 72, L"Parameters"),
          Combo(kParameters, 76, 35, 72, CBS_DROPDOWNLIST),
          Check(kVario, 2, 50, right, L"FR is connected on GPS port of vario"),
          Group(2, 62, right, 64, L"Actions"),
          List(kActions, 6, 72, right - 8, 50, LVS_NOCOLUMNHEADER | LVS_SINGLESEL),
          Group(2, 128, right, 32, L"Connected to"),
          Label(6, 138, right - 8, L"", kDeviceLine),
          Label(6, 148, right - 8, L"", kSerialLine)};
}

// The device and its port along the top, the actions beside what answered.
Items WideConnectItems() {
  const SPageShape& s = kWidePage;
  // Half of the second column less a gap of 4: (156 - 4) / 2 = 76. The parameters then start at
  // 162 + 80 = 242 and end at 318, level with the group below.
  const int third = (s.Half() - 4) / 2;
  const int x2 = s.SecondColumn();
  return {Label(2, 2, s.Half(), L"Device type"),
          Combo(kDeviceList, 2, 11, s.Half(), CBS_DROPDOWNLIST),
          Label(x2, 2, third, L"Interface"),
          Combo(kInterface, x2, 11, third, CBS_DROPDOWN | CBS_AUTOHSCROLL),
          Label(x2 + third + 4, 2, third, L"Parameters"),
          Combo(kParameters, x2 + third + 4, 11, third, CBS_DROPDOWNLIST),
          Check(kVario, 2, 26, s.Right(), L"FR is connected on GPS port of vario"),
          Group(2, 38, s.Half(), s.height - 40, L"Actions"),
          List(kActions, 6, 48, s.Half() - 8, s.height - 54, LVS_NOCOLUMNHEADER | LVS_SINGLESEL),
          Group(x2, 38, s.Half(), s.height - 40, L"Connected to"),
          Label(x2 + 4, 48, s.Half() - 8, L"", kDeviceLine, 20),
          Label(x2 + 4, 70, s.Half() - 8, L"", kSerialLine, s.height - 74)};
}

// The list takes what the field above and the lines below leave.
Items FlightItems(const SPageShape& s) {
  const int right = s.Right();
  // The tall page keeps 46 units for the four lines under the list: 162 - 46 = 116, so the list
  // runs from 26 to 116 and the last check box ends at 159.
  const int below = s.height - 46;
  Items items{Label(2, 2, right, L"Save flights to folder"),
              Combo(kFolder, 2, 11, right - 18, CBS_DROPDOWN | CBS_AUTOHSCROLL),
              Button(kFolderPick, right - 14, 11, 16, L"..."),
              List(kFlightList, 2, 26, right, below - 26, 0)};
  // The width tells the two shapes apart, so a new shape of the same width would get the
  // one-column layout.
  if (s.width == kTallPage.width) {
    items.insert(items.end(), {Label(2, below + 2, right, L"Retrieving flights ...", kRetrieving),
                               Bar(kListProgress, 2, below + 12, right),
                               Check(kDeleteAll, 2, below + 22, right, L"Delete all flights after download"),
                               Check(kSecure, 2, below + 33, right, L"Secure mode")});
  } else {
    // Two lines side by side where the screen is wide.
    const int below2 = s.height - 24;
    // Index 3 is the list by its place in the initializer above; an item added before it shifts
    // the index. On the wide page below2 is 88, so the list becomes 60 high and ends at 86, 2
    // above the label.
    items[3].cy = below2 - 28;
    items.insert(items.end(), {Label(2, below2, s.Half(), L"Retrieving flights ...", kRetrieving),
                               Bar(kListProgress, s.SecondColumn(), below2, s.Half()),
                               Check(kDeleteAll, 2, below2 + 11, s.Half() + 40, L"Delete all flights after download"),
                               Check(kSecure, s.SecondColumn() + 44, below2 + 11, s.Half() - 44, L"Secure mode")});
  }
  return items;
}

// Uses fixed heights that end at 90, so the same rows fit both the 112 and the 162 high page; only
// the widths follow the shape.
Items ProgressItems(const SPageShape& s) {
  const int right = s.Right();
  return {Group(2, 2, right, 52, L"Progress"),
          Label(8, 13, right - 12, L"", kStatus, 20),
          Bar(kProgress, 8, 38, right - 12),
          Label(2, 60, right, L"", kNextAction, 30)};
}

// One column of fields, or two where the screen is wide.
Items PilotItems(const SPageShape& s) {
  struct SField {
    int id;
    const wchar_t* label;
  };
  constexpr SField kFields[] = {{kPilotName, L"Pilot"},          {kCompetitionId, L"CN"},
                                {kGliderType, L"Glider type"},   {kRegistration, L"Registration"},
                                {kClass, L"Class"}};
  const bool wide = s.width != kTallPage.width;
  const int width = wide ? s.Half() : s.Right();
  constexpr int kRows = 3;
  Items items;
  int index = 0;
  for (const SField& f : kFields) {
    const int x = wide && index >= kRows ? s.SecondColumn() : 2;
    // Each field takes 26 units, a label with its combo 9 below. On the wide page the fourth
    // field, index 3, moves to the second column at y 2; on the tall one it stays in the first at
    // y 80.
    const int y = 2 + 26 * (wide ? index % kRows : index);
    items.push_back(Label(x, y, width, f.label));
    items.push_back(Combo(f.id, x, y + 9, width, CBS_DROPDOWN | CBS_AUTOHSCROLL));
    ++index;
  }
  return items;
}

Items TaskItems(const SPageShape& s) {
  const int right = s.Right();
  // Four equal buttons with gaps of 2: on the tall page (146 - 6) / 4 = 35, so they start at 2,
  // 39, 76 and 113 and end at 148. The division drops a remainder, which leaves the wide row 2
  // units short.
  const int button = (right - 6) / 4;
  // The button row is placed from the bottom, and the list ends 4 units above it: row 146 gives a
  // list 140 high from y 2.
  const int row = s.height - 16;
  return {List(kTaskList, 2, 2, right, row - 6, LVS_SINGLESEL),
          Button(kEditPoint, 2, row, button, L"Edit"),
          Button(kInsertPoint, 4 + button, row, button, L"Insert"),
          Button(kDeletePoint, 6 + 2 * button, row, button, L"Delete"),
          Button(kLoadTask, 8 + 3 * button, row, button, L"Load")};
}

Items CupFileItems(const SPageShape& s) {
  const int right = s.Right();
  return {Group(2, 2, right, 58, L"Select"),
          Label(6, 12, right - 8, L"", kCupPrompt),
          Combo(kCupFile, 6, 24, right - 8, CBS_DROPDOWN | CBS_AUTOHSCROLL),
          Button(kCupBrowse, right - 52, 40, 50, L"Browse"),
          Check(kCodeAsName, 2, 66, right, L"Use code as waypoint name")};
}

}  // namespace

void RegisterWizardTemplates() {
  struct SPage {
    int id;
    const wchar_t* caption;
    // A function with this signature is called once for each shape. The connection page's
    // functions take no shape, so that page is registered apart from the table.
    Items (*items)(const SPageShape&);
  };
  const SPage pages[] = {{kFlightsTemplate, L"Download flights", FlightItems},
                         {kProgressTemplate, L"Progress", ProgressItems},
                         {kPilotTemplate, L"Pilot data", PilotItems},
                         {kTaskTemplate, L"Declaration task", TaskItems},
                         {kCupFileTemplate, L"Waypoints and routes", CupFileItems}};
  for (const SPage& page : pages) {
    RegisterDialogTemplate(Page(page.id, page.caption, kTallPage, page.items(kTallPage)));
    // The landscape number comes from the portrait one: 102 gives 102 + 20000 - 100 + 1 = 20003.
    // Pages have to use the same function to find it.
    RegisterDialogTemplate(Page(LandscapeTemplate(page.id), page.caption, kWidePage, page.items(kWidePage)));
  }
  RegisterDialogTemplate(Page(kConnectTemplate, L"Establishing connection", kTallPage, ConnectItems()));
  RegisterDialogTemplate(Page(LandscapeTemplate(kConnectTemplate), L"Establishing connection", kWidePage, WideConnectItems()));
  RegisterMenuResource(kMenuBar, {MenuItemTemplate{L" Exit ", kExit, 0, {}}, MenuItemTemplate{L" < Back ", kBack, 0, {}},
                                  MenuItemTemplate{L" Next > ", kNext, 0, {}}, MenuItemTemplate{L"Options", kOptions, 0, {}},
                                  MenuItemTemplate{L"Keyb", kKeyboard, 0, {}}});
}
