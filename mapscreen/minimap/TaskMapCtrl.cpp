/*
 * Shows the selected task point's zone with the task's course, and lets the user drag the target
 * inside an assigned area. The base class drives the painting through the overrides here, which
 * reach the point by TakeSelected and give back its shared lock and reference afterwards. During a
 * drag, m_dragged keeps one such reference from button down to button up, and MoveTargetTo trades
 * the shared lock briefly for an exclusive one to write the new position. Each move then tells the
 * parent window and repaints over the existing background, without a refit.
 */
#include "mapscreen/minimap/TaskMapCtrl.h"

#include "config/items/NavBox.h"
#include "config/items/ScreenItemFactory.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/GeoShapes.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "render/zones/OzCanvasPainter.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskDraw.h"
#include "waypoints/target/TargetData.h"

using namespace plat;

namespace {
constexpr double kZoneMargin = 0.85;
constexpr double kTaskMapCtrlUnset = -16384.0;
constexpr uint32_t kDragWaitMs = 1000;
}  // namespace

// The boxes are owned here. A drag still open must also give back its point, or the lock and
// reference would outlive the control.
CTaskMapCtrl::~CTaskMapCtrl() {
  for (CNavBox* box : m_navBoxes) delete box;
  DropDragged();
}

// The index is checked against the current count on every call, because the task can shrink after
// it was chosen; -1 stands for no task as well as for a stale index.
int32_t CTaskMapCtrl::SelectedIndex() const {
  if (!m_task) return -1;
  const int32_t index = m_task->areaPointShown;
  return index >= 0 && index < m_task->GetCount() ? index : -1;
}

// A non-null result comes with a shared lock and a reference, and the caller must give back both.
// Painting passes a timeout of 0, a button press kDragWaitMs.
CTaskRunPoint* CTaskMapCtrl::TakeSelected(uint32_t timeout) {
  const int32_t index = SelectedIndex();
  return index < 0 ? nullptr : m_task->GetPoint(index, ITF_LOCK_SHARED, timeout);
}

CItfBase* CTaskMapCtrl::GetShownObject() { return TakeSelected(0); }

// Looks only at the index, so it can be true in a paint where GetShownObject got no point.
bool CTaskMapCtrl::HasShownObject() { return SelectedIndex() >= 0; }

bool CTaskMapCtrl::GetShownBounds(CItfBase* object, double box[4], double& margin) {
  margin = kZoneMargin;
  auto* point = static_cast<CTaskRunPoint*>(object);
  // Without a centre or bounds there is nothing to fit to, and the base class then starts no
  // background.
  if (!point || !point->zone.HasCentre()) return false;
  GeoRect rect{};
  if (!point->zone.GetBounds(rect)) return false;
  box[0] = rect.west;
  box[1] = rect.north;
  box[2] = rect.east;
  box[3] = rect.south;
  return true;
}

void CTaskMapCtrl::ReleaseShownObject(CItfBase* object) {
  auto* point = static_cast<CTaskRunPoint*>(object);
  // The target's position is copied while the point is still locked. In all other cases the fix is
  // cleared, so no earlier point's target lingers in it.
  if (point && point->zone.assignedArea && m_fix) {
    m_targetFix = *m_fix;
    m_targetFix.latitude = point->latitude;
    m_targetFix.longitude = point->longitude;
  } else {
    m_targetFix.Clear();
  }
  if (!point) return;
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
}

void CTaskMapCtrl::DrawShownObject(CCanvas& canvas) {
  if (!m_task || !m_page) return;
  COzCanvasPainter painter(canvas, m_projection, &m_overlayGrid);
  STaskDrawStyle style;
  style.zones.normal = m_page->taskPens[kOzFill];
  style.zones.alternate = m_page->taskPens[kOzFill];
  style.course = m_page->taskPens[kTaskColor];
  // Drawing is clipped to the canvas, as the course may lead to points far outside the fitted
  // zone.
  style.clip = RECT{0, 0, canvas.GetWidth(), canvas.GetHeight()};
  // The points flown at the places the flight chose in their areas, the
  // rest at their targets (a moved one where it was moved to); the shown one marked.
  m_drawnCount = m_task->DrawTask(painter, style, m_task->GetOutputs().currentPoint, m_points, SelectedIndex());
}

// Turns the pixels of the last DrawTask back into positions, so they are only as fine as the pixel
// grid. The base class hands the same m_points to the airspace layer, so call this after a paint
// and before another background step.
std::vector<std::pair<double, double>> CTaskMapCtrl::DrawnCourse() {
  std::vector<std::pair<double, double>> places;
  for (int32_t i = 0; i < m_drawnCount && i < static_cast<int32_t>(m_points.size()); ++i) {
    double lon = kTaskMapCtrlUnset, lat = kTaskMapCtrlUnset;
    m_projection.ScreenToWorld(m_points[size_t(i)].x, m_points[size_t(i)].y, &lon, &lat);
    places.emplace_back(lon, lat);
  }
  return places;
}

void CTaskMapCtrl::DrawOverlay(CCanvas& canvas) {
  if (!m_fix || !m_fastValue || !m_page) return;
  CTargetDataBase none;
  for (CNavBox* box : m_navBoxes) {
    box->Update(m_fix, nullptr, &none, m_projection.GetRotation());
    box->Draw(&canvas, m_page, true);
  }
}

