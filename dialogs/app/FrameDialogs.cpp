/*
 * Routes the main frame's command ids to dialogs. RunFrameDialog switches on the id and runs the
 * matching dialog; an id without a case goes on to the task editing commands on the map, whose
 * result is returned. The menu command shows the frame's menu list and posts the chosen row as a
 * message, which brings the choice back as a new command. Dialogs that can change the display get
 * a callback that applies the change bits and lays the frame out again.
 */
#include "dialogs/app/FrameDialogs.h"

#include <string>
#include <vector>

#include "airspace/dialogs/AirspaceDialogs.h"
#include "app/frame/FrameApp.h"
#include "app/frame/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "dialogs/app/about/AboutDlg.h"
#include "dialogs/app/cursor/CursorInfoSheet.h"
#include "dialogs/app/cursor/TrafficBuddy.h"
#include "dialogs/app/splash/SplashWindow.h"
#include "dialogs/app/exit/ExitDlg.h"
#include "dialogs/app/files/FileCommands.h"
#include "dialogs/app/files/ReplayDlg.h"
#include "dialogs/app/flight/FlightPropsDlg.h"
#include "dialogs/app/flight/StartSettingsDlg.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "dialogs/app/menu/BuiltInMenus.h"
#include "dialogs/app/menu/MenuDlg.h"
#include "dialogs/app/menu/ToolMenus.h"
#include "dialogs/app/message/MessageDlg.h"
#include "dialogs/app/message/NoticeBox.h"
#include "dialogs/app/settings/NavBoxCommand.h"
#include "dialogs/app/settings/SettingsCommand.h"
#include "dialogs/app/settings/SettingsPageList.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "dialogs/app/task/MapTaskEdit.h"
#include "dialogs/app/task/TaskCommand.h"
#include "dialogs/app/team/TeamDlg.h"
#include "dialogs/waypoint/WaypointDialogs.h"

using namespace plat;

