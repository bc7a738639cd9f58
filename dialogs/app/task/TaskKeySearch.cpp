/*
 * Turns key presses in a list of points into waypoint choices for the selected point.
 * HandleListKey filters the messages, sets the row and passes characters to OnChar and arrows to
 * OnArrow; both get the point through Target and write the waypoint through SetWaypointAt. The
 * typed text, the snapshot position and the appended mark belong to one row, so SetRow has to run
 * before either handler. The repeat count grows until OnKeyUp clears it.
 */
#include "dialogs/app/task/TaskKeySearch.h"

#include <algorithm>
#include <cmath>

#include "core/objects/ItfContainer.h"
#include "dialogs/app/keyboard/KeyboardWaypoints.h"
#include "platform/ui/message/messages.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/point/WpItem.h"

namespace {

constexpr wchar_t kBackspace = 8;
constexpr int kHeldRepeats = 10;
// The waypoint of a point is looked for under its name this close to its zone (m).
constexpr double kTaskKeySearchSamePointDistance = 1000;

}  // namespace

CTaskKeySearch::CTaskKeySearch(CWpEnumMid& waypoints, CItfContainer& points, int32_t maxPoints)
    : m_waypoints(waypoints), m_points(points), m_maxPoints(maxPoints) {}

// The square root rounded down and held to 1..10: 50 waypoints give 7, 400 give 10.
int32_t CTaskKeySearch::JumpStep(int32_t count) {
  if (count <= 0) return 1;
  return std::max<int32_t>(1, std::min<int32_t>(10, static_cast<int32_t>(std::floor(std::sqrt(double(count))))));
}

void CTaskKeySearch::SetRow(int row) {
  // Staying on the row keeps the text, so a name can grow over several key messages.
  if (row == m_row) return;
  m_row = row;
  m_position = -1;
  m_text.clear();
  m_appended = false;
}

CTaskRunPoint* CTaskKeySearch::Target(bool append) {
  const int32_t count = m_points.GetCount();
  if (m_row >= 0 && m_row < count) return static_cast<CTaskRunPoint*>(m_points.GetAt(m_row, ITF_LOCK_NONE, 1000));
  if (!append || count >= m_maxPoints) return nullptr;
  CTaskRunPoint* point = CTaskRunPoint::Alloc();
  m_points.Add(point);
  // The new point takes the index of the former empty row (index 3 after 3 points), so the next
  // key finds it as an existing point.
  m_row = count;
  return point;
}

int32_t CTaskKeySearch::FindPrefix() const {
  const std::wstring wanted = UpperText(m_text);
  const int32_t count = m_waypoints.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CWpItem* wp = m_waypoints.GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    const std::wstring name = wp->GetDisplayName();
    const bool match = name.size() >= wanted.size() && UpperText(name.substr(0, wanted.size())) == wanted;
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
    if (match) return i;
  }
  return -1;
}

void CTaskKeySearch::Locate(CTaskRunPoint& point) {
  m_position = m_waypoints.FindNearestByName(point.name, point.zone.longitude, point.zone.latitude,
                                             kTaskKeySearchSamePointDistance, false);
}

void CTaskKeySearch::SetWaypointAt(CTaskRunPoint& point, int32_t index) {
  CWpItem* wp = m_waypoints.GetItem(index, ITF_LOCK_SHARED);
  if (!wp) return;
  point.Lock(ITF_LOCK_EXCLUSIVE);
  point.SetWaypoint(wp, false);
  point.Unlock(ITF_LOCK_EXCLUSIVE);
  wp->Unlock(ITF_LOCK_SHARED);
  wp->Release();
  m_position = index;
}

bool CTaskKeySearch::OnChar(wchar_t c) {
  // Taken before the text changes: only the first character of a name makes the backup.
  const bool first = m_text.empty();
  if (c == kBackspace) {
    if (m_text.empty()) return false;
    m_text.pop_back();
  } else {
    m_text.push_back(c);
  }
  if (m_text.empty()) {
    // Backspaced away: the point as it was before the first character.
    CTaskRunPoint* point = Target(false);
    if (!point) return false;
    // Removing the appended point makes m_row the empty row again; a point that existed before
    // gets its backup back.
    if (m_appended) {
      m_points.RemoveAt(m_row);
      m_appended = false;
    } else {
      point->Lock(ITF_LOCK_EXCLUSIVE);
      point->CopyFrom(m_backup, false);
      point->Unlock(ITF_LOCK_EXCLUSIVE);
    }
    point->Release();
    m_position = -1;
    return true;
  }
  const int32_t index = FindPrefix();
  if (index < 0) {
    // No name begins with the longer text, so the new character is dropped and the point keeps its
    // waypoint.
    m_text.pop_back();
    return false;
  }
  // Asked before Target, which moves m_row onto the point it appends.
  const bool wasEmptyRow = m_row < 0 || m_row >= m_points.GetCount();
  CTaskRunPoint* point = Target(true);
  if (!point) {
    m_text.clear();
    return false;
  }
  if (first) {
    m_backup.CopyFrom(*point, true);
    m_appended = wasEmptyRow;
  }
  SetWaypointAt(*point, index);
  point->Release();
  return true;
}

bool CTaskKeySearch::OnArrow(int step, int repeat) {
  m_repeat += repeat;
  CTaskRunPoint* point = Target(m_repeat > kHeldRepeats);
  if (!point) return false;
  if (m_position < 0) Locate(*point);
  // A point not found in the snapshot changes only once the key is held past the limit. The text
  // is then emptied, so the next character starts a new name with a new backup.
  const bool act = m_position >= 0 || m_repeat > kHeldRepeats;
  if (act) {
    m_text.clear();
    const int32_t jump = m_repeat > kHeldRepeats ? JumpStep(m_waypoints.GetCount()) : 1;
    const int32_t index = m_waypoints.WrapIndex(m_position < 0 ? -1 : m_position, step * jump);
    if (index >= 0) SetWaypointAt(*point, index);
  }
  point->Release();
  return act;
}

bool HandleListKey(CTaskKeySearch& keys, const plat::MSG& msg, plat::HWND list, int selectedRow, bool& changed) {
  changed = false;
  if (msg.hwnd != list) return false;
  constexpr plat::LPARAM kRepeated = 0x40000000;
  switch (msg.message) {
    case plat::WM_CHAR: {
      const auto c = static_cast<wchar_t>(msg.wParam);
      // Bit 30 is set when the key was already down, so a held character key counts once.
      if ((msg.lParam & kRepeated) || (c < L' ' && c != kBackspace)) return false;
      keys.SetRow(selectedRow);
      changed = keys.OnChar(c);
      return true;
    }
    case plat::WM_KEYDOWN:
      if (msg.wParam == plat::VK_RETURN) return true;
      if (msg.wParam != plat::VK_LEFT && msg.wParam != plat::VK_RIGHT) return false;
      keys.SetRow(selectedRow);
      // The low word of lParam is the repeat count of this message.
      changed = keys.OnArrow(msg.wParam == plat::VK_LEFT ? -1 : 1, std::max(1, static_cast<int>(msg.lParam & 0xFFFF)));
      return true;
    case plat::WM_KEYUP: keys.OnKeyUp(); return false;
    default: return false;
  }
}
