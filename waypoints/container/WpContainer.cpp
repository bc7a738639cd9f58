/*
 * Holds waypoints along with the list of files they were loaded from, and links a waypoint
 * container with a route container. The file list is read and changed under the array lock. The
 * text searches share FindFirst, which locks one item at a time. Either container may be destroyed
 * first: its destructor tells the other to drop the link.
 */
#include "waypoints/container/WpContainer.h"

#include <cwctype>

#include "core/geo/Geodesy.h"
#include "core/objects/ItfPresize.h"
#include "waypoints/point/WpItem.h"

// Compares character by character, so texts of different length are never equal, whatever their
// case mapping.
bool WpTextEqualNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
  return true;
}

CWpContainerBase::~CWpContainerBase() {
  // The routes outlive no waypoint container: they forget it first.
  if (m_routes) m_routes->ResetLink();
  RemoveAll();
}

// Empties the file list and the items under one lock. Indices from AddLoadedFile become invalid
// and start again at 0.
void CWpContainerBase::RemoveAll() {
  LockArray();
  m_files.clear();
  CItfContainer::RemoveAll();
  UnlockArray();
}

// Does not look for duplicates: a path added twice gets two entries, and FindLoadedFile returns
// the first. No method here removes a single entry, so an index holds until RemoveAll.
int32_t CWpContainerBase::AddLoadedFile(const std::wstring& path, uint32_t archiveOffset) {
  LockArray();
  m_files.push_back({path, archiveOffset});
  const auto index = int32_t(m_files.size() - 1);
  UnlockArray();
  return index;
}

int32_t CWpContainerBase::GetLoadedFileCount() {
  LockArray();
  const auto count = int32_t(m_files.size());
  UnlockArray();
  return count;
}

bool CWpContainerBase::GetLoadedFile(int32_t index, CWpLoadedFile& out) {
  LockArray();
  const bool found = index >= 0 && size_t(index) < m_files.size();
  // Copies the entry while locked, so the caller can use it afterwards without the lock. On a bad
  // index out is left as it was.
  if (found) out = m_files[size_t(index)];
  UnlockArray();
  return found;
}

int32_t CWpContainerBase::FindLoadedFile(const std::wstring& path) {
  LockArray();
  int32_t found = -1;
  for (size_t i = 0; i < m_files.size() && found < 0; ++i)
    if (WpTextEqualNoCase(m_files[i].path, path)) found = int32_t(i);
  UnlockArray();
  return found;
}

void CWpContainerBase::SetLoadedFileArchiveOffset(int32_t index, uint32_t archiveOffset) {
  LockArray();
  // An index out of range is ignored without notice.
  if (index >= 0 && size_t(index) < m_files.size()) m_files[size_t(index)].archiveOffset = archiveOffset;
  UnlockArray();
}

void CWpContainerBase::SetLoadedFilePath(int32_t index, const std::wstring& path) {
  LockArray();
  if (index >= 0 && size_t(index) < m_files.size()) m_files[size_t(index)].path = path;
  UnlockArray();
}

// Items are fetched one by one under their own lock; the array lock is never
// held across the search.
template <class Match>
CWpItem* CWpContainerBase::FindFirst(Match match) {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    auto* item = static_cast<CWpItem*>(GetAt(i, ITF_LOCK_SHARED, kWpItemTimeout));
    // An item that cannot be fetched is passed over and the search goes on.
    if (!item) continue;
    // The match is returned still referenced and with its shared lock, so whoever calls one of the
    // Find methods must unlock and release it.
    if (match(*item)) return item;
    item->Unlock(ITF_LOCK_SHARED);
    item->Release();
  }
  return nullptr;
}

CWpItem* CWpContainerBase::FindByName(std::wstring_view name) {
  return FindFirst([&](const CWpItem& wp) { return WpTextEqualNoCase(wp.GetName(), name); });
}

CWpItem* CWpContainerBase::FindByCode(std::wstring_view code) {
  return FindFirst([&](const CWpItem& wp) { return WpTextEqualNoCase(wp.GetCode(), code); });
}

CWpItem* CWpContainerBase::FindByUserData(std::wstring_view text) {
  return FindFirst([&](const CWpItem& wp) { return WpTextEqualNoCase(wp.GetUserData(), text); });
}

CWpItem* CWpContainerBase::FindByNameNear(std::wstring_view name, double longitude, double latitude,
                                          double maxDistance) {
  return FindFirst([&](const CWpItem& wp) {
    if (!WpTextEqualNoCase(wp.GetName(), name)) return false;
    double distance, bearing;
    DistanceBearing(distance, bearing, longitude, latitude, wp.longitude, wp.latitude);
    // The no-value mark must be ruled out before comparing. The limit itself is excluded, so a
    // maxDistance of 0 finds nothing.
    return distance != geo::kNoValue && distance < maxDistance;
  });
}

// Takes over one reference per item from the caller: the container has the item before that
// reference is released. Clearing the vector keeps the caller from using references it no longer
// owns.
void CWpContainerBase::AppendReferenced(std::vector<CItfBase*>& items) {
  LockArray();
  const CItfPresize presize(*this, int64_t(items.size()));
  for (CItfBase* item : items) {
    Add(item);
    item->Release();
  }
  items.clear();
  UnlockArray();
}

void CWpContainerBase::ClearMarks(uint8_t mask) {
  LockArray();
  const int32_t count = GetCount();
  // Works on the raw array, so the array lock has to last for the whole loop; the items themselves
  // are not locked.
  CItfBase** items = GetData();
  for (int32_t i = 0; i < count; ++i)
    if (items[i]) static_cast<CWpBase*>(items[i])->ClearMarks(mask);
  UnlockArray();
}

CRteContainerBase::CRteContainerBase(CWpContainerBase* waypoints) : m_waypoints(waypoints) {
  SetModified(false);
  // Sets the link in the other direction too; without a waypoint container the routes stand alone.
  if (waypoints) waypoints->SetRteContainer(this);
}

CRteContainerBase::~CRteContainerBase() {
  if (m_waypoints) m_waypoints->ResetLink();
  RemoveAll();
}

// Called when the waypoint container is destroyed. With the pointer cleared, the destructor above
// does not reach for a container that is gone.
void CRteContainerBase::ResetLink() {
  SetModified(false);
  m_waypoints = nullptr;
}
