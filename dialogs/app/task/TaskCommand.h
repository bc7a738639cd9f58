#pragma once
// The main frame's task command: the active task is copied into the edit
// task, the task editor runs on it, and its result decides whether the edit
// task becomes the task the navigator flies.
#include <cstdint>

class CWnd;

// The editor's result as the frame acted on it; copyActive false goes on
// with the edit task as it is (back from editing on the map).
int32_t RunTaskEditor(CWnd* parent, bool copyActive = true);
// Every template and soft-key bar of the task dialogs; once at start-up.
void RegisterTaskDialogTemplates();
