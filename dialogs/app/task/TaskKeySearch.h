#pragma once
// The keys of the task lists (the task's points, its alternative starts): a
// typed name makes the first waypoint of the snapshot whose name begins with
// it the point's waypoint (a new point when the empty row is selected; the
// point as it was comes back when the text is backspaced away); left and
// right step through the snapshot from the point's waypoint, by the jump step
// min(10, sqrt(count)) once a key is held past 10 repeats.
#include <cstdint>
#include <string>

#include "platform/os/types.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

class CItfContainer;
class CWpEnumMid;

class CTaskKeySearch {
 public:
  CTaskKeySearch(CWpEnumMid& waypoints, CItfContainer& points, int32_t maxPoints);

  // The row whose point the keys change (the count of points: the empty
  // row); another row than before empties the typed text.
  void SetRow(int row);
  int Row() const { return m_row; }
  // True when a point changed or was appended or removed.
  bool OnChar(wchar_t c);
  bool OnArrow(int step, int repeat);
  void OnKeyUp() { m_repeat = 0; }
  const std::wstring& Text() const { return m_text; }
  static int32_t JumpStep(int32_t count);

 private:
  // The row's point, referenced; a new one from the empty row when append.
  CTaskRunPoint* Target(bool append);
  // The snapshot's first waypoint whose display name begins with the text; -1 none.
  int32_t FindPrefix() const;
  void Locate(CTaskRunPoint& point);
  void SetWaypointAt(CTaskRunPoint& point, int32_t index);

  CWpEnumMid& m_waypoints;
  CItfContainer& m_points;
  int32_t m_maxPoints;
  std::wstring m_text;
  CTaskRunPoint m_backup;
  bool m_appended = false;  // the typed text's point was appended from the empty row
  int m_row = -1;
  int m_repeat = 0;
  int32_t m_position = -1;  // the point's waypoint in the snapshot
};

namespace plat {
struct MSG;
}

// A key message on its way to the list with the row selected: true when the
// keys took it (Enter is swallowed); changed when a point changed.
bool HandleListKey(CTaskKeySearch& keys, const plat::MSG& msg, plat::HWND list, int selectedRow, bool& changed);
