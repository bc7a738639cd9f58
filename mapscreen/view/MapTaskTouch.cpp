// The map view's strokes while it edits the task: a point pressed and
// dragged follows the stylus (a closed task's start or finish takes the other
// end along when the pilot says so), a tap on a point opens its dialog, a
// long press appends, inserts on a leg or deletes a point after asking; a
// stroke off the points moves the editor's north-up view.
#include "mapscreen/view/MapTaskTouch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ui/shell/Gesture.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/window.h"
#include "render/fai/FaiArea.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {
IMapTaskEdits* g_edits = nullptr;
constexpr int32_t kEditPointCommand = 32005;
constexpr uint32_t kMapTaskTouchPointWaitMs = 100;
constexpr int kMapTaskTouchRedraw = 1;
constexpr int kOrientationSymId = 12;

bool Ask(plat::HWND window, int32_t textId, const wchar_t* text) {
  return plat::MessageBox(window, TranslatedText(textId, text), L"", plat::MB_YESNO | plat::MB_ICONQUESTION) ==
         plat::IDYES;
}
}  // namespace

void SetMapTaskEdits(IMapTaskEdits* edits) { g_edits = edits; }
IMapTaskEdits* GetMapTaskEdits() { return g_edits; }

std::vector<CMapView::SScreenPoint> CMapView::EditTaskOnScreen() {
  std::vector<SScreenPoint> points;
  CActiveTask& task = GetEditTask();
  for (int32_t i = 0; i < task.GetCount(); ++i) {
    SScreenPoint p{-1e9, -1e9};
    if (CTaskRunPoint* point = task.GetPoint(i, ITF_LOCK_SHARED, kMapTaskTouchPointWaitMs)) {
      if (point->zone.latitude != kUnset && point->zone.longitude != kUnset)
        m_projection.WorldToScreenD(point->zone.longitude, point->zone.latitude, &p.x, &p.y);
      point->Unlock(ITF_LOCK_SHARED);
      point->Release();
    }
    points.push_back(p);
  }
  return points;
}

int CMapView::SnapPixels() const { return std::max(1, g_settings ? g_settings->system.snapPix : 12); }

void CMapView::ResetEditorView() {
  // The task's start, else where the editor last looked, else the aircraft.
  const bool remembered = m_lastEditLon != kUnset && m_lastEditLat != kUnset;
  m_editCentreLon = remembered ? m_lastEditLon : m_currentFix.longitude;
  m_editCentreLat = remembered ? m_lastEditLat : m_currentFix.latitude;
  m_editOffsetLon = m_editOffsetLat = 0;
  if (CTaskRunPoint* start = GetEditTask().GetPoint(0, ITF_LOCK_SHARED, kMapTaskTouchPointWaitMs)) {
    if (start->zone.HasCentre()) {
      m_editCentreLon = start->zone.longitude;
      m_editCentreLat = start->zone.latitude;
    }
    start->Unlock(ITF_LOCK_SHARED);
    start->Release();
  }
}

CFaiArea& GetEditFaiArea() {
  static CFaiArea area;
  return area;
}

void CMapView::UpdateFaiArea(int32_t hit) {
  if (hit < 1) return;
  CActiveTask& task = GetEditTask();
  CFaiArea& area = GetEditFaiArea();
  // The leg between the two other corners: corner 3 is the closed task's finish, on its start.
  constexpr int32_t kLeg[4][2] = {{0, 0}, {2, 3}, {3, 1}, {1, 2}};
  CTaskRunPoint* a = hit <= 3 && task.isTriangle ? task.GetPoint(kLeg[hit][0], ITF_LOCK_SHARED, kMapTaskTouchPointWaitMs) : nullptr;
  CTaskRunPoint* b = a ? task.GetPoint(kLeg[hit][1], ITF_LOCK_SHARED, kMapTaskTouchPointWaitMs) : nullptr;
  if (a && b)
    area.SetPoints(a->longitude, a->latitude, b->longitude, b->latitude, task.signedArea < 0);
  else
    area.Reset();
  for (CTaskRunPoint* p : {a, b})
    if (p) {
      p->Unlock(ITF_LOCK_SHARED);
      p->Release();
    }
}

void CMapView::TaskTouchDown(plat::POINT point) {
  if (m_hWnd) plat::SetCapture(m_hWnd);
  m_longPress = RecognizeTapAndHold(m_hWnd, point.x, point.y, false);
  m_editHitIndex = -1;
  m_editMoved = false;
  m_editClosedAtDown = GetEditTask().IsClosed();
  m_projection.ScreenToWorld(point.x, point.y, &m_tapLon, &m_tapLat);
  const std::vector<SScreenPoint> points = EditTaskOnScreen();
  const double snap = SnapPixels();
  // The highest index wins: a closed task's finish over its start.
  for (int32_t i = 0; i < static_cast<int32_t>(points.size()); ++i)
    if (std::hypot(points[i].x - point.x, points[i].y - point.y) < snap) m_editHitIndex = i;
  UpdateFaiArea(m_editHitIndex);
}

