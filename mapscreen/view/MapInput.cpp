// Stylus strokes on the map view: a press, the moves and the lift make a tap,
// a long press, a swipe between pages, a pan, an item drag, simulator
// steering or a direction gesture. What a plain tap means is MapTap.cpp's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/ui/shell/Gesture.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/style/ScreenScale.h"
#include "input/reader/ReaderThread.h"
#include "mapscreen/symbols/GestureSyms.h"
#include "input/reader/ReaderCommand.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"

namespace {

constexpr int kAirplaneId = 10;
constexpr int kWarnSymId = 18;
constexpr int kFirstDraggable = 9;
constexpr int kLastDraggable = 116;
constexpr int kSimulatorMode = 2;
constexpr int kRedraw = 1;
constexpr int32_t kNextPage = 30303;
constexpr int32_t kPreviousPage = 30304;
constexpr int32_t kGoToByDirection = 30106;
constexpr int32_t kAddWaypoint = 30998;
constexpr int kSwipeHeight = 50;

// Without settings the limit is 12. The handlers compare it with the sum of both offsets, so 8
// across and 4 down is still a tap, while 8 and 5 is a move.
int DragLimit() { return g_settings ? g_settings->system.dragLimit : 12; }

bool Draggable(const CMapSym* item) { return item && item->id >= kFirstDraggable && item->id <= kLastDraggable; }

// The x goes in the low 16 bits and the y in the high 16, so (5, 3) becomes 0x00030005. The masks
// keep a negative x from spilling into the y half.
plat::LPARAM Pack(plat::POINT p) {
  return static_cast<plat::LPARAM>((static_cast<uint32_t>(p.y & 0xFFFF) << 16) | static_cast<uint32_t>(p.x & 0xFFFF));
}

// One hook shared by all views; null means there is nothing to pause.
CMapView::WorkerPause g_workerPause = nullptr;

}  // namespace

void CMapView::SetWorkerPauseHook(WorkerPause pause) { g_workerPause = pause; }
CMapView::WorkerPause CMapView::WorkerPauseHook() { return g_workerPause; }

bool CMapView::HoldsCapture() const { return m_hWnd && plat::GetCapture() == m_hWnd; }

// Capture and worker pause go together with the target: both start with an item and both end with
// null. Null without a current target touches neither, so a swipe's or pan's capture survives.
// Clear the old target before setting a new one, or the pause is requested twice and ended once.
void CMapView::SetDragTarget(CMapSym* item) {
  if (item) {
    if (g_workerPause) g_workerPause(true);
    if (m_hWnd) plat::SetCapture(m_hWnd);
  } else if (m_dragTarget) {
    if (HoldsCapture()) plat::ReleaseCapture();
    if (g_workerPause) g_workerPause(false);
  }
  m_dragTarget = item;
}

// Stores the press in world coordinates, which also serve as the first anchor of a pan, and a
// square around it that reaches the drag limit to each side.
void CMapView::SetUpTapRect(plat::POINT p) {
  m_projection.ScreenToWorld(p.x, p.y, &m_tapLon, &m_tapLat);
  const int half = DragLimit();
  GetWorldBounds(m_projection, m_tapRect, {p.x - half, p.y - half, p.x + half, p.y + half});
}

bool CMapView::NoticeBoxAt(CMapPage& page, plat::POINT point) {
  const int z = HitTestSym(point, page);
  return z >= 0 && page.items[page.order[static_cast<size_t>(z)]]->id == kWarnSymId;
}

// The result is a position in page.order, not in page.items. Position 0 is the front. The exact
// pass runs over all items first, so a near miss on a front item cannot take the press from an
// item behind it that was hit exactly.
int CMapView::HitTestSym(plat::POINT point, CMapPage& page) {
  for (bool tolerant : {false, true}) {
    for (size_t z = 0; z < page.order.size(); ++z) {
      CMapSym* item = page.items[page.order[z]];
      if (!item || !item->IsVisible(&page) || !Drawable(page, item)) continue;
      if (item->HitTest(&page, point, tolerant)) return static_cast<int>(z);
    }
  }
  return -1;
}

// With the order [box, a, b, c], bringing c forward gives [box, c, a, b]. An item that is not on
// the page, or is itself one of the leading boxes, changes nothing.
void CMapView::BringToFront(CMapPage& page, CMapSym* item) {
  // The notification box stays above every movable item.
  size_t front = 0;
  while (front < page.order.size() && page.items[page.order[front]]->id == kWarnSymId) ++front;
  const auto at = std::find_if(page.order.begin(), page.order.end(),
                               [&](uint16_t index) { return page.items[index] == item; });
  if (at == page.order.end() || static_cast<size_t>(at - page.order.begin()) < front) return;
  // The index is copied first because erase invalidates the iterator. The erased place is never
  // before front, so front still holds afterwards.
  const uint16_t index = *at;
  page.order.erase(at);
  page.order.insert(page.order.begin() + static_cast<std::ptrdiff_t>(front), index);
}

