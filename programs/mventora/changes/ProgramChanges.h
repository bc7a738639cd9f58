#pragma once
// The consumers of a change that the program has today: the data files, the
// Reader's sources and refresh, the polar, the distance method, the settings
// marker, the map view's redraw and the Map thread's stale buffers. The
// frame's relayout is not there yet.
#include "programs/mventora/ProgramSplash.h"
#include "programs/mventora/changes/ApplyChanges.h"

class CProgramChanges : public IChangeConsumers {
 public:
  bool WaypointsOrTasksModified() override;
  // The pilot's Yes/No in a box over the main window; off the UI thread
  // nobody can be asked and the changes are kept (saved), nothing is lost.
  bool AskSaveWaypointsAndTasks() override;
  void SaveWaypointsAndTasks() override;
  // The splash window over the map view, on the UI thread.
  bool ShowProgress(int mode) override;
  void CloseProgress() override;
  void StopWorkerThreads() override;
  void UnloadAllData() override;
  void LoadAllData() override;
  void StartWorkerThreads() override;
  void RestartMapView() override {}
  bool HasReader() override;
  void RecreateInputSources() override;
  void WaitForReaderProgress() override;
  void WaitForFirstFix() override;
  void RecalcPolar() override;
  void RefeedLastFix() override;
  void MapViewApply(uint32_t bits) override;
  void MapThreadInvalidate(uint32_t bits) override;
  void RelayoutFrame() override {}
  void PostFrameCommand(int command) override;
  void TakeDistanceMethod() override;
  bool SaveSettingsMarker() override;
  void UnitsChanged() override;
  void VarioChanged() override;
  void ReplayPaceChanged() override;

 private:
  void SayMapPaint();
  bool m_progress = false;
  CProgramSplash m_splash;
};

// The program's consumers applying the bits (what the frame's ApplyChanges calls).
bool ApplyProgramChanges(uint32_t bits);
