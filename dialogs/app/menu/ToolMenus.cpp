/*
 * Shows two one-choice menus and turns the picked row into its text id, which serves as the
 * command. The task menu posts that command to its parent after closing, with separate OK and
 * cancel ids for the map; the file tools menu returns it to the caller, or -1 when nothing was
 * picked.
 */
#include "dialogs/app/menu/ToolMenus.h"

#include <iterator>

#include "dialogs/app/menu/MenuDlg.h"
#include "platform/ui/window/cwnd.h"

using namespace plat;

namespace {

constexpr int32_t kMapOk = 31000;
constexpr int32_t kMapCancel = 31001;
constexpr int32_t kMapRow = 32011;
constexpr int32_t kListRow = 31003;
// Rows of this value are the point moves, off on the map.
constexpr double kPointMove = 1;
// No row has it: the menu opens on its first page with nothing chosen.
constexpr double kNoCurrentValue = -1;

// The command of a row is its text id.
constexpr ComboTableRow kTaskRows[] = {
    {0, 32005, L"Edit point", 0},     {1, 32009, L"Delete point", kPointMove},
    {2, 32031, L"Insert point", kPointMove}, {3, 32067, L"Point up", kPointMove},
    {4, 32068, L"Point down", kPointMove},   {5, 32032, L"Invert  task", 0},
    {6, 32028, L"Load task", 0},      {7, 32034, L"Save task", 0},
    {8, 32033, L"Clear task", 0},     {9, 32030, L"Options", 0},
    {10, kMapRow, L"Map", 0},         {11, kListRow, L"List", 0},
    {12, 32012, L"Start points", 0},  {-1, 0, nullptr, 0},
};

}  // namespace

int32_t ShowTaskEditMenu(CWnd* parent, bool mapMode) {
  ComboTableRow rows[std::size(kTaskRows)];
  std::copy(std::begin(kTaskRows), std::end(kTaskRows), rows);
  // The callback takes the place of the menu's own value ranges, so a row's value is free to mark
  // the point moves here.
  auto enabled = [&rows, mapMode](int32_t code, int32_t row) {
    return code != kMenuEnabled || !mapMode || rows[row].value != kPointMove;
  };
  CMenuDlg menu(parent, rows, kNoCurrentValue, 0, 0, enabled);
  const intptr_t result = menu.DoModal();
  const int32_t row = menu.GetSelectedIndex();
  int32_t command = 0;
  if (result == 1 && row >= 0) {
    command = rows[row].textId;
    // The view already shown was chosen: nothing is posted to the parent.
    if (command == (mapMode ? kMapRow : kListRow)) return 2;
  } else if (result == 6) {
    // The result 6 is IDYES, CMenuDlg's answer to OK with no row chosen.
    command = mapMode ? kMapOk : IDOK;
  } else {
    command = mapMode ? kMapCancel : IDCANCEL;
  }
  parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
  return static_cast<int32_t>(result);
}

int32_t ShowFileToolsMenu(CWnd* parent, bool statistics) {
  // The ids skip 1, but only their sign counts for the menu, and the lookup below goes by row
  // position. A value of 1 disables a row through the callback, as for Statistics when the flag is
  // false.
  ComboTableRow rows[] = {
      {0, kFileStatistics, L"Statistics", statistics ? 0.0 : 1.0},
      {2, kFileReplay, L"Replay flight", 0},
      {3, kFileUploadCloud, L"Upload to Ventora Cloud", 0},
      {4, kFileUploadCorvane, L"Upload to Corvane", 0},
      {-1, 0, nullptr, 0},
  };
  auto enabled = [&rows](int32_t code, int32_t row) { return code != kMenuEnabled || rows[row].value < 1; };
  CMenuDlg menu(parent, rows, kNoCurrentValue, 0, 0, enabled, MenuLayout::kList);
  if (menu.DoModal() != 1 || menu.GetSelectedIndex() < 0) return -1;
  return rows[menu.GetSelectedIndex()].textId;
}