// A swipe may start only in the outer thirds: at a width of 480, a press from 161 to 319 is
// refused. A replayed press is refused too, otherwise a failed swipe would be replayed again
// without end. Pages without map settings pass null and skip the quick pan test.
bool CMapView::BeginSwipe(const CMapPage* page, uint32_t flags, plat::POINT point) {
  if (page && page->mapQuickPan) return false;
  if (HoldsCapture() || (flags & kReplayedPress)) return false;
  if (point.x > m_clientWidth / 3 && point.x < 2 * m_clientWidth / 3) return false;
  if (m_hWnd) plat::SetCapture(m_hWnd);
  m_swipe = true;
  return true;
}

void CMapView::SteerSimArrow(plat::POINT point) {
  auto* arrow = static_cast<CSimArrowSym*>(m_simArrow);
  if (!arrow) return;
  arrow->SetEnd(point.x, point.y);
  const plat::POINT start = arrow->GetStart();
  // Screen y grows downwards, so dy is flipped to point up. With dx as the first argument of atan2
  // the angle runs clockwise from the top: a stroke to the left gives -pi/2, which becomes 3pi/2.
  const double dx = point.x - start.x, dy = start.y - point.y;
  double angle = std::atan2(dx, dy);
  if (angle < 0) angle += 2 * std::numbers::pi;
  arrow->SetCourse(m_projection.GetRotation(), angle, std::sqrt(dx * dx + dy * dy));
  if (m_hWnd) Invalidate(false);
}

// The order of the checks decides who owns the stroke: the lock, task editing, the waypoint
// prompt, then the kind of page. OnLButtonUp tests the first three in the same order, with a begun
// swipe ahead of the prompt.
void CMapView::OnLButtonDown(uint32_t flags, plat::POINT point) {
  m_longPress = m_panning = m_swipe = false;
  m_downPoint = m_lastPoint = point;
  m_buttonDown = m_pressSeen = true;
  if (m_hWnd) plat::SetFocus(m_hWnd);
  if (m_screenLocked) {
    m_longPress = RecognizeTapAndHold(m_hWnd, point.x, point.y, false);
    return;
  }
  if (m_taskEditing) {
    TaskTouchDown(point);
    return;
  }
  if (m_addWaypointByTap) {
    m_projection.ScreenToWorld(point.x, point.y, &m_tapLon, &m_tapLat);
    return;
  }
  const int32_t pageIndex = g_settings ? g_settings->GetPageIndex() : 0;
  if (pageIndex == CSettings::kInfoPage) {
    BeginSwipe(nullptr, flags, point);
    return;
  }
  if (pageIndex == CSettings::kStatisticsPage) {
    // A press in the middle third, or one replayed after a failed swipe, reaches the status page
    // as a tap.
    if (BeginSwipe(nullptr, flags, point)) return;
    UpdateStatusTap(point);
    return;
  }
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page) || !page) {
    m_tapLon = m_tapLat = kUnset;
    return;
  }
  SetUpTapRect(point);
  m_longPress = RecognizeTapAndHold(m_hWnd, point.x, point.y, false);
  if (page->mapOrientation == kPanMode) {
    if (m_hWnd) plat::SetCapture(m_hWnd);
    return;
  }
  // With tap-and-hold activation on, items answer only to a long press, so m_longPress must be
  // settled before this line.
  const bool interact = !g_settings->system.tapHoldActivation || m_longPress;
  const int z = interact ? HitTestSym(point, *page) : -1;
  if (z < 0) {
    BeginSwipe(page, flags, point);
    return;
  }
  // Take the item now: BringToFront reorders page.order and z no longer points to it.
  CMapSym* item = page->items[page->order[z]];
  SetDragTarget(nullptr);
  BringToFront(*page, item);
  if (item->id == kAirplaneId && m_sourceMode == kSimulatorMode && !g_settings->input.simMovablePlane) {
    if (auto* arrow = static_cast<CSimArrowSym*>(page->FindSym(CSimArrowSym::kId))) {
      m_simArrow = arrow;
      arrow->SetVisible(true);
      plat::POINT centre{0, 0};
      item->GetCenter(centre);
      arrow->SetStart(centre.x, centre.y);
      // The aircraft symbol becomes the target only to hold the capture; while the arrow is
      // visible, moves steer the arrow and the symbol stays put.
      SetDragTarget(item);
      SteerSimArrow(point);
    }
  } else if (Draggable(item) && (g_settings->system.allowSymDrag || item->id == kAirplaneId)) {
    // The aircraft symbol can be dragged even when dragging of symbols is switched off.
    SetDragTarget(item);
  }
}

