/*
 * Copies the notice the queue currently shows into the page's box, finds and places that box, and
 * turns presses of its airspace buttons into calls on the registered airspace actions. The index
 * and airspace stored while filling are what a later button press acts on, so the box has to be
 * filled before a command is run on it.
 */
#include "mapscreen/view/NoticeBox.h"

#include "config/mappage/MapPage.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "mapscreen/items/WarnSym.h"
#include "mapscreen/symbols/WindSym.h"
#include "mapscreen/view/AirspaceActions.h"

namespace {

constexpr int kNoticeBoxAirspaceWarning = 5;
constexpr int kNoticeBoxStartDecision = 12;
constexpr int kFinishDecision = 28;

}  // namespace

void FillNoticeBox(CNotifyQueue& queue, CWarnSym& box) {
  // The pointer from GetShownLocked is read up to the SetVisible call, so the lock spans all of
  // it.
  queue.Lock();
  const CNotifyMsg* shown = queue.GetShownLocked();
  if (shown) {
    box.SetTitle(shown->title, shown->titleSize);
    box.SetText(shown->body, shown->bodySize);
    box.SetNotification(shown->kind, shown->priority, shown->extra);
    box.SetColor(WarnBoxColour(shown->priority));
    const bool airspace = shown->kind == kNoticeBoxAirspaceWarning;
    // Any other kind passes -1 and null, which replaces the airspace an earlier warning left in
    // the box.
    box.SetAirspace(airspace ? shown->extra : -1, airspace ? shown->related : nullptr);
    box.SetFinishButton(shown->kind == kFinishDecision);
    box.SetStartButtons(shown->kind == kNoticeBoxStartDecision);
  }
  box.SetVisible(shown != nullptr);
  queue.Unlock();
}

void PlaceNoticeBox(const CMapPage& page, CWarnSym& box, int32_t viewHeight) {
  const CMapSym* wind = page.FindSym(CWindSym::kId);
  const bool shown = wind && wind->IsVisible(&page);
  // Without a visible wind text the empty rectangle is passed, so the box is placed afresh on each
  // call.
  box.StandClearOf(shown ? wind->ShownRect() : plat::RECT{0, 0, 0, 0}, viewHeight);
}

CWarnSym* FindNoticeBox(CMapPage* page) {
  return page ? dynamic_cast<CWarnSym*>(page->FindSym(CWarnSym::kId)) : nullptr;
}

bool RunAirspaceButton(int32_t command, CWarnSym& box, CNotifyQueue* queue, int32_t minutesOff) {
  if (command != CWarnSym::kPauseToday && command != CWarnSym::kPauseMinutes && command != CWarnSym::kPauseHour &&
      command != CWarnSym::kMute) {
    return false;
  }
  // Stays false for the three pauses, and also when no actions are registered, so the notice
  // leaves the queue in those cases too.
  bool muted = false;
  if (IAirspaceActions* actions = GetAirspaceActions()) {
    const int index = box.GetAirspaceIndex();
    CItfBase* airspace = box.GetAirspace();
    // Pauses are in seconds: 5 minutes become 300, widened to 64 bits before the multiplication.
    if (command == CWarnSym::kPauseToday) actions->Pause(index, airspace, IAirspaceActions::kToday);
    else if (command == CWarnSym::kPauseMinutes) actions->Pause(index, airspace, int64_t{minutesOff} * 60);
    else if (command == CWarnSym::kPauseHour) actions->Pause(index, airspace, 3600);
    else muted = actions->MuteOrAcknowledge(index, airspace);
  }
  // A muted warning stays on the screen; another airspace's warning stays queued.
  if (!muted && queue) queue->RemoveKindWithExtra(kNoticeBoxAirspaceWarning, box.GetAirspaceIndex(), true);
  return true;
}
