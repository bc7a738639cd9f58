#pragma once
// The airspace warning pass: fix after fix it decides which airspaces the
// pilot is warned about, keeps each item's warning state (paused,
// acknowledged, silenced, warned), finds the nearest airspace outside and the
// one above or below, and posts the notices (kind 5) to the notification
// queue. The pass is incremental: each call works for a bounded time and the
// next call resumes where it stopped; results are published at the end of a
// pass under the enumeration's array lock.
//
// Times are whole seconds on the 64-bit clock of WarningClock.h. A fix
// without altitude warns on the horizontal test alone and says so once.
#include <array>
#include <climits>
#include <cstdint>
#include <string>

class CAirspaceContainer;
class CAirspaceEnum;
class CAirspaceItem;
class CGpsFix;
class CNotifyQueue;

namespace airspace {
inline constexpr int kWarningNoticeKind = 5;
// "Airspace warnings degraded": the fix has no altitude.
inline constexpr int kWarningsDegradedKind = 54;
inline constexpr int kWarningFlags = 32;
// The byte of "AsWarnings" for the types without a class of their own.
inline constexpr int kOtherTypesFlag = 14;
}  // namespace airspace

// Section "Warnings" of the settings and the active units' UTC offset.
struct CAirspaceWarningSettings {
  std::array<bool, airspace::kWarningFlags> flags{true, true, true, true, false, false, true, true, true,
                                                  true, false, true, true, true, true, true, true};
  int minutesOff = 5;
  int lookAheadSeconds = 30;
  double distance = 500.0;
  double altitude = 100.0;
  bool showWarnings = true;
  double utcOffsetDays = 0.0;
};

// What one call of the pass works with.
struct CWarningContext {
  CAirspaceWarningSettings settings;
  CNotifyQueue* queue = nullptr;
  uint32_t budgetMs = 109;
  int maxItems = INT_MAX;  // items per call, for tests and measurements
};

// Called on the pass's thread when a pass changed an item's warnings-off or
// inactive flag: the map's airspace layer is to be drawn again. Start-up registers it.
void SetWarningRedrawNotifier(void (*notify)());

// The program's settings and notification queue.
CWarningContext ProgramWarningContext();

// 1 when a pass completed in this call (results published), 0 when it stopped and resumes at the next call.
int EvaluateWarnings(CAirspaceEnum& airspaces, const CGpsFix& fix, const CWarningContext& context);
int EvaluateWarnings(CAirspaceEnum& airspaces, const CGpsFix& fix);

// The class and type flags, and with checkAltitude the pass's altitude bands.
bool IsWarningEnabled(const CAirspaceEnum& airspaces, const CAirspaceItem& item, bool checkAltitude,
                      const CAirspaceWarningSettings& settings);
// Whether a message of this priority for the item at index may replace the queue's first message.
bool CanPostAirspaceWarning(const CAirspaceEnum& airspaces, CNotifyQueue* queue, int priority, int index,
                            bool& playSound);
void FormatWarningText(std::wstring& title, std::wstring& body, CAirspaceItem& item, const CGpsFix& fix);

// value: 0 enable (with clearAcknowledgement) or acknowledge (without), 1 ..
// 2147483645 seconds, kPauseToday until the local midnight, kPauseAlways.
// With a container the item's file is marked modified when the pause changed.
void SetWarningPause(CAirspaceEnum& airspaces, int index, int64_t value, CAirspaceContainer* container,
                     bool clearAcknowledgement);
// The same on an item whose exclusive lock the caller holds.
void SetItemWarningPause(CAirspaceItem& item, int64_t value, CAirspaceContainer* container,
                         bool clearAcknowledgement);
// Binary search of an enumeration sorted by name ascending; -1 when absent or empty.
int FindAirspaceByName(CAirspaceEnum& airspaces, const std::wstring& name);
// One name per line; each found gets the pause (acknowledgement cleared).
void ApplyWarningNameList(CAirspaceEnum& airspaces, const std::wstring& names, int64_t value,
                          CAirspaceContainer* container);
void ApplyWarningNameLists(CAirspaceContainer& container, const std::wstring& enable, const std::wstring& offToday);
