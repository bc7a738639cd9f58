/*
 * Serves one frame command: it toggles the engine switch, then lays the frame out again.
 */
#include "programs/mventora/EngineCommand.h"

#include "app/frame/MainFrame.h"
#include "flight/stats/EngineQuestion.h"

bool RunEngineCommand(CMainFrame& frame, int32_t id) {
  constexpr int32_t kEngineRunning = 30345;
  if (id != kEngineRunning) return false;
  ToggleEngineSwitch();
  frame.Relayout();
  return true;
}
