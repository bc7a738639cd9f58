#pragma once
// A long press on a navbox of the map: the navbox properties dialog for that
// one navbox; OK writes what was chosen and redraws the navboxes.
#include <cstdint>

class CMainFrame;
class CFrameApp;

// itemIndex: the navbox's index among the current map page's screen items.
void RunNavBoxProperties(CMainFrame& frame, CFrameApp& app, int32_t itemIndex);
