#pragma once
// The edits of the task dialogs on a task (the edit task), and taking the
// edit task into flight. Every edit ends with FixupEditTask and fresh
// statistics, so the lists, the map and the navigator read a prepared task.
#include <cstdint>
#include <string>
#include <string_view>

class CActiveTask;
class CTaskRunPoint;
class CRteBase;
class CRteContainerBase;
class CWpEnumMid;
class CWpItem;

namespace task_edit {

// A task holds at most this many points (its files and state file refuse more).
inline constexpr int32_t kMaxPoints = 100;

// A new point at index (0..count) on the waypoint (none: an empty point);
// false when the task is full.
bool InsertPoint(CActiveTask& task, int32_t index, CWpItem* waypoint);
bool RemovePoint(CActiveTask& task, int32_t index);
// Exchanges the point with its neighbour index + step (step -1 or +1).
bool MovePoint(CActiveTask& task, int32_t index, int32_t step);
// The point at index now stands on the waypoint; its zone stays.
bool ReplaceWaypoint(CActiveTask& task, int32_t index, CWpItem* waypoint);
// Whether the point at index stands on a position.
bool HasPosition(CActiveTask& task, int32_t index);
// Every point goes; options and alternative starts stay.
void ClearPoints(CActiveTask& task);
void Invert(CActiveTask& task);
// Fixup and statistics after an edit.
void Finish(CActiveTask& task);

// The first waypoint whose name or code is the text (case ignored),
// referenced for the caller; null for none.
CWpItem* FindWaypointByName(std::wstring_view text);
// The waypoint nearest the position within maxDistance metres (any style),
// referenced and unlocked; null for none.
CWpItem* FindWaypointNear(double longitude, double latitude, double maxDistance);
// The point's zone centre is the position: a waypoint within snapMetres
// becomes the point's, else the point is named as a free user point.
void PlacePoint(CActiveTask& task, CTaskRunPoint& point, double longitude, double latitude, double snapMetres);
// A point not already named "Point_..." becomes "Point_<n+1>" (code
// "PNT_<n+1>"), n the largest such number among the task's points.
void NameFreeUserPoint(CActiveTask& task, CTaskRunPoint& point);

// Why the task cannot be flown ("" when it can): too many points, or a
// point without a position.
std::wstring RefusalText(CActiveTask& task);

// Stores the task among the routes; stored tasks equal to it go. The number
// of those removed, -1 (nothing stored) for fewer than two points.
int32_t SaveToRoutes(CActiveTask& task, CRteContainerBase& routes, CWpEnumMid* waypoints);
// The task becomes a copy of the stored route.
void LoadFromRoute(CActiveTask& task, CRteBase& route);

// The edit task becomes the active task under the navigator's lock and its
// state file is written; current >= 0 makes that point the current one.
// False with the refusal text when the task cannot be flown (the active
// task then stays as it was).
bool CommitEditTask(int32_t current, std::wstring& refusal);

}  // namespace task_edit
