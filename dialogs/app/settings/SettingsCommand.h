#pragma once
// The frame's Settings command: the page menu first for a negative page
// number, then the settings sheet over the live settings with an undo copy.
// OK hands the pages' change bits to the instruments and to ApplyChanges;
// Cancel puts the undo copy back. Resuming the worker threads is held while
// the sheet is open.
#include <cstdint>

class CMainFrame;
class CFrameApp;

// Command 30100's parameter: the page number.
void RunSettingsSheet(CMainFrame& frame, CFrameApp& app, int32_t pageNumber);
