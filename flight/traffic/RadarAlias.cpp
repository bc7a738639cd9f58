/*
 * Keeps the traffic aliases in one array of reference-counted, lockable items and fills it from
 * two lists. StartBackgroundLoad runs Load on a job thread: network entries are appended and
 * sorted, then the user's are merged over them and the whole is sorted again. Find depends on that
 * order, so code that appends must sort afterwards. An item's source letter decides whether
 * SaveXml writes it: 'U' goes to the file, the rest stay out. The loader has to be stopped before
 * the list is emptied, saved or destroyed.
 */
#include "flight/traffic/RadarAlias.h"

#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "core/io/FileSystem.h"
#include "core/objects/ItfArray.h"
#include "core/thread/JobThread.h"
#include "core/thread/LogFile.h"
#include "flight/traffic/RadarAliasFiles.h"
#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/RpIds.h"
#include "platform/os/fs/fs.h"

namespace {
constexpr int kLoaderPriority = 4;

CRadarAliasItem* Item(CItfBase* p) { return static_cast<CRadarAliasItem*>(p); }

// Id type and id, ordered as the sorted part is (ids without regard to case).
struct SMergeKey {
  wchar_t letter;
  std::wstring id;
  bool operator<(const SMergeKey& o) const { return rp::CompareIdKeys(letter, id, o.letter, o.id) < 0; }
};

// Equal keys are ordered by name, so of several network entries with one id Find returns the one
// whose name sorts first.
int CompareItems(const void* a, const void* b) {
  const CRadarAliasItem& x = *Item(*static_cast<CItfBase* const*>(a));
  const CRadarAliasItem& y = *Item(*static_cast<CItfBase* const*>(b));
  const int byKey = CompareAliasItems(x, y.id, y.idType);
  return byKey != 0 ? byKey : rp::CompareNoCase(x.texts[CRadarAliasItem::kName], y.texts[CRadarAliasItem::kName]);
}

// Load polls m_stop through its address, and the job refers to the database without owning it, so
// StopLoading has to finish before either goes away.
class CLoadJob : public CThreadJob {
 public:
  CLoadJob(CRadarAlias& owner, std::wstring folder) : m_owner(owner), m_folder(std::move(folder)) {}
  void Run() override {
    std::wstring error;
    m_owner.Load(m_folder, error, &m_stop);
  }
  void RequestStop() { m_stop = true; }

 private:
  CRadarAlias& m_owner;
  std::wstring m_folder;
  std::atomic<bool> m_stop{false};
};

void LogUnreadable(const std::wstring& path) {
  LogWrite(L"traffic aliases: " + path + L" cannot be read past its first fault; the rest is left out");
}

std::wstring FindOldUserList(const std::wstring& folder) {
  for (const std::wstring& path : {folder + L"\\radar.txt", std::wstring(L"\\My Documents\\mVentora\\radar.txt")})
    if (FileExists(path)) return path;
  return L"";
}
}  // namespace

CRadarAlias::CRadarAlias() { Unlock(ITF_LOCK_EXCLUSIVE); }

CRadarAlias::~CRadarAlias() {
  StopLoading();
  RemoveAll();
}

void CRadarAlias::StopLoading() {
  if (!m_loader) return;
  static_cast<CLoadJob*>(m_loader->GetJob())->RequestStop();
  StopAndFreeJobThread(m_loader);
}

void CRadarAlias::StartBackgroundLoad(const std::wstring& folder) {
  // A loader still running would go on adding its entries to the emptied list.
  StopLoading();
  m_loaded = false;
  RemoveAll();
  m_loader = std::make_unique<CJobThread>(L"RadarBackgroundLoad", new CLoadJob(*this, folder), true);
  m_loader->SetPriority(kLoaderPriority);
}

bool CRadarAlias::WaitLoaded(uint32_t timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (m_loader && !m_loader->GetJob()->IsDone() && std::chrono::steady_clock::now() < end)
    std::this_thread::yield();
  return IsLoaded();
}

void CRadarAlias::Replace(CRadarAliasItem* found, const CRadarAliasItem& entry) {
  // The shared lock is given up first because it would stand in the way of the exclusive one; the
  // reference keeps the item alive in between.
  found->Unlock(ITF_LOCK_SHARED);
  if (ItfLockReferenced(found, ITF_LOCK_EXCLUSIVE, 1000)) {
    found->CopyFrom(entry);
    found->Unlock(ITF_LOCK_EXCLUSIVE);
    found->Release();
  }
  Touch();
}

