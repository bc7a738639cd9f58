// What a tap on the map view means: the bottom strip's zones, the
// notification box and its buttons, the screen items' commands, the map
// objects under the stylus; and running the command it gives. The screen
// lock lets only a few commands through.
#include <algorithm>
#include <iterator>

#include "app/frame/FrameMessages.h"
#include "app/ui/commands/KeyTable.h"
#include "config/items/MapSym.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/stats/FltStat.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "core/objects/ItfEnum.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/view/AirspaceActions.h"
#include "mapscreen/view/AirspaceLayer.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/NoticeBox.h"
#include "mapscreen/view/OptimizedFlightLayer.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

namespace {

constexpr int32_t kZoomCommand = 30103;
constexpr int32_t kMenuZone = 30113;
// ResolveTap adds the strip column to this to find a row of the key table: columns 1 to 3 look up
// ids 30221 to 30223.
constexpr int32_t kFirstVirtualButton = 30220;
constexpr int32_t kCursorInfo = 30112;
constexpr int32_t kRotateFai = 30336;
constexpr int32_t kMapTapOrientation = 30102;
constexpr int32_t kTaskButton = 30116;
constexpr int32_t kStartAgain = 30097;
constexpr int32_t kMapTapUseNmeaPort = 30098;
constexpr int32_t kMapTapScreenLock = 30128;
constexpr int32_t kPilotEvent = 30346;
constexpr int kMapTapStartDecision = 12;
constexpr int kMapTapUnlockNotice = 22;
constexpr int kLockedNotice = 23;
constexpr uint32_t kLockNoticeMs = 3000;
// Wait for one waypoint or task point in FindObjectsAtTap; a point not obtained is skipped, so
// that a busy one does not hold up the UI thread for long.
constexpr uint32_t kMapTapItemWaitMs = 20;

struct ItemCommand {
  int32_t id;
  int32_t command;
};
constexpr ItemCommand kItemCommands[] = {{5, 30347},  {11, 30115}, {12, kMapTapOrientation}, {13, 30104},
                                         {14, 30105}, {15, kTaskButton}, {16, kZoomCommand}, {19, 30123}};

// Commands of items and map objects that still work on a locked screen.
constexpr int32_t kLockedCommands[] = {30116, 30301, 30302, 30321, 30322, 30334, 30346, 30347, 30352, 30353, 31005};

// Commands the view passes on to the frame as they are, never as a command entry.
constexpr int32_t kFrameCommands[] = {30301, 30302, 30321, 30322, 30345, 30347, 30352, 30353, 31005};

// What a tap on the box of a notice without buttons does, by kind.
struct NoticeTap {
  int kind;
  int32_t command;
  int32_t parameter;
  // True closes the notice along with running its command. Kind 42 is closed this way, while 22
  // stays in the queue after giving its command.
  bool removes;
};
constexpr NoticeTap kNoticeTaps[] = {{22, kMapTapScreenLock, 0, false}, {24, 30345, 0, false}, {32, 30100, 13, false},
                                     {33, kMapTapUseNmeaPort, 0, false}, {42, 30131, 0, true}};
constexpr int kStartTimeNotice = 41;

template <class Range>
bool Contains(const Range& range, int32_t value) {
  return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

// The box is ordered west, north, east, south, and its edges count as inside. It needs box[0] <=
// box[2] and box[3] <= box[1], or nothing matches.
bool InBox(const double box[4], double lon, double lat) {
  return lon >= box[0] && lon <= box[2] && lat <= box[1] && lat >= box[3];
}

}  // namespace

// The left part of the strip steps one status page back, the rest one forward. The split is at
// r.right / 2, so a right edge of 480 splits at x = 240.
void CMapView::UpdateStatusTap(plat::POINT point) {
  const plat::RECT& r = m_statBottomRect;
  if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) return;
  {
    // The inner braces end the write lock before the frame is drawn.
    auto lock = g_settings->WriteLock();
    g_settings->system.statPage += point.x < r.right / 2 ? -1 : 1;
  }
  RenderFrame();
  if (m_hWnd) Invalidate(false);
}