// The caller owns the record. It takes the zone's centre, not the point's own position, which
// dragging changes.
CTargetDataBase* CTaskMapCtrl::MakeTargetRecord() {
  CTaskRunPoint* point = TakeSelected(0);
  if (!point) return nullptr;
  auto* target = new CTargetDataBase;
  target->kind = 1;
  target->name = point->GetDisplayName();
  target->latitude = point->zone.latitude;
  target->longitude = point->zone.longitude;
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
  return target;
}

// Adds nothing if the page has no navbox with this id. The new box is a copy of the page's, laid
// out for the given size; its place comes from LayoutNavBoxes.
void CTaskMapCtrl::AddNavBox(int32_t valueId, CCanvas* canvas, int32_t width, int32_t height) {
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentOrFirstPage(page) || !page) return;
  // A navbox's screen item id is its value id.
  const CMapSym* found = page->FindSym(valueId);
  // The kind has to be checked before the cast below, as FindSym returns the general symbol type.
  if (!found || found->GetKind() != CMapSym::kNavBox) return;
  const auto* model = static_cast<const CNavBox*>(found);
  CNavBox* box = GetScreenItemFactory().CreateNavBox(model->groupBits, model->name, valueId, model->longName,
                                                     model->longNameTextId, true);
  if (!box) return;
  box->CopyFrom(*model);
  box->Layout(canvas, page, width, height);
  box->SetVisible(true);
  m_navBoxes.push_back(box);
}

// Fills rows from the bottom left, wrapping upwards. In a 240 x 200 window, three boxes of 100 x
// 40 land at (0,160), (100,160) and (0,120).
void CTaskMapCtrl::LayoutNavBoxes() {
  RECT client{0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  int x = 0, rowOffset = 0;
  for (CNavBox* box : m_navBoxes) {
    const int w = box->rect.right - box->rect.left, h = box->rect.bottom - box->rect.top;
    // A box wider than the window stays at x 0, since wrapping it would only leave an empty row.
    // The offset grows by the height of the box that wraps, so rows meet exactly only with equal
    // heights.
    if (x > 0 && x + w > width) {
      x = 0;
      rowOffset += h;
    }
    box->SetAnchorFrom(x, height - rowOffset - h, width, height);
    box->MoveTo(x, height - rowOffset - h, width, height);
    x += w;
  }
}

// The caller must hold the shared lock on entry. False means that nothing was touched: no assigned
// area, or a place outside the zone.
bool CTaskMapCtrl::MoveTargetTo(CTaskRunPoint* point, POINT at) {
  if (!point || !point->zone.assignedArea) return false;
  double lon = kTaskMapCtrlUnset, lat = kTaskMapCtrlUnset;
  m_projection.ScreenToWorld(at.x, at.y, &lon, &lat);
  if (!point->zone.IsInside(lon, lat)) return false;
  // The caller's shared lock is given up for the write.
  point->Unlock(ITF_LOCK_SHARED);
  if (point->Lock(ITF_LOCK_EXCLUSIVE)) {
    point->latitude = lat;
    point->longitude = lon;
    point->Unlock(ITF_LOCK_EXCLUSIVE);
  }
  // Taken again because the caller still unlocks once when the drag ends.
  point->Lock(ITF_LOCK_SHARED);
  // Posted, not sent, so the dialog reacts only after this call has returned.
  if (CWnd* parent = GetParent()) ::PostMessage(parent->m_hWnd, WM_MV_TASK_CHANGED, 0, 0);
  ::plat::InvalidateRect(m_hWnd, nullptr, FALSE);
  return true;
}

// Can be called with no drag open. The window test matters in the destructor, where the window may
// already be gone.
void CTaskMapCtrl::DropDragged() {
  if (!m_dragged) return;
  if (m_hWnd) ::plat::ReleaseCapture();
  m_dragged->Unlock(ITF_LOCK_SHARED);
  m_dragged->Release();
  m_dragged = nullptr;
}

LRESULT CTaskMapCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The signed casts matter under capture, where the mouse can be left of or above the window:
  // 0xFFFB must read as -5, not 65531.
  const POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  switch (msg) {
    case WM_LBUTTONDOWN: {
      // If the button-up of an earlier drag never arrived, its point is given back before another
      // is taken.
      DropDragged();
      CTaskRunPoint* point = TakeSelected(kDragWaitMs);
      if (!point) return 0;
      double lon = kTaskMapCtrlUnset, lat = kTaskMapCtrlUnset;
      m_projection.ScreenToWorld(at.x, at.y, &lon, &lat);
      if (!point->zone.assignedArea || !point->zone.IsInside(lon, lat)) {
        point->Unlock(ITF_LOCK_SHARED);
        point->Release();
        return 0;
      }
      // The lock and reference pass to m_dragged here, so this path must not release them;
      // DropDragged does.
      m_dragged = point;
      ::plat::SetCapture(m_hWnd);
      MoveTargetTo(m_dragged, at);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Moves outside the zone are refused, so the target waits at its last place inside until the
      // mouse returns.
      if (m_dragged) MoveTargetTo(m_dragged, at);
      return 0;
    case WM_LBUTTONUP:
      if (m_dragged) {
        // The release position counts as a last move, and needs the point before DropDragged lets
        // it go.
        MoveTargetTo(m_dragged, at);
        DropDragged();
      }
      return 0;
    default: return CMiniMapCtrl::WindowProc(msg, wParam, lParam);
  }
}
