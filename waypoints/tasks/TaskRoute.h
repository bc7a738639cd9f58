#pragma once
// The stored route of a task: its takeoff, points and landing with their
// zones, its name, options and alternative starts.
class CNamedTask;
class CRteBase;
class CWpEnumMid;

// Brings the task's area flag up to date, then rebuilds the route from it.
void SetRouteFromTask(CRteBase& route, CNamedTask& task, CWpEnumMid* waypoints);
