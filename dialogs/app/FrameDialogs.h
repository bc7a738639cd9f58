#pragma once
// The main frame's commands that the application's dialogs serve, and their
// templates. The program hands the frame's commands here (through its
// CFrameApp); a command listed here must not stay in the frame's pending table.
#include <cstdint>
#include <span>

class CMainFrame;
class CFrameApp;

struct FrameDialogCommand {
  int32_t id;
  const wchar_t* dialog;
};

std::span<const FrameDialogCommand> FrameDialogCommands();
// False when no dialog here serves the command.
bool RunFrameDialog(CMainFrame& frame, CFrameApp& app, int32_t id, int32_t parameter);
// The templates of every dialog here; once at start-up.
void RegisterAppDialogTemplates();
