#pragma once
// The two tool menus made of the menu dialog: task editing (from the task
// editor's list, or from the map while it edits the task) and the file tools
// for one flight file.
#include <cstdint>

class CWnd;

// The pick is posted to the parent as a command; on the map the point moves
// are off (the map moves points by touch), and "Map" there (as "List" in the
// list) posts nothing. Cancel posts 31001 on the map, IDCANCEL in the list;
// OK without a pick 31000 on the map, IDOK in the list. Returns the menu's
// result (2 when nothing was posted for a pick).
int32_t ShowTaskEditMenu(CWnd* parent, bool mapMode);

inline constexpr int32_t kFileStatistics = 32111;
inline constexpr int32_t kFileReplay = 32113;
inline constexpr int32_t kFileUploadCloud = 32114;
inline constexpr int32_t kFileUploadCorvane = 32116;
// The chosen row's command, -1 when none; "Statistics" is off unless offered.
int32_t ShowFileToolsMenu(CWnd* parent, bool statistics);
