/*
 * Turns change bits into calls on the consumers. The data reload and the input rebuild come first
 * and share one progress window; the map view, the Map thread and the settings marker are reached
 * whatever the bits. ApplyPendingChanges takes the collected bits and does nothing when there are
 * none.
 */
#include "programs/mventora/changes/ApplyChanges.h"

#include "config/settings/Settings.h"
#include "programs/mventora/changes/ChangeBits.h"

namespace {
// The Reader stays, paused; the other threads are made anew.
void Reload(IChangeConsumers& c) {
  c.StopWorkerThreads();
  c.UnloadAllData();
  c.LoadAllData();
  c.StartWorkerThreads();
  c.RestartMapView();
}

void RecreateInput(IChangeConsumers& c) {
  c.RecreateInputSources();
  c.WaitForReaderProgress();
  c.WaitForFirstFix();
}
}  // namespace

bool ApplyChanges(uint32_t bits, IChangeConsumers& c) {
  bool madeProgress = false;
  if (bits & change::kDataFiles) {
    // Asked before anything is unloaded: a No drops the pilot's edits.
    if (c.WaypointsOrTasksModified() && c.AskSaveWaypointsAndTasks()) c.SaveWaypointsAndTasks();
    madeProgress = c.ShowProgress(change::kProgressReload);
    Reload(c);
  }
  if ((bits & change::kInput) && c.HasReader()) {
    // ShowProgress stands left of the || so that it runs after a reload too and switches the
    // window's mode.
    madeProgress = c.ShowProgress(change::kProgressInput) || madeProgress;
    RecreateInput(c);
  }
  if (madeProgress) c.CloseProgress();
  if (bits & change::kPolar) {
    c.RecalcPolar();
    if (c.HasReader()) c.RefeedLastFix();
  }
  if (bits & change::kUnits) c.UnitsChanged();
  if (bits & change::kVario) c.VarioChanged();
  // A rebuilt reader read the new pace already.
  if ((bits & change::kReplayPace) && !(bits & change::kInput) && c.HasReader()) c.ReplayPaceChanged();
  c.MapViewApply(bits);
  c.MapThreadInvalidate(bits);
  // A mask of several bits, any of which is enough: 0x88621 contains 0x400, so kDistanceMethod
  // alone also lays the frame out again.
  if (bits & change::kRelayout) c.RelayoutFrame();
  if (bits & change::kFirmwareUpdate) c.PostFrameCommand(change::kFirmwareUpdateCommand);
  if (bits & change::kDeviceCheck) c.PostFrameCommand(change::kDeviceCheckCommand);
  if (bits & change::kDistanceMethod) c.TakeDistanceMethod();
  return c.SaveSettingsMarker();
}

bool ApplyPendingChanges(IChangeConsumers& consumers) {
  const uint32_t bits = g_settings ? g_settings->TakePendingChanges() : 0;
  return bits == 0 || ApplyChanges(bits, consumers);
}
