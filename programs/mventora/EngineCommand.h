#pragma once
// The frame's command 30345 "Engine running": the pilot says the engine is
// on or off. While on, every fix counts as one with the engine running (the
// flight's engine time grows, no soaring start); a new flight sets it from
// the logger's start type. Not kept in the profile.
#include <cstdint>

class CMainFrame;

// False for another command.
bool RunEngineCommand(CMainFrame& frame, int32_t id);