// Gives the command in the low 16 bits and its parameter from bit 16 up. 0 means the tap missed
// the box, or the box gave no command; ResolveTap then goes on to the screen items and the map.
int32_t CMapView::ResolveWarnSymTap(CMapPage& page, plat::POINT point) {
  CWarnSym* box = FindNoticeBox(&page);
  if (!box || !box->IsVisible(&page)) return 0;
  const int z = HitTestSym(point, page);
  // HitTestSym gives a place in the drawing order, which page.order turns into an item index. If
  // another item is hit, the box does not take the tap.
  if (z < 0 || page.items[page.order[z]] != box) return 0;
  CNotifyQueue* queue = GetNotifyQueue();
  int32_t command = 0;
  int32_t parameter = 0;
  if (box->GetFinishButton()) {
    command = box->HitFinishButton(point.x, point.y);
  } else if (box->GetAirspaceIndex() >= 0) {
    command = box->HitAirspaceButtons(point.x, point.y);
    // Negative stands for a tap beside the airspace buttons.
    if (command < 0) {
      // The notice itself: the cursor-info page on the warned airspace.
      IAirspaceActions* actions = GetAirspaceActions();
      CItfBase* warned = actions ? actions->Find(box->GetAirspaceIndex(), box->GetAirspace()) : nullptr;
      SelectTapAirspace(warned);
      // SelectTapAirspace has taken its own reference, so the one from Find is given back here.
      ItfSafeRelease(warned);
      command = kCursorInfo;
      // The same bit that FindObjectsAtTap sets for airspaces, so the page gets the parameter a
      // tap on an airspace would give.
      parameter = 2;
    }
  } else if (box->GetStartButtons()) {
    command = box->HitStartButtons(&page, point.x, point.y);
    // The notice goes whichever part of it was tapped, even when no button gave a command.
    if (queue) queue->RemoveKind(kMapTapStartDecision, false);
  } else if (box->kind == kStartTimeNotice) {
    GetFltStat().SetStartTime(m_currentFix.time);
    if (queue) queue->RemoveKind(kStartTimeNotice, false);
    return 0;
  } else {
    // A kind missing from kNoticeTaps leaves this null: the tap gives no command and just closes
    // the notice.
    const NoticeTap* tap = nullptr;
    for (const NoticeTap& t : kNoticeTaps)
      if (t.kind == box->kind) tap = &t;
    if (tap) {
      command = tap->command;
      parameter = tap->parameter;
    }
    // The tap closes the notice.
    if ((!tap || tap->removes) && queue) queue->RemoveKind(box->kind, false);
  }
  if (command <= 0) return 0;
  // The mask keeps the sign bit clear, so the callers' shift by 16 returns the parameter
  // unchanged. Command 30100 with parameter 13 packs to 882068, and unpacks to 30100 and 13.
  return command | (parameter << 16 & 0x7FFF0000);
}

void CMapView::DropTapAirspaces() {
  ItfSafeRelease(m_tapAirspaces);
  // Null marks the list as gone, so neither the next tap nor the destructor releases it again.
  m_tapAirspaces = nullptr;
}

// The page builds its list from the airspace's own box, not from a tap's;
// the airspace stays the cursor's until the next tap on the map.
void CMapView::SelectTapAirspace(CItfBase* airspace) {
  DropTapAirspaces();
  // The new reference is taken before the old one is released: both may be the same airspace,
  // which could otherwise be destroyed in between.
  if (airspace) airspace->AddRef();
  ItfSafeRelease(m_tapAirspace);
  m_tapAirspace = airspace;
}

