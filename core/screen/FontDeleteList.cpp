/*
 * Keeps font handles whose deletion failed and retries them on later purge passes. Parking and
 * purging work on two parallel vectors under one lock, where entry i of the ages counts the failed
 * passes of handle i.
 */
#include "core/screen/FontDeleteList.h"

#include <cstdint>
#include <vector>

#include "core/objects/SyncObj.h"
#include "core/thread/TickCount.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/os/thread/sync.h"

namespace {

constexpr uint32_t kPurgeInterval = 60000;
constexpr uint32_t kMaxAge = 60;

struct DeleteList {
  CCritSec lock;
  std::vector<plat::HFONT> handles;
  std::vector<uint32_t> ages;
  uint32_t lastPass = 0;  // purge thread only
};

// Lives to the very end of the process: descriptors may be released late.
DeleteList& List() {
  static auto* list = new DeleteList();
  return *list;
}

}  // namespace

void ParkFontHandle(plat::HFONT font) {
  if (!font) return;
  DeleteList& list = List();
  CCritSecLock lock(list.lock);
  list.handles.push_back(font);
  list.ages.push_back(0);
}

void PurgeFontDeleteList() {
  DeleteList& list = List();
  const uint32_t now = plat::GetTickCount();
  if (TickDiff(list.lastPass, now) < kPurgeInterval) return;
  list.lastPass = now;
  CCritSecLock lock(list.lock);
  for (size_t i = list.handles.size(); i-- > 0;) {
    // Deletion is tried before the age is looked at, so even a handle at age 61 gets one more
    // attempt before it is forgotten. Going backwards, an erase shifts only entries already
    // visited.
    if (plat::DeleteObject(list.handles[i]) || list.ages[i] > kMaxAge) {
      list.handles.erase(list.handles.begin() + static_cast<std::ptrdiff_t>(i));
      list.ages.erase(list.ages.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++list.ages[i];
    }
  }
}

size_t FontDeleteListSize() {
  DeleteList& list = List();
  CCritSecLock lock(list.lock);
  return list.handles.size();
}
