#pragma once
// The map screen's worker: the "Map" thread rendering the map view's
// background from the program's map, airspaces and waypoints, started with
// the other workers and paused and resumed with them; stopped after the frame
// has closed and before the data it draws is unloaded.
class CMapThread;

// Starts the thread and gives the map view its background (no thread when
// nobody watches the screen: no window, script or picture asked for); false
// when the thread could not be started (the view then draws on white).
bool StartMapThread();
// Idempotent. False when the thread did not stop in time and was left
// running: it may still read the data, the settings and the units.
bool StopMapThread();
// The running thread, or null. UI thread.
CMapThread* ProgramMapThread();
// Keeps the running thread in its next step for the rest of the run, as a
// hung render would (the script's "hold-map"). True once it is held; false
// before, or without a thread.
bool HoldMapThread();
// The settings the thread reads, taken from the program's settings and units.
void UpdateMapThreadSettings();
