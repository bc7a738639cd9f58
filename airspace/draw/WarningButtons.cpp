/*
 * Turns a button press into a change of one airspace's warning state. Each action gets its item
 * from Take, with an exclusive lock to write or a shared one to read, and does nothing when Take
 * returns null.
 */
#include "airspace/draw/WarningButtons.h"

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "airspace/warning/WarningStep.h"
#include "core/objects/ItfArray.h"

namespace {
constexpr uint32_t kWarningButtonsItemTimeout = 1000;
}

CAirspaceItem* CAirspaceButtons::Take(int index, CItfBase* airspace, int lockType) {
  if (airspace) {
    // A given airspace that has left the database ends the search; the index is not tried instead.
    if (m_database.Find(airspace) < 0) return nullptr;
    // This reference belongs to the returned item; when the lock is not had in time, the lock call
    // drops it itself.
    ItfSafeAddRef(airspace);
    return static_cast<CAirspaceItem*>(ItfLockReferenced(airspace, lockType, kWarningButtonsItemTimeout));
  }
  CAirspaceEnum* airspaces = (index >= 0 && m_pass) ? m_pass->TakeAirspaceEnum() : nullptr;
  CAirspaceItem* item = airspaces ? airspaces->GetAtItem(index, lockType, kWarningButtonsItemTimeout) : nullptr;
  ItfSafeRelease(airspaces);
  return item;
}

bool CAirspaceButtons::IsSilenced(CItfBase* airspace) {
  // Index -1 rules out the enumeration, so a null airspace counts as not silenced.
  CAirspaceItem* item = Take(-1, airspace, ITF_LOCK_SHARED);
  if (!item) return false;
  const bool silenced = item->silenced != 0;
  ReleaseLockedItem(item, ITF_LOCK_SHARED);
  return silenced;
}

void CAirspaceButtons::Pause(int index, CItfBase* airspace, int64_t seconds) {
  CAirspaceItem* item = Take(index, airspace, ITF_LOCK_EXCLUSIVE);
  if (!item) return;
  SetItemWarningPause(*item, seconds, &m_database, false);
  ReleaseLockedItem(item, ITF_LOCK_EXCLUSIVE);
}

// For an alarm's airspace the first press mutes and returns true; the second finds it silenced,
// sets the pause to 0 and returns false.
bool CAirspaceButtons::MuteOrAcknowledge(int index, CItfBase* airspace) {
  CAirspaceItem* item = Take(index, airspace, ITF_LOCK_EXCLUSIVE);
  if (!item) return false;
  // Only the alarm's own airspace is muted; a warning without one is acknowledged.
  const bool mute = airspace && !item->silenced;
  if (mute) item->silenced = 1;
  else SetItemWarningPause(*item, 0, &m_database, false);
  ReleaseLockedItem(item, ITF_LOCK_EXCLUSIVE);
  return mute;
}

CItfBase* CAirspaceButtons::Find(int index, CItfBase* airspace) {
  CAirspaceItem* item = Take(index, airspace, ITF_LOCK_SHARED);
  // Only the lock is given back: the caller receives a reference and has to release it.
  if (item) item->Unlock(ITF_LOCK_SHARED);
  return item;
}