namespace {

// A command id added here also needs a row in kServed and a case in RunFrameDialog.
constexpr int32_t kMenu = 30113;
constexpr int32_t kZoom = 30103;
constexpr int32_t kOrientation = 30102;
constexpr int32_t kPan = 31005;
constexpr int32_t kDisplayOptions = 30114;
constexpr int32_t kAbout = 57664;
constexpr int32_t kKeyboard = 32091;
constexpr int32_t kSettings = 30100;
constexpr int32_t kFrameTaskTools = 31002;
constexpr int32_t kTask = 30111;
constexpr int32_t kTeam = 30118;
constexpr int32_t kGoto = 30106;
constexpr int32_t kWind = 30104;
constexpr int32_t kNewPoint = 30130;
// Not a command id like its neighbours but a change bit, applied after a new point is made.
constexpr uint32_t kWaypointDisplay = 0x8000;
constexpr int32_t kLogbook = 30126;
constexpr int32_t kReplayControl = 30115;
constexpr int32_t kFlightProperties = 30101;
constexpr int32_t kFlightPropertiesMc = 30105;
constexpr int32_t kStartSettings = 31006;
constexpr int32_t kNotams = 30361;

// Only a listing: RunFrameDialog does not consult it, so table and switch must be kept in step by
// hand. The rows with plain numbers have no case of their own and reach RunMapTaskCommand through
// the default.
constexpr FrameDialogCommand kServed[] = {
    {kMenu, L"the menu dialog over the menu list"},
    {kZoom, L"the zoom chooser"},
    {kOrientation, L"the orientation chooser"},
    {kPan, L"pan mode through the orientation chooser"},
    {kDisplayOptions, L"the display options"},
    {kAbout, L"the about box"},
    {kKeyboard, L"the on-screen keyboard for the focused field"},
    {kSettings, L"the settings sheet on a page (the page menu first for a negative page number)"},
    {kFrameTaskTools, L"the task editing menu on the map"},
    {kTask, L"the task editor on a copy of the active task"},
    {kTeam, L"the team code keypad; its Goto sets the navigation target"},
    {kGoto, L"the go-to dialog; the chosen point becomes the target"},
    {kWind, L"the wind dialog on a copy of the wind profile"},
    {kNewPoint, L"the point editor on a new point at the map cursor"},
    {kNearestLandableDetails, L"the details of the nearest landable point"},
    {kNearestAirfieldDetails, L"the details of the nearest airfield"},
    {kTargetDetails, L"the navigation target's details: a waypoint's, or a traffic target's buddy dialog"},
    {kLogbook, L"the logbook: a row per flight of the IGC files; Tools offers details and replay"},
    {kReplayControl, L"the replay control: pause, rate, position, end of the replay"},
    {kFlightProperties, L"the flight properties on the altitude"},
    {kFlightPropertiesMc, L"the flight properties on MacCready"},
    {kStartSettings, L"the start settings of the active task"},
    {kNotams, L"the NOTAM list: details, filter, sort"},
    {kNavBoxPropertiesCommand, L"the navbox properties of the navbox held on the map"},
    {kCursorInfoCommand, L"the cursor info sheet on the kinds of objects under the tap; Goto sets the target"},
    {kRadarPointsCommand, L"the cursor info sheet on its traffic page; Goto sets the target"},
    {31000, L"task editing on the map: OK takes the edit task into flight"},
    {31001, L"task editing on the map: Cancel (asks when the task changed)"},
    {31003, L"task editing on the map: back to the task editor's list"},
    {32005, L"task editing on the map: the first point's dialog"},
    {32012, L"task editing on the map: the alternative start points"},
    {32028, L"task editing on the map: load a stored task"},
    {32030, L"task editing on the map: the task options"},
    {32032, L"task editing on the map: invert the task"},
    {32033, L"task editing on the map: clear the task"},
    {32034, L"task editing on the map: save the task"},
};

// Parameters of the menu list's rows.
constexpr int32_t kPostToFrame = -999;
constexpr int32_t kPageChooser = -100;
constexpr double kDisabledRow = -200;

// Posts the chosen command instead of running it, so it is handled from the message queue after
// the menu has closed and this function has returned.
void RunMainMenu(CMainFrame& frame) {
  // Held by reference: the rows point at its name strings and the chosen index is used on it after
  // the dialog, so the list must not change meanwhile.
  const std::vector<MenuListRow>& list = frame.MenuList();
  std::vector<ComboTableRow> rows;
  for (size_t i = 0; i < list.size(); ++i)
    // The key is the text id of the item's name and the id of its picture.
    rows.push_back(ComboTableRow{static_cast<int32_t>(i), list[i].key, list[i].name.c_str(),
                                 list[i].parameter == static_cast<int32_t>(kDisabledRow) ? kDisabledRow : 0});
  // The dialog gets a bare pointer to the rows, so one with id -1 and no name ends the table.
  rows.push_back(ComboTableRow{-1, 0, nullptr, 0});
  CMenuDlg menu(&frame.MapPane(), rows.data(), 1, 0);
  // Rows stand in list order, so the index picked in the dialog is also the index in the list.
  if (menu.DoModal() != IDOK || menu.GetSelectedIndex() < 0) return;
  const MenuListRow& row = list[static_cast<size_t>(menu.GetSelectedIndex())];
  // Strictly below: -1000 goes to the frame, without its parameter, while -999 itself goes to the
  // map pane.
  if (row.parameter < kPostToFrame) {
    frame.PostMessage(WM_COMMAND, static_cast<WPARAM>(row.command), 0);
    return;
  }
  // Values from -999 to -101 are sent as 0; -100 and above pass unchanged, so -500 becomes 0 and
  // -3 stays -3.
  const int32_t parameter = row.parameter < kPageChooser ? 0 : row.parameter;
  frame.MapPane().PostMessage(WM_MV_MAP_COMMAND, static_cast<WPARAM>(row.command), parameter);
}

}  // namespace