void CRadarAlias::Append(CRadarAliasItem* item) {
  // The container takes its own reference (or none when it cannot grow).
  Add(item);
  item->Unlock(ITF_LOCK_EXCLUSIVE);
  // This gives up the creator's reference, so a caller that goes on using the pointer needs its
  // own, as the merge index has.
  item->Release();
}

bool CRadarAlias::Load(const std::wstring& folder, std::wstring& error, const std::atomic<bool>* stop) {
  m_loaded = false;
  m_userListUnreadable = false;
  // New items are born locked: each is filled, then appended and unlocked.
  auto append = [this](const CRadarAliasItem& entry) {
    auto* item = new CRadarAliasItem();
    if (!item) return;
    item->CopyFrom(entry);
    Append(item);
  };
  const std::wstring network = radar_files::FindNetworkDatabase(folder);
  if (!network.empty() && !radar_files::ReadNetworkDatabase(network, append, stop)) error = network;
  // The merge below searches this part by halving, so it has to be in order before the first user
  // entry comes.
  Sort();
  if (stop && stop->load()) return false;
  // A file that cannot be read (a scrambled network list among them) is left out; the log says which.
  if (!error.empty()) LogUnreadable(error);
  // Entries new to the sorted part are indexed as they come: a lookup costs
  // log n, never a walk over everything added before.
  const int32_t sorted = GetCount();
  std::map<SMergeKey, CRadarAliasItem*> added;
  auto merge = [&](const CRadarAliasItem& entry) {
    // A user entry overwrites the network entry with its key, source letter included: an 'F' item
    // for G and 3A1B2C becomes a 'U' item and is then saved with the user's. If the user's list
    // repeats an id, the last entry wins.
    if (CRadarAliasItem* found = Find(entry.id, entry.idType, sorted)) {
      Replace(found, entry);
      return;
    }
    const SMergeKey key{rp::NormalizeAliasIdType(entry.idType), entry.id};
    if (auto it = added.find(key); it != added.end()) {
      // Replace releases one reference. Find hands its result over with one, but here it has to be
      // taken, or the index would lose its own.
      it->second->AddRef();
      if (auto* locked = Item(ItfLockReferenced(it->second, ITF_LOCK_SHARED, 1000))) Replace(locked, entry);
      return;
    }
    auto* item = new CRadarAliasItem();
    if (!item) return;
    item->CopyFrom(entry);
    item->AddRef();  // the index's own, given back below
    added.emplace(key, item);
    Append(item);
  };
  bool ok = true;
  const std::wstring userXml = folder + L"\\Radar.xml";
  std::wstring userFile;
  if (FileExists(userXml)) {
    userFile = userXml;
    ok = radar_files::ReadRadarXml(userXml, merge, stop);
  } else if (const std::wstring old = FindOldUserList(folder); !old.empty()) {
    userFile = old;
    ok = radar_files::ReadRadarTxt(old, merge, stop);
    if (ok) {
      // SaveXml returns at once on an unmodified list, so the flag must be set first. The old list
      // is deleted only after the new file is written.
      SetModified(true);
      if (SaveXml(userXml)) plat::DeleteFile(old);
    }
  }
  // Done before the stop check, so a load cut short gives these references back too.
  for (auto& [key, item] : added) item->Release();
  added.clear();
  if (stop && stop->load()) return false;  // a part of the list: never saved
  if (!ok) LogUnreadable(userFile);
  m_userListUnreadable = !ok && userFile == userXml;
  if (!ok && error.empty()) error = userFile;
  // The merged entries still stand behind the sorted part. The list must be in order before
  // m_loaded is set and the listener runs, since lookups may follow at once. The listener is
  // called even when a file was bad.
  Sort();
  SetModified(false);
  m_loaded = true;
  if (m_onLoaded) m_onLoaded(true);
  return ok && error.empty();
}

