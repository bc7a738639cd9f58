#pragma once
// A setting changed: the parts that depend on it follow. The code that
// changed something names it with change bits (ChangeBits.h); ApplyChanges
// reaches exactly the consumers those bits name, in a fixed order: the data
// files reloaded with the worker threads stopped, the input sources
// recreated, the polar recalculated, then the map view, the Map thread and
// the frame. UI thread only.
#include <cstdint>

// Everything a change can reach. The program answers for what exists; the
// main frame, the map view and the Map thread answer for theirs.
class IChangeConsumers {
 public:
  virtual ~IChangeConsumers() = default;
  // The full reload.
  virtual bool WaypointsOrTasksModified() = 0;
  // "Save waypoints and tasks?"; true for Yes.
  virtual bool AskSaveWaypointsAndTasks() = 0;
  virtual void SaveWaypointsAndTasks() = 0;
  // Shows the progress window in the mode; true when this call made it.
  virtual bool ShowProgress(int mode) = 0;
  virtual void CloseProgress() = 0;
  virtual void StopWorkerThreads() = 0;  // the Reader kept, paused
  virtual void UnloadAllData() = 0;
  virtual void LoadAllData() = 0;
  virtual void StartWorkerThreads() = 0;
  virtual void RestartMapView() = 0;
  // The input side.
  virtual bool HasReader() = 0;
  virtual void RecreateInputSources() = 0;
  virtual void WaitForReaderProgress() = 0;
  virtual void WaitForFirstFix() = 0;
  // The polar.
  virtual void RecalcPolar() = 0;
  virtual void RefeedLastFix() = 0;
  // Every mask.
  virtual void MapViewApply(uint32_t bits) = 0;
  virtual void MapThreadInvalidate(uint32_t bits) = 0;
  virtual void RelayoutFrame() = 0;
  virtual void PostFrameCommand(int command) = 0;
  virtual void TakeDistanceMethod() = 0;
  virtual bool SaveSettingsMarker() = 0;
  // The units put in force (the frame copied them): what the program keeps in
  // the old units follows.
  virtual void UnitsChanged() {}
  // The audio vario's settings handed to the sound service.
  virtual void VarioChanged() {}
  // The replay's rate and repetition handed to the running replay.
  virtual void ReplayPaceChanged() {}
};

// Applies the bits at once; the settings marker's save result.
bool ApplyChanges(uint32_t bits, IChangeConsumers& consumers);
// The bits the settings pages collected (kept by the settings), applied and
// cleared; true when there were none.
bool ApplyPendingChanges(IChangeConsumers& consumers);
