/*
 * Builds the airspace notices and decides whether they are posted and with which sounds. For a
 * warning case it picks alarm or warning, asks whether the queue's first message may be replaced,
 * then formats the text from the item and the fix and posts it. Being inside and having no
 * altitude have notices of their own, each given once until its flag is cleared. The item's fields
 * carry the state from pass to pass: a negative warningPause holds the time at which it was first
 * warned about.
 */
#include "airspace/warning/WarningNotices.h"

#include <cmath>

#include "airspace/item/AirspaceItem.h"
#include "airspace/text/AirspaceText.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "core/locale/Localization.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/GpsFix.h"

using namespace airspace;

namespace {

constexpr uint32_t kDisplayMs = 10000;
constexpr uint16_t kSoundAlarm = 0;     // "asalarm.wav"
constexpr uint16_t kSoundWarning = 1;   // "aswarning.wav"
constexpr uint16_t kSoundAirspace = 49; // "airspace.wav"

// The first two "%s" of a translated format replaced, whatever else it holds.
std::wstring FillTwo(std::wstring format, const std::wstring& first, const std::wstring& second) {
  // The search goes on behind the inserted value, so a "%s" inside the first text is not taken for
  // the second placeholder. A translation with fewer placeholders just leaves values out.
  size_t from = 0;
  for (const std::wstring* value : {&first, &second}) {
    const size_t at = format.find(L"%s", from);
    if (at == std::wstring::npos) break;
    format.replace(at, 2, *value);
    from = at + value->size();
  }
  return format;
}

std::wstring FrequencyText(int32_t kilohertz) {
  if (kilohertz == kNoValueInt) return L"---";
  wchar_t text[32];
  std::swprintf(text, 32, L"%d.%03d", kilohertz / 1000, kilohertz % 1000);
  return text;
}

// The item's index travels as extra, which CanPostAirspaceWarning later reads back from the queue
// to tell whose message is on top.
CNotifyMsg* NewWarningMessage(int priority, CAirspaceItem& item, const CGpsFix& fix, int extra, bool attach) {
  std::wstring title, body;
  FormatWarningText(title, body, item, fix);
  return new CNotifyMsg(kWarningNoticeKind, priority, kDisplayMs, title, body, 100, 100, extra,
                        attach ? &item : nullptr);
}

void Post(CNotifyQueue* queue, CNotifyMsg* message, std::initializer_list<uint16_t> sounds) {
  if (!message) return;
  // Sounds are added before the message is handed to the queue, which may be showing it from then
  // on.
  for (uint16_t id : sounds) message->AddSound(id);
  queue->Post(message);
}

}  // namespace

void FormatWarningText(std::wstring& title, std::wstring& body, CAirspaceItem& item, const CGpsFix& fix) {
  // Bit 0 means horizontally inside; the distance is then given as 0 without a bearing, which
  // reads "Inside".
  const bool inside = item.horizontalFlags & 1;
  const std::wstring horizontal =
      inside ? FormatHorizontalDistance(0.0, airspace::kNoValue) : FormatHorizontalDistance(std::fabs(item.edgeDistance), item.boundaryBearing);
  std::wstring limit;
  const double vertical = item.GetVerticalDistance(FixHeights(fix), &limit);
  std::wstring format;
  Translate(format, 30010, L"H.dist.:%s, V.dist.:%s");
  body = FillTwo(format, horizontal, FormatVerticalDistance(vertical, true));
  title = item.GetDisplayName();
  if (!limit.empty()) title += L" (" + limit + L")";
  // A station without a known frequency still shows, as " ---, <station>".
  if (item.frequency != kNoValueInt || !item.stationName.empty()) {
    title += L" " + FrequencyText(item.frequency);
    if (!item.stationName.empty()) title += L", " + item.stationName.Get();
  }
}

bool CanPostAirspaceWarning(const CAirspaceEnum& airspaces, CNotifyQueue* queue, int priority, int index,
                            bool& playSound) {
  playSound = false;
  if (!queue) return false;
  int kind = -1, topPriority = 0, extra = 0;
  queue->GetTop(kind, topPriority, extra);
  // Refused only when the first message is an airspace warning for another item, its priority is
  // at least as high, and this item is not the nearest one outside. A message may thus always
  // replace one about its own item.
  if (kind == kWarningNoticeKind && extra != index && index != airspaces.warning.nearestOutsideIndex &&
      topPriority >= priority)
    return false;
  playSound = true;
  return true;
}