void CMapView::TaskTouchMove(plat::POINT point, bool moved) {
  if (!HoldsCapture() || !moved) return;
  double lon = 0, lat = 0;
  m_projection.ScreenToWorld(point.x, point.y, &lon, &lat);
  if (m_editHitIndex < 0) {
    // Off the points the stroke moves the editor's view along.
    m_panning = true;
    m_editOffsetLon -= lon - m_tapLon;
    m_editOffsetLat -= lat - m_tapLat;
    Refresh(kMapTaskTouchRedraw);
    m_projection.ScreenToWorld(point.x, point.y, &m_tapLon, &m_tapLat);
    return;
  }
  if (!g_edits) return;
  m_editMoved = true;
  g_edits->MoveTo(m_editHitIndex, lon, lat, false, 0);
  UpdateFaiArea(m_editHitIndex);
  Refresh(kMapTaskTouchRedraw);
}

// The first leg (numbered by its end point) the point lies beside: along it
// and less than the snap distance off it; 0 for none.
int32_t CMapView::LegBeside(plat::POINT point) {
  const std::vector<SScreenPoint> points = EditTaskOnScreen();
  const double snap = SnapPixels();
  for (int32_t i = 1; i < static_cast<int32_t>(points.size()); ++i) {
    const double ax = points[i - 1].x, ay = points[i - 1].y, bx = points[i].x, by = points[i].y;
    const double length = std::hypot(bx - ax, by - ay);
    if (length <= 0) continue;
    const double along = ((point.x - ax) * (bx - ax) + (point.y - ay) * (by - ay)) / length;
    const double off = ((point.x - ax) * (by - ay) - (point.y - ay) * (bx - ax)) / length;
    if (along > 0 && along < length && std::fabs(off) < snap) return i;
  }
  return 0;
}

void CMapView::TaskTouchUp(plat::POINT point, bool moved) {
  if (HoldsCapture()) plat::ReleaseCapture();
  const int32_t hit = m_editHitIndex;
  m_editHitIndex = -1;
  if (!g_edits) return;
  double lon = 0, lat = 0;
  m_projection.ScreenToWorld(point.x, point.y, &lon, &lat);
  const double snapMetres = SnapPixels() * m_projection.GetMetresPerPixel();
  const int32_t count = GetEditTask().GetCount();
  bool done = false;
  if (m_longPress && !m_editMoved) {
    if (hit < 0) {
      const int32_t leg = LegBeside(point);
      if (leg > 0 ? Ask(m_hWnd, 45228, L"Insert point?") : Ask(m_hWnd, 45229, L"Append point?"))
        g_edits->InsertAt(leg > 0 ? leg : count, lon, lat, snapMetres);
      done = true;
    } else if (hit == 0 && count > 1 && Ask(m_hWnd, 45229, L"Append point?")) {
      // The press lies on the start: the task is closed.
      g_edits->InsertAt(count, lon, lat, snapMetres);
      done = true;
    } else if (Ask(m_hWnd, 45227, L"Delete point?")) {
      g_edits->Remove(hit);
      done = true;
    } else {
      moved = true;
    }
  }
  if (!done && hit >= 0) {
    if (moved || m_editMoved) {
      g_edits->MoveTo(hit, lon, lat, true, snapMetres);
      KeepTaskClosed(hit, lon, lat, snapMetres);
    } else {
      PostCommand(kEditPointCommand, hit + 1);
    }
  } else if (!done && !m_panning && !moved) {
    TaskTouchUpOffPoints(point);
  }
  UpdateFaiArea(hit);
  m_editMoved = m_editClosedAtDown = false;
  m_longPress = false;
  Refresh(kMapTaskTouchRedraw);
}

void CMapView::KeepTaskClosed(int32_t moved, double longitude, double latitude, double snapMetres) {
  CActiveTask& task = GetEditTask();
  const int32_t last = task.GetCount() - 1;
  if (!m_editClosedAtDown || (moved != 0 && moved != last) || task.IsClosed()) return;
  if (Ask(m_hWnd, 46098, L"Keep start/finish same?")) g_edits->MoveTo(moved == 0 ? last : 0, longitude, latitude, true, snapMetres);
}

// A tap beside the points: the orientation symbol brings the editor's view
// back to the start; the notice box's commands still work (nothing else's).
void CMapView::TaskTouchUpOffPoints(plat::POINT point) {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page) || !page) return;
  const int z = HitTestSym(point, *page);
  if (z >= 0 && page->items[page->order[z]]->id == kOrientationSymId) {
    ResetEditorView();
    return;
  }
  if (const int32_t packed = ResolveWarnSymTap(*page, point)) ExecuteTapCommand(packed & 0xFFFF, packed >> 16);
}
