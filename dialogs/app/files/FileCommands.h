#pragma once
// The frame's file commands: the logbook of the flights, the file tools for
// one flight file (details, replay, sending), the replay control.
#include <string>

#include "platform/os/types.h"

class CWnd;
class CFrameApp;

// The flight logbook: every IGC file of the storage, one row per flight.
void RunLogbook(CWnd* parent);
// The file tools menu over the sender; non-zero when the sender is to close.
plat::LRESULT RunFileTools(CFrameApp& app, plat::HWND sender, const std::wstring& path, bool statistics);
// The search of the logbook (tests: a folder of their own).
void SetLogbookRoot(const std::wstring& root);
void RegisterFileDialogTemplates();

// The file and profile dialogs the settings pages open.
struct SPageFileDialogs;
SPageFileDialogs MakePageFileDialogs();