// Returns a bit mask for the cursor-info page: 1 waypoint, 2 airspace, 4 assigned area in the
// task, 8 traffic; a waypoint and an airspace give 3. Bits 4 and 8 do not depend on where the tap
// lies. It also replaces the tap's airspace list, clears the cursor's airspace and sets the area
// point shown, so it is more than a query.
int32_t CMapView::FindObjectsAtTap() {
  if (m_tapLon == kUnset || !g_settings) return 0;
  CMapPage* page = nullptr;
  g_settings->GetCurrentOrFirstPage(page);
  int32_t mask = 0;
  if (page && page->showWp && m_backgroundBuffer >= 0) {
    if (IMapBackground* background = GetMapBackground()) {
      background->WithWaypoints(m_backgroundBuffer, [&](CWpEnumMid& points) {
        // One waypoint inside the box settles bit 1, so the loop stops there.
        for (int32_t i = 0; i < points.GetCount() && !(mask & 1); ++i) {
          CWpItem* point = points.GetItem(i, ITF_LOCK_SHARED, kMapTapItemWaitMs);
          if (!point) continue;
          if (InBox(m_tapRect, point->longitude, point->latitude)) mask |= 1;
          // Unlocked before the release, as the point may not outlive its last reference.
          point->Unlock(ITF_LOCK_SHARED);
          point->Release();
        }
      });
    }
  }
  if (CRadarEnum(&GetRadarContainer()).GetCount() > 0) mask |= 8;
  SelectTapAirspace(nullptr);
  if (TapAirspacesSource source = GetTapAirspacesSource(); page && page->showAirspace && source) {
    m_tapAirspaces = source(m_tapRect, m_tapLon, m_tapLat);
    if (m_tapAirspaces && m_tapAirspaces->GetCount() > 0) {
      mask |= 2;
    } else {
      // An empty list is dropped, so a list that is kept has at least one airspace.
      ItfSafeRelease(m_tapAirspaces);
      m_tapAirspaces = nullptr;
    }
  }
  CActiveTask& task = GetActiveTask();
  CTaskRunEnum points(&task);
  const int32_t count = points.GetCount();
  const int32_t first = std::max(task.GetOutputs().currentPoint, 0);
  int32_t selected = -1;
  for (int32_t n = 0; n < count; ++n) {
    // Starts at the current point and wraps round: with 5 points and first = 3 the order is 3, 4,
    // 0, 1, 2.
    const int32_t i = (first + n) % count;
    auto* point = static_cast<CTaskRunPoint*>(points.GetAt(i, ITF_LOCK_SHARED, kMapTapItemWaitMs));
    if (!point) continue;
    if (point->zone.assignedArea) {
      mask |= 4;
      // The first area from the current point on is the default, and an area containing the tap
      // replaces it. With areas at 4 and 0 visited in that order and the tap inside 0, 0 is
      // selected; with the tap in neither, 4 stays.
      if (selected < 0 || point->zone.IsInside(m_tapLon, m_tapLat)) selected = i;
    }
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
  }
  // Saved with the task's state by the Reader: changed under the navigator lock.
  auto navigator = task.LockNavigator();
  task.areaPointShown = selected;
  return mask;
}

// Asks in a fixed order: bottom strip, notice box, screen items, then the map. The first to give a
// command wins, and {0, 0} means none did. The strip and the notice box return before the lock
// filter at the end, so ExecuteTapCommand has to check the lock for them.
std::pair<int32_t, int32_t> CMapView::ResolveTap(plat::POINT point) {
  if (!g_settings) return {0, 0};
  // With tapHoldActivation on, the strip, items and map answer just a long press; the notice box
  // answers a short tap too.
  const bool interact = !g_settings->system.tapHoldActivation || m_longPress;
  CMapPage* first = nullptr;
  g_settings->GetCurrentOrFirstPage(first);
  if (first) {
    const bool bar = g_settings->system.showCommandBar;
    // Without the command bar the strip is the lowest tenth: a height of 800 starts it at y = 720.
    const int strip = bar ? m_clientHeight - g_settings->system.dragLimit : m_clientHeight * 9 / 10;
    if (interact && point.y >= strip && m_clientWidth > 0) {
      // Five columns: at width 480 each is 96 pixels, so x = 200 is column 2. Pixels left over by
      // the division can give column 5, hence the >= 4 below. The max avoids dividing by zero on a
      // view narrower than 5 pixels.
      const int column = point.x / std::max(m_clientWidth / 5, 1);
      if (column == 0) return {kZoomCommand, 0};
      if (column >= 4) return {kMenuZone, 0};
      if (!bar) {
        for (const KeyRow& row : CurrentKeyTable())
          if (row.id == kFirstVirtualButton + column && row.action > 0) return {row.action, 0};
      }
    }
    if (const int32_t packed = ResolveWarnSymTap(*first, point)) return {packed & 0xFFFF, packed >> 16};
  }
  int32_t command = 0, parameter = 0;
  CMapPage* page = nullptr;
  if (g_settings->GetCurrentPage(page) && page && interact) {
    const int z = HitTestSym(point, *page);
    if (z >= 0) {
      const CMapSym* item = page->items[page->order[z]];
      for (const ItemCommand& c : kItemCommands)
        if (c.id == item->id) command = c.command;
      // A long press where a tap runs the navbox's action opens its properties instead.
      if (!command && !m_panning && item->GetKind() == CMapSym::kNavBox && m_longPress &&
          !g_settings->system.tapHoldActivation)
        command = kNavBoxPropertiesCommand, parameter = page->order[z];
      else if (!command && !m_panning && item->GetKind() == CMapSym::kNavBox)
        command = std::max(static_cast<const CNavBox*>(item)->actionId, 0);
    }
    // Also reached from an item without a command, such as a navbox with no action. With the
    // thermal assistant open the map is not searched, so the tap stays unused and OnTap closes the
    // assistant.
    if (!command && !m_thermalAssistant) {
      // The area turns to its next side only where the page's "Rotate on click" asks for it.
      if (page->mapOrientation != kPanMode && page->showFai && page->clickFai && FaiAreaShownAt(m_tapLon, m_tapLat)) {
        command = kRotateFai;
      } else if (const int32_t mask = FindObjectsAtTap(); mask > 0) {
        command = kCursorInfo, parameter = mask;
      }
    }
  }
  // On a locked screen 30112 becomes {0, 0}, which makes OnTap post the lock notice, while 30116
  // passes.
  if (m_screenLocked && !Contains(kLockedCommands, command)) command = parameter = 0;
  return {command, parameter};
}

