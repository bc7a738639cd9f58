/*
 * Keeps one shared, non-owning wrapper per image list handle, and the ownership steps of
 * CImageList. FromHandle works under g_lock and drops wrappers of dead lists before it looks up or
 * adds one.
 */
#include "platform/ui/gfx/afx_image_list.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace plat {
namespace {

std::mutex g_lock;
std::map<HIMAGELIST, std::unique_ptr<CImageList>>& Wrappers() {
  static auto* wrappers = new std::map<HIMAGELIST, std::unique_ptr<CImageList>>;
  return *wrappers;
}

bool IsLive(HIMAGELIST list) {
  int cx = 0, cy = 0;
  return ImageList_GetIconSize(list, &cx, &cy) != FALSE;
}

}  // namespace

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (!IsLive(list)) return nullptr;
  std::lock_guard lock(g_lock);
  auto& wrappers = Wrappers();
  for (auto it = wrappers.begin(); it != wrappers.end();) {
    // Erasing runs the wrapper's destructor, which destroys no list because m_borrowed is set;
    // erase also returns the next valid iterator.
    it = IsLive(it->first) ? std::next(it) : wrappers.erase(it);
  }
  auto& slot = wrappers[list];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    slot->m_hImageList = list;
    slot->m_borrowed = true;
  }
  return slot.get();
}

BOOL CImageList::Attach(HIMAGELIST list) {
  // Unlike CGdiObject::Attach, a wrapper that already holds a list refuses a new one.
  if (m_hImageList || !list) return FALSE;
  m_hImageList = list;
  m_borrowed = false;
  return TRUE;
}

HIMAGELIST CImageList::Detach() { return std::exchange(m_hImageList, nullptr); }

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  HIMAGELIST list = Detach();
  return m_borrowed ? FALSE : ImageList_Destroy(list);
}

}  // namespace plat