// A lower-bound search: on a match high moves to mid, so the first of several equals is found.
// With five entries and matches at 2 and 3, mid 2 sets high to 2, mid 0 or 1 compares less, and
// low ends at 2.
CRadarAliasItem* CRadarAlias::Find(std::wstring_view id, wchar_t letter, int32_t count) {
  if (id.empty()) return nullptr;
  letter = rp::NormalizeAliasIdType(letter);
  LockArray();
  CItfBase** items = GetData();
  int32_t low = 0, high = count < 0 || count > GetCount() ? GetCount() : count;
  while (low < high) {
    const int32_t mid = (low + high) / 2;
    if (CompareAliasItems(*Item(items[mid]), id, letter) < 0) low = mid + 1;
    else high = mid;
  }
  const int32_t limit = count < 0 || count > GetCount() ? GetCount() : count;
  CRadarAliasItem* found = low < limit && CompareAliasItems(*Item(items[low]), id, letter) == 0 ? Item(items[low]) : nullptr;
  // Referenced under the array lock, so the item outlives a removal while its own lock is awaited
  // with the array free again.
  if (found) found->AddRef();
  UnlockArray();
  return found ? Item(ItfLockReferenced(found, ITF_LOCK_SHARED, 1000)) : nullptr;
}

void CRadarAlias::Remove(std::wstring_view id, wchar_t letter) {
  // Walking down keeps the indices still to be visited unchanged when an entry is removed.
  for (int32_t i = GetCount(); i-- > 0;) {
    LockArray();
    CRadarAliasItem* item = i < GetCount() ? Item(GetData()[i]) : nullptr;
    const bool match = item && item->idType == letter && rp::SameId(item->id, id);
    UnlockArray();
    if (match) {
      RemoveAt(i);
      SetModified(true);
    }
  }
}

void CRadarAlias::SetUserAlias(const CRadarAliasItem& alias) {
  CRadarAliasItem entry;
  entry.CopyFrom(alias);
  entry.source = L'U';
  entry.idType = rp::NormalizeAliasIdType(entry.idType);
  // A replaced entry keeps its key and therefore its place; only a new one calls for a sort.
  if (CRadarAliasItem* found = Find(entry.id, entry.idType)) {
    Replace(found, entry);
  } else {
    auto* item = new CRadarAliasItem();
    if (!item) return;
    item->CopyFrom(entry);
    Append(item);
    Sort();
  }
  SetModified(true);
}

void CRadarAlias::Sort() { CItfContainer::Sort(CompareItems); }

int32_t CRadarAlias::ForEachItem(const std::function<void(const CRadarAliasItem&)>& fn) {
  LockArray();
  // Read under the same lock as the walk, so the counter belongs to exactly the entries fn was
  // given.
  const int32_t changes = GetChangeCount();
  CItfBase** items = GetData();
  for (int32_t i = 0; i < GetCount(); ++i) fn(*Item(items[i]));
  UnlockArray();
  return changes;
}

bool CRadarAlias::SaveXml(const std::wstring& path) {
  if (!IsModified()) return true;
  std::vector<CItfBase*> items;
  // With references of its own, the file is written without holding the array lock.
  CopyReferences(&items);
  std::vector<const CRadarAliasItem*> users;
  for (CItfBase* item : items)
    if (Item(item)->source == L'U') users.push_back(Item(item));
  const bool saved = radar_files::WriteRadarXml(path, users);
  for (CItfBase* item : items) item->Release();
  if (saved) SetModified(false);
  return saved;
}

bool CRadarAlias::Save(const std::wstring& folder) {
  StopLoading();
  if (!IsLoaded()) {
    // Saving a list cut short would drop the user's entries not read yet.
    LogWrite(L"traffic aliases: still loading at exit; \"Radar.xml\" is left as it is");
    SetModified(false);
    return false;
  }
  const std::wstring path = folder + L"\\Radar.xml";
  // The pilot's entries that could not be read are not written over.
  if (m_userListUnreadable && IsModified() && FileExists(path)) {
    const std::wstring aside = AsideName(path);
    if (plat::MoveFile(path, aside) != 0) {
      LogWrite(L"traffic aliases: \"Radar.xml\" left as it is: it cannot be kept aside");
      SetModified(false);
      return false;
    }
    LogWrite(L"traffic aliases: the unreadable \"Radar.xml\" is kept as " + aside);
    // Cleared so that a second save does not move the newly written file aside.
    m_userListUnreadable = false;
  }
  const bool saved = SaveXml(path);
  SetModified(false);
  return saved;
}