void CMapView::OnMouseMove(uint32_t, plat::POINT point) {
  if (m_screenLocked || !m_buttonDown) return;
  const int dx = point.x - m_downPoint.x, dy = point.y - m_downPoint.y;
  const bool moved = std::abs(dx) + std::abs(dy) > DragLimit();
  m_lastPoint = point;
  if (m_taskEditing) {
    TaskTouchMove(point, moved);
    return;
  }
  const int32_t pageIndex = g_settings ? g_settings->GetPageIndex() : 0;
  CMapPage* page = nullptr;
  if (!g_settings || !g_settings->GetCurrentPage(page) || !page) {
    if (pageIndex >= 0 || m_swipe) return;
    // A text page follows the stylus up and down.
    const int offset = m_scrollAnchor + dy;
    // The offset is the anchor plus the whole stroke, not a sum of small steps. From -40, a stroke
    // of 25 up gives -65, and the lift makes that the next anchor.
    if (offset == m_scrollOffset) return;
    m_scrollOffset = offset;
    RenderFrame();
    if (m_hWnd) {
      Invalidate(false);
      UpdateWindow();
    }
    return;
  }
  if (page->mapOrientation != kPanMode) {
    if (m_dragTarget) {
      if (m_simArrow && m_simArrow->IsVisible(page)) {
        SteerSimArrow(point);
        return;
      }
      auto* ghost = static_cast<CDragSym*>(page->FindSym(CDragSym::kId));
      if (!ghost || !Draggable(m_dragTarget)) return;
      // The ghost appears only once the limit is passed, so a plain tap leaves the item in place.
      // From then on it follows every move, even back inside the limit.
      if (!m_dragGhost && moved) {
        ghost->SetScreen(m_clientWidth, m_clientHeight);
        ghost->BeginDrag(m_dragTarget->rect, m_downPoint);
        ghost->SetVisible(true);
        m_dragTarget->SetVisible(false);
        m_dragGhost = ghost;
        Refresh(kRedraw);
      }
      if (m_dragGhost) {
        ghost->DragTo(point.x, point.y, page);
        if (m_hWnd) Invalidate(false);
      }
      return;
    }
    if (!moved || !page->mapQuickPan || m_swipe) return;
    // The quick pan: the page switches to pan mode and the stroke goes on as a pan.
    EnterPanMode(*page);
    if (m_hWnd) plat::SetCapture(m_hWnd);
  }
  if (!HoldsCapture() || !moved) return;
  // A tick count of 0 is stored as 1, so this never writes a zero.
  m_panTimerTick = std::max<uint32_t>(plat::GetTickCount(), 1);
  m_panning = true;
  EnsurePanCentre(*page);
  double lon = 0, lat = 0;
  m_projection.ScreenToWorld(point.x, point.y, &lon, &lat);
  {
    // The lock covers just the two writes and is released before the redraw. If the stylus goes
    // from longitude 10.00 to 10.02, the centre moves back by 0.02 and the ground stays under the
    // stylus.
    auto lock = g_settings->WriteLock();
    page->panLon -= lon - m_tapLon;
    page->panLat -= lat - m_tapLat;
  }
  Refresh(kRedraw);
  // The same point is converted again after the refresh, so the next move is measured with the
  // projection then in use.
  m_projection.ScreenToWorld(point.x, point.y, &m_tapLon, &m_tapLat);
}

// True means that the lift ended a drag or steering; false lets the caller post it as a tap on the
// item.
bool CMapView::EndItemDrag(CMapPage& page, plat::POINT point, int dx, int dy) {
  bool handled = false;
  if (m_simArrow && m_simArrow->IsVisible(&page)) {
    auto* arrow = static_cast<CSimArrowSym*>(m_simArrow);
    arrow->SetVisible(false);
    // The result is taken from the arrow's last end, not from the lift point.
    SteerSimArrow(arrow->GetEnd());
    double course = 0, speed = 0;
    arrow->GetResult(course, speed);
    wchar_t text[64];
    std::swprintf(text, 64, L"%1.2f,%1.2f", course, speed);
    SendReaderCommand(text);
    m_simArrow = nullptr;
    handled = true;
  } else if (m_dragGhost) {
    auto* ghost = static_cast<CDragSym*>(m_dragGhost);
    m_dragTarget->SetAnchorFrom(ghost->rect.left, ghost->rect.top, m_clientWidth, m_clientHeight);
    m_dragTarget->MoveTo(ghost->rect.left, ghost->rect.top, m_clientWidth, m_clientHeight);
    m_dragTarget->SetVisible(true);
    ghost->SetVisible(false);
    m_dragGhost = nullptr;
    handled = true;
  }
  (void)point;
  (void)dx;
  (void)dy;
  // This comes last because the steps above still need m_dragTarget.
  SetDragTarget(nullptr);
  Refresh(kRedraw);
  return handled;
}

