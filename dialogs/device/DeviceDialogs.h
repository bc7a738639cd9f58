#pragma once
// The main frame's commands that the device dialogs serve and the task
// declaration the task editor asks for. They come after the driver host in
// the build, so the program hands them the frame's commands itself.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dialogs/app/FrameDialogs.h"

class CWnd;
class CNamedTask;

std::span<const FrameDialogCommand> DeviceDialogCommands();
// "Download last flight" (30099) from a recorder; false for other commands.
bool RunDeviceDialog(CWnd* parent, int32_t id);
// The task declared to a recorder; the dialog's end (IDOK, IDCANCEL).
intptr_t RunTaskDeclaration(CWnd* parent, CNamedTask& task);
void RegisterDeviceDialogTemplates();