// Returns whether the tap was used up. False lets OnTap close the thermal assistant or, failing
// that, post the lock notice.
bool CMapView::ExecuteTapCommand(int32_t command, int32_t parameter) {
  CWnd* frame = GetParent();
  switch (command) {
    case 0:
    case 1: return false;
    case kMapTapOrientation:
      if (m_thermalAssistant || m_screenLocked) return false;
      PostCommand(command, parameter);
      return true;
    case CWarnSym::kPauseToday:
    case CWarnSym::kPauseMinutes:
    case CWarnSym::kPauseHour:
    case CWarnSym::kMute:
      // At once, on the warning the pilot sees: a later warning of another
      // airspace may fill the box before a posted command would run.
      RunViewCommand(command);
      return true;
    case 1326:
      if (m_hWnd) plat::PostMessage(m_hWnd, plat::WM_COMMAND, static_cast<plat::WPARAM>(command), 0);
      return true;
    case kStartAgain:
      if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(kMapTapStartDecision, false);
      GetActiveTask().RestartTask();
      return true;
    case kMapTapUseNmeaPort: RunViewCommand(command); return false;
    case kTaskButton:
      // When the task does not take the press, the frame gets the pilot event command instead.
      if (!GetActiveTask().PressTaskButton(m_currentFix.time) && frame)
        frame->PostMessage(plat::WM_COMMAND, kPilotEvent, 0);
      return true;
    case kMapTapScreenLock: ToggleScreenLock(); return true;
    default: break;
  }
  // Tested before the lock, so these reach the frame on a locked screen too.
  if (Contains(kFrameCommands, command)) {
    if (frame) frame->PostMessage(plat::WM_COMMAND, static_cast<plat::WPARAM>(command), 0);
    return true;
  }
  // The menu zone ends here on a locked screen; the false makes OnTap offer the unlock notice.
  if (m_screenLocked) return false;
  PostCommand(command, parameter);
  return true;
}

// Unlocking takes two taps: the menu zone swaps the locked notice for the unlock notice, and a tap
// on that one gives kMapTapScreenLock through kNoticeTaps. Other unused taps post the locked
// notice.
void CMapView::PostLockNotice(bool unlockZone) {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return;
  if (unlockZone) {
    queue->RemoveKind(kLockedNotice, false);
    queue->Post(new CNotifyMsg(kMapTapUnlockNotice, 100, kLockNoticeMs, TranslatedText(45960, L"Press"),
                               TranslatedText(45961, L"here to unlock"), 200, 150));
  } else {
    queue->Post(new CNotifyMsg(kLockedNotice, 0, kLockNoticeMs, TranslatedText(45962, L"Screen locked"),
                               TranslatedText(45963, L"Press MENU button to unlock"), 150, 120));
  }
  Refresh(1);
}

void CMapView::OnTap(uint32_t, plat::POINT point) {
  const auto [command, parameter] = ResolveTap(point);
  const bool used = ExecuteTapCommand(command, parameter);
  // The assistant comes before the lock: the tap that closes it posts no lock notice.
  if (!used && m_thermalAssistant) {
    m_thermalAssistant = false;
    if (m_hWnd) Invalidate(false);
  } else if (!used && m_screenLocked) {
    PostLockNotice(command == kMenuZone);
  }
  // Cleared last, because ResolveTap reads it; the next tap must not count as a long press.
  m_longPress = false;
}
