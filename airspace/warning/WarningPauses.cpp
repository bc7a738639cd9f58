// The pilot's side of the warning state: pauses, acknowledgement, the name
// lists and enabling every warning again.
#include <algorithm>
#include <cwctype>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "airspace/warning/AirspaceWarnings.h"

using namespace airspace;

namespace {

constexpr uint32_t kWarningPausesItemTimeout = 1000;

// The moment a pause request ends at.
int64_t PauseEnd(int64_t value) {
  // Tested before the range below. A value from 1 up to just under kPauseToday is a length in
  // seconds, so 600 ends ten minutes from now; zero, negative and other values give 0, no pause.
  if (value == kPauseAlways) return kPausedForever;
  const int64_t now = ProgramSeconds();
  if (value == kPauseToday) return NextLocalMidnight(now, ProgramUtcOffsetDays());
  if (value > 0 && value < kPauseToday) return now + value;
  return 0;
}

// Both sides of the name comparison go through this conversion, so upper and lower case match.
std::wstring WarningPausesUpper(const std::wstring& text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

}  // namespace

// A value of 0 has two meanings. With clearAcknowledgement it lifts the pause and lets the item
// warn afresh; without it the pause stays as it is and the current warning is acknowledged. The
// caller must hold the item exclusively.
void SetItemWarningPause(CAirspaceItem& item, int64_t value, CAirspaceContainer* container,
                         bool clearAcknowledgement) {
  const int64_t pause = PauseEnd(value);
  // An unchanged pause does not mark the airspace file as modified.
  if ((value != 0 || clearAcknowledgement) && pause != item.warningPause) {
    item.warningPause = pause;
    item.changed = 1;
    if (container) container->SetFileModified(item.fileIndex, true);
  }
  if (clearAcknowledgement) {
    item.acknowledged = 0;
    item.silenced = 0;
  } else if (value == 0) {
    item.acknowledged = 1;
  }
}

void SetWarningPause(CAirspaceEnum& airspaces, int index, int64_t value, CAirspaceContainer* container,
                     bool clearAcknowledgement) {
  // Lets callers pass on the -1 of a failed name search unchecked.
  if (index < 0) return;
  CAirspaceItem* item = airspaces.GetAtItem(index, ITF_LOCK_EXCLUSIVE, kWarningPausesItemTimeout);
  if (!item) return;
  SetItemWarningPause(*item, value, container, clearAcknowledgement);
  ReleaseLockedItem(item, ITF_LOCK_EXCLUSIVE);
}

// Binary search, so the enumeration must be sorted by name in ascending order. Of several items
// with the same name it returns the one it hits first, not necessarily the lowest index.
int FindAirspaceByName(CAirspaceEnum& airspaces, const std::wstring& name) {
  if (name.empty()) return -1;
  const std::wstring key = WarningPausesUpper(name);
  int low = 0, high = airspaces.GetCount() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    CAirspaceItem* item = airspaces.GetAtItem(middle, ITF_LOCK_SHARED, kWarningPausesItemTimeout);
    // Without this name the search cannot tell which half to take, so it gives up as if nothing
    // was found.
    if (!item) return -1;
    const int c = WarningPausesUpper(item->name.Get()).compare(key);
    ReleaseLockedItem(item, ITF_LOCK_SHARED);
    if (c == 0) return middle;
    if (c < 0) low = middle + 1;
    else high = middle - 1;
  }
  return -1;
}

void ApplyWarningNameList(CAirspaceEnum& airspaces, const std::wstring& names, int64_t value,
                          CAirspaceContainer* container) {
  size_t from = 0;
  while (from < names.size()) {
    size_t end = names.find(L'\n', from);
    if (end == std::wstring::npos) end = names.size();
    std::wstring name = names.substr(from, end - from);
    // Lists with either line ending work: "A\r\nB" yields A and B.
    if (!name.empty() && name.back() == L'\r') name.pop_back();
    SetWarningPause(airspaces, FindAirspaceByName(airspaces, name), value, container, true);
    from = end + 1;
  }
}

void ApplyWarningNameLists(CAirspaceContainer& container, const std::wstring& enable, const std::wstring& offToday) {
  if (enable.empty() && offToday.empty()) return;
  CAirspaceEnum all(&container);
  // FindAirspaceByName relies on this order.
  all.Sort(kAirspaceSortName, true);
  ApplyWarningNameList(all, enable, 0, &container);
  // Applied second, so a name in both lists ends up off for today.
  ApplyWarningNameList(all, offToday, kPauseToday, &container);
}

void CAirspaceContainer::EnableAllWarnings(bool includePermanent, CAirspaceEnum* warningPass) {
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    auto* item = static_cast<CAirspaceItem*>(GetAt(i, ITF_LOCK_EXCLUSIVE, kWarningPausesItemTimeout));
    if (!item) continue;
    const int64_t pause = item->warningPause;
    // Negative values, items in warning state, are cleared as well, but the file is marked as
    // modified just for real pauses, those above 0. Permanent ones stay unless asked for.
    if (pause != 0 && (pause != kPausedForever || includePermanent)) {
      if (pause > 0) SetFileModified(item->fileIndex, true);
      item->warningPause = 0;
      item->changed = 1;
    }
    ReleaseLockedItem(item, ITF_LOCK_EXCLUSIVE);
  }
  if (warningPass) {
    // The pass state is shared with other threads, so its reset needs the array lock.
    warningPass->LockArray();
    warningPass->ResetWarningState();
    warningPass->UnlockArray();
  }
  ApplyWarningNameLists(*this, L"", L"");
}