std::span<const FrameDialogCommand> FrameDialogCommands() { return kServed; }

// The result tells whether the command was served, not what the user chose: a cancelled about box
// still gives true.
bool RunFrameDialog(CMainFrame& frame, CFrameApp& app, int32_t id, int32_t parameter) {
  CWnd* parent = &frame.MapPane();
  // The bits say what changed; the layout comes second so that it works on the applied state.
  auto apply = [&app, &frame](uint32_t bits) {
    app.ApplyChanges(bits);
    frame.Relayout();
  };
  switch (id) {
    case kMenu: RunMainMenu(frame); return true;
    case kZoom: SelectMapZoom(parent, apply); return true;
    case kOrientation: SelectMapOrientation(parent, -1, apply); return true;
    case kPan: SelectMapOrientation(parent, 9, apply); return true;
    case kDisplayOptions: SelectDisplayOptions(parent, apply); return true;
    case kAbout: {
      CAboutDlg about(parent);
      about.DoModal();
      return true;
    }
    case kKeyboard: {
      // The target is looked up before the keyboard opens, while the field still has the focus.
      CKeyboardDlg keyboard(parent, FindKeyboardTarget(), true);
      keyboard.DoModal();
      return true;
    }
    case kSettings: RunSettingsSheet(frame, app, parameter); return true;
    case kFrameTaskTools: ShowTaskEditMenu(&frame, true); return true;
    case kTask: RunTaskCommand(frame, parameter); return true;
    case kTeam: RunTeamDialog(frame); return true;
    case kGoto: RunGotoCommand(parent, parameter); return true;
    case kWind: RunWindCommand(parent); return true;
    case kNearestLandableDetails:
    case kNearestAirfieldDetails: RunPointDetailsCommand(parent, id); return true;
    case kTargetDetails:
      // The traffic dialog gets the first try; the point details follow only when it returns
      // false.
      if (!RunTargetBuddyCommand(parent)) RunPointDetailsCommand(parent, id);
      return true;
    case kNewPoint:
      // The waypoint display is refreshed only when the command reports success.
      if (RunNewPointCommand(parent)) apply(kWaypointDisplay);
      return true;
    case kLogbook: RunLogbook(parent); return true;
    case kReplayControl: RunReplayControl(parent); return true;
    case kFlightProperties: RunFlightProperties(parent, kFieldAltitude); return true;
    case kFlightPropertiesMc: RunFlightProperties(parent, kFieldMc); return true;
    case kStartSettings: RunStartSettings(parent); return true;
    case kNotams: RunNotamList(parent); return true;
    case kNavBoxPropertiesCommand: RunNavBoxProperties(frame, app, parameter); return true;
    case kCursorInfoCommand:
    case kRadarPointsCommand: RunCursorInfoCommand(parent, id, parameter, apply); return true;
    // A false from here tells the caller that no dialog serves the id.
    default: return RunMapTaskCommand(frame, id, parameter);
  }
}

// Dialogs refer to their templates by number, as the about box does with 100, 10001 and 11001, so
// a new group of dialogs must add its registration here.
void RegisterAppDialogTemplates() {
  RegisterMessageTemplates();
  RegisterNoticeTemplates();
  RegisterMenuTemplates();
  RegisterExitTemplates();
  RegisterAboutTemplates();
  RegisterSplashTemplates();
  RegisterKeyboardTemplates();
  RegisterSettingsSheetMenu();
  RegisterSettingsPageTemplates();
  RegisterTaskDialogTemplates();
  RegisterTeamTemplates();
  RegisterWaypointDialogTemplates();
  RegisterFileDialogTemplates();
  RegisterFlightDialogTemplates();
  RegisterCursorInfoTemplates();
  RegisterAirspaceDialogTemplates();
}
