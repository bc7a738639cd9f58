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
constexpr DWORD kTab = kShown | WS_TABSTOP;
constexpr int kWidth = 150;  // one column across a portrait screen
constexpr int kRight = kWidth - 4;

DialogItemTemplate Label(int x, int y, int cx, const wchar_t* text, int id = -1, int cy = 9) {
  return {id, L"STATIC", text, x, y, cx, cy, kShown | SS_LEFT, 0};
}
DialogItemTemplate Combo(int id, int x, int y, int cx, DWORD kind) {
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

DialogTemplate Page(int id, const wchar_t* caption, int cy, Items items) {
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, caption, kWidth, cy, std::move(items));
}

DialogItemTemplate Button(int id, int x, int y, int cx, const wchar_t* text) {
  return {id, L"BUTTON", text, x, y, cx, 12, kTab | BS_PUSHBUTTON, 0};
}

Items ConnectItems() {
  return {Label(2, 2, kRight, L"Device type"),
          Combo(kDeviceList, 2, 11, kRight, CBS_DROPDOWNLIST),
          Label(2, 26, 70, L"Interface"),
          Combo(kInterface, 2, 35, 70, CBS_DROPDOWN | CBS_AUTOHSCROLL),
          Label(76, 26, 72, L"Parameters"),
          Combo(kParameters, 76, 35, 72, CBS_DROPDOWNLIST),
          Check(kVario, 2, 50, kRight, L"FR is connected on GPS port of vario"),
          Group(2, 62, kRight, 64, L"Actions"),
          List(kActions, 6, 72, kRight - 8, 50, LVS_NOCOLUMNHEADER | LVS_SINGLESEL),
          Group(2, 128, kRight, 32, L"Connected to"),
          Label(6, 138, kRight - 8, L"", kDeviceLine),
          Label(6, 148, kRight - 8, L"", kSerialLine)};
}

Items FlightItems() {
  return {Label(2, 2, kRight, L"Save flights to folder"),
          Combo(kFolder, 2, 11, kRight - 18, CBS_DROPDOWN | CBS_AUTOHSCROLL),
          Button(kFolderPick, kRight - 14, 11, 16, L"..."),
          List(kFlightList, 2, 26, kRight, 90, 0),
          Label(2, 118, kRight, L"Retrieving flights ...", kRetrieving),
          Bar(kListProgress, 2, 128, kRight),
          Check(kDeleteAll, 2, 138, kRight, L"Delete all flights after download"),
          Check(kSecure, 2, 149, kRight, L"Secure mode")};
}

Items ProgressItems() {
  return {Group(2, 2, kRight, 52, L"Progress"),
          Label(8, 13, kRight - 12, L"", kStatus, 20),
          Bar(kProgress, 8, 38, kRight - 12),
          Label(2, 60, kRight, L"", kNextAction, 30)};
}


Items PilotItems() {
  struct SField {
    int id;
    const wchar_t* label;
  };
  constexpr SField kFields[] = {{kPilotName, L"Pilot"},          {kCompetitionId, L"CN"},
                                {kGliderType, L"Glider type"},   {kRegistration, L"Registration"},
                                {kClass, L"Class"}};
  Items items;
  int y = 2;
  for (const SField& f : kFields) {
    items.push_back(Label(2, y, kRight, f.label));
    items.push_back(Combo(f.id, 2, y + 9, kRight, CBS_DROPDOWN | CBS_AUTOHSCROLL));
    y += 26;
  }
  return items;
}

Items TaskItems() {
  constexpr int kButton = (kRight - 6) / 4;
  return {List(kTaskList, 2, 2, kRight, 140, LVS_SINGLESEL),
          Button(kEditPoint, 2, 146, kButton, L"Edit"),
          Button(kInsertPoint, 4 + kButton, 146, kButton, L"Insert"),
          Button(kDeletePoint, 6 + 2 * kButton, 146, kButton, L"Delete"),
          Button(kLoadTask, 8 + 3 * kButton, 146, kButton, L"Load")};
}

Items CupFileItems() {
  return {Group(2, 2, kRight, 58, L"Select"),
          Label(6, 12, kRight - 8, L"", kCupPrompt),
          Combo(kCupFile, 6, 24, kRight - 8, CBS_DROPDOWN | CBS_AUTOHSCROLL),
          Button(kCupBrowse, kRight - 52, 40, 50, L"Browse"),
          Check(kCodeAsName, 2, 66, kRight, L"Use code as waypoint name")};
}

}  // namespace

void RegisterWizardTemplates() {
  RegisterDialogTemplate(Page(kConnectTemplate, L"Establishing connection", 162, ConnectItems()));
  RegisterDialogTemplate(Page(kFlightsTemplate, L"Download flights", 162, FlightItems()));
  RegisterDialogTemplate(Page(kProgressTemplate, L"Progress", 162, ProgressItems()));
  RegisterDialogTemplate(Page(kPilotTemplate, L"Pilot data", 162, PilotItems()));
  RegisterDialogTemplate(Page(kTaskTemplate, L"Declaration task", 162, TaskItems()));
  RegisterDialogTemplate(Page(kCupFileTemplate, L"Waypoints and routes", 162, CupFileItems()));
  RegisterMenuResource(kMenuBar, {MenuItemTemplate{L" Exit ", kExit, 0, {}}, MenuItemTemplate{L" < Back ", kBack, 0, {}},
                                  MenuItemTemplate{L" Next > ", kNext, 0, {}}, MenuItemTemplate{L"Options", kOptions, 0, {}},
                                  MenuItemTemplate{L"Keyb", kKeyboard, 0, {}}});
}