// Also re-arms the inside notice and drops a pause; at 0 the item counts as neither paused nor
// warned.
void ResetWarning(CAirspaceItem& item) {
  item.insideNoticeGiven = 0;
  item.acknowledged = 0;
  item.silenced = 0;
  item.warningPause = 0;
}

void NotifyWarning(CAirspaceEnum& airspaces, CAirspaceItem& item, const CWarningCase& c, const CGpsFix& fix,
                   const CWarningContext& context) {
  const CAirspaceWarningSettings& s = context.settings;
  // Taken before the last line changes warningPause, as it decides whether this is the first
  // warning.
  const bool wasWarned = item.warningPause < 0;
  if (s.showWarnings) {
    // One of the two tests is enough, and both distances are strict: with the default of 500 an
    // item at exactly 500 does not count yet.
    const bool entering =
        (c.horizontal < s.distance && item.horizontalFlags == 2) || (c.vertical < s.altitude && c.combinedFlags == 2);
    bool sound = false;
    if (entering) {
      if (!item.acknowledged && CanPostAirspaceWarning(airspaces, context.queue, notify::kAlarm, c.index, sound)) {
        CNotifyMsg* message = NewWarningMessage(notify::kAlarm, item, fix, c.index, true);
        // An alarm sounds at each post until the item is silenced, while the plain warning below
        // sounds only the first time.
        if (!item.silenced && sound) Post(context.queue, message, {kSoundAlarm, notify::kSoundRepeat});
        else Post(context.queue, message, {});
      }
    } else if (!item.acknowledged &&
               CanPostAirspaceWarning(airspaces, context.queue, notify::kWarning, c.index, sound)) {
      CNotifyMsg* message = NewWarningMessage(notify::kWarning, item, fix, c.index, false);
      if (!wasWarned && sound) Post(context.queue, message, {kSoundWarning, kSoundAirspace});
      else Post(context.queue, message, {});
    }
  }
  // Marks the item as warned even if no message was shown, for instance with warnings hidden or
  // the item acknowledged. At second 5000 it holds -5000; a later call leaves that first time
  // alone.
  if (!wasWarned) item.warningPause = -c.now;
}

void NotifyInside(CAirspaceItem& item, int index, int64_t now, const CGpsFix& fix, const CWarningContext& context) {
  if (item.insideNoticeGiven) return;
  // Set before the queue and the settings are looked at, so a notice that could not be shown is
  // not made up for later.
  item.insideNoticeGiven = 1;
  // Found inside without an earlier warning (a gap in the fixes, a take-off
  // inside): the pilot is told all the same.
  if (item.warningPause >= 0) item.warningPause = -now;
  // Post uses the queue unchecked, so null has to be caught here; in NotifyWarning
  // CanPostAirspaceWarning does that.
  if (!context.queue || !context.settings.showWarnings) return;
  Post(context.queue, NewWarningMessage(notify::kAlarm, item, fix, index, false), {kSoundWarning, kSoundAirspace});
}

void PostDegradedNotice(CAirspaceEnum::CWarningState& w, const CGpsFix& fix, const CWarningContext& context) {
  // A known altitude re-arms the notice, so losing it again is reported again.
  if (!w.altitudeUnknown) {
    w.degradedNoticeGiven = false;
    return;
  }
  // On the ground or with warnings hidden the flag stays clear, so the notice still comes once
  // flying with warnings shown.
  if (w.degradedNoticeGiven || !(fix.flags & fix::kFlying) || !context.settings.showWarnings) return;
  w.degradedNoticeGiven = true;
  if (!context.queue) return;
  std::wstring title, body;
  Translate(title, 0, L"Airspace warnings degraded");
  Translate(body, 0, L"No altitude: airspaces warn by their area only");
  Post(context.queue, new CNotifyMsg(kWarningsDegradedKind, notify::kWarning, kDisplayMs, title, body), {});
}