void CMapView::OnLButtonUp(uint32_t flags, plat::POINT point) {
  const int dx = point.x - m_downPoint.x, dy = point.y - m_downPoint.y;
  // A lift without a press seen has no valid start point and never counts as a move.
  const bool moved = m_pressSeen && std::abs(dx) + std::abs(dy) > DragLimit();
  bool post = !m_screenLocked;
  if (m_screenLocked) {
    if (m_hWnd) plat::PostMessage(m_hWnd, kMsgTap, flags, Pack(point));
  } else if (m_taskEditing) {
    post = false;
    TaskTouchUp(point, moved);
  } else if (m_swipe) {
    post = false;
    if (HoldsCapture()) plat::ReleaseCapture();
    const bool level = std::abs(dy) <= ScaleY(kSwipeHeight);
    // At a width of 480, a press at 320 or beyond that lifts at 160 or less turns to the next
    // page.
    const bool fromRight = m_downPoint.x >= 2 * m_clientWidth / 3, toLeft = point.x <= m_clientWidth / 3;
    const bool fromLeft = m_downPoint.x <= m_clientWidth / 3, toRight = point.x >= 2 * m_clientWidth / 3;
    int32_t command = 0;
    if (level && fromRight && toLeft) command = kNextPage;
    else if (level && fromLeft && toRight) command = kPreviousPage;
    if (command) {
      if (CWnd* frame = GetParent()) frame->PostMessage(plat::WM_COMMAND, static_cast<plat::WPARAM>(command), 0);
    } else if (m_hWnd) {
      // No swipe after all: the press counts where it began.
      m_swipe = false;
      m_buttonDown = false;
      // The replay runs the whole press and lift again inside these calls, which also resets the
      // stroke's flags, hence the return.
      plat::SendMessage(m_hWnd, plat::WM_LBUTTONDOWN, flags | kReplayedPress, Pack(m_downPoint));
      plat::SendMessage(m_hWnd, plat::WM_LBUTTONUP, flags | kReplayedPress, Pack(point));
      return;
    }
  } else if (m_addWaypointByTap) {
    post = false;
    m_projection.ScreenToWorld(point.x, point.y, &m_upLon, &m_upLat);
    // A tap on the prompt itself adds the point where the aircraft is.
    CMapPage* page = nullptr;
    if (g_settings && g_settings->GetCurrentOrFirstPage(page) && page && NoticeBoxAt(*page, point)) {
      m_upLon = m_currentFix.longitude;
      m_upLat = m_currentFix.latitude;
    }
    if (CWnd* frame = GetParent()) frame->PostMessage(plat::WM_COMMAND, kAddWaypoint, 0);
  } else {
    CMapPage* page = nullptr;
    if (!g_settings || !g_settings->GetCurrentPage(page) || !page) {
      m_scrollAnchor = m_scrollOffset;
      m_upLon = m_upLat = kUnset;
      post = !moved;
    } else if (page->mapOrientation == kPanMode) {
      m_upLon = m_upLat = kUnset;
      if (HoldsCapture()) plat::ReleaseCapture();
      // A lift in pan mode is a tap only if the map was not panned.
      post = !m_panning;
    } else {
      m_projection.ScreenToWorld(point.x, point.y, &m_upLon, &m_upLat);
      if (m_dragTarget) {
        post = !EndItemDrag(*page, point, dx, dy);
      } else if (moved) {
        // A direction gesture: the go-to list sorted towards the stroke's bearing on the map.
        const double bearing = std::trunc(std::atan2(dx, -dy) * 1000000.0) +
                               std::trunc(m_projection.GetRotation() * 1000000.0);
        // A stroke to the right on an unrotated map gives 1570796, in millionths of a radian.
        // Straight up gives 0 and is sent as 1.
        const int32_t parameter = bearing == 0 ? 1 : static_cast<int32_t>(bearing);
        PostCommand(kGoToByDirection, parameter);
        post = false;
      }
    }
  }
  if (post && m_hWnd) plat::PostMessage(m_hWnd, kMsgTap, flags, Pack(point));
  // A posted tap still needs to know it was a long press; the tap clears it.
  if (!post && !m_screenLocked) m_longPress = false;
  // The waypoint prompt is good for one stroke; any lift that gets here ends it.
  m_panning = m_swipe = m_addWaypointByTap = false;
  m_buttonDown = m_pressSeen = false;
}
