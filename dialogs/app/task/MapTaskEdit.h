#pragma once
// The task command and task editing on the map. The task editor's "Map"
// turns editing on the map on: the map shows the edit task, the command bar
// offers OK, Cancel, Tools and List, and the task menu's commands act on the
// edit task there. OK takes the edit task into flight, Cancel drops it (after
// asking when it changed), List goes back to the task editor.
#include <cstdint>

class CMainFrame;

// The task command (30111): parameter 0 edits a copy of the active task, 1
// goes on with the edit task; while the map edits the task it only redraws.
void RunTaskCommand(CMainFrame& frame, int32_t parameter);
// The commands of task editing on the map (31000, 31001, 31003 and the task
// menu's); true when the command is one of them (also when not editing).
// The point dialog's command takes the point's number (1 the first; 0 the first too).
bool RunMapTaskCommand(CMainFrame& frame, int32_t id, int32_t parameter = 0);
bool IsMapTaskCommand(int32_t id);

class IMapTaskEdits;
// The edits the map's strokes ask of the edit task.
IMapTaskEdits& MapTaskEdits();
