/*
 * Loads airspace files one at a time into a single item array and keeps that array in step with
 * the file list. LoadFile enters the path first, so that items can carry its list position as
 * their fileIndex, then lets a reader for the file's kind deliver items through AddItem. While the
 * reader runs, m_userRecords holds the user's changes for that one file, and they are dropped
 * afterwards. m_files and m_fileMarks are parallel lists, so an entry must be added to or removed
 * from both.
 */
#include "airspace/database/AirspaceContainer.h"

#include <cwctype>

#include "airspace/database/AirspaceReaders.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/user/UserAirspaces.h"
#include "core/io/FileSystem.h"

using namespace airspace;

int GetAirspaceFileKind(const std::wstring& path) {
  const size_t dot = path.find_last_of(L'.');
  const size_t slash = path.find_last_of(L"\\:");
  // A dot before the last separator belongs to a folder name: "\a.b\file" has no extension and
  // counts as kind 3.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return 3;
  std::wstring ext = path.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  if (ext == L".qvb") return 1;
  if (ext == L".lxa") return 2;
  return 3;
}

CAirspaceContainer::CAirspaceContainer() : m_files(true, kDupAccept, L'"', L',', true) { Unlock(ITF_LOCK_EXCLUSIVE); }

CAirspaceContainer::~CAirspaceContainer() {
  SetUserRecords(nullptr);
  RemoveAll();
}

const wchar_t* CAirspaceContainer::GetClassName() const { return L"CAirspaceContainer"; }

void CAirspaceContainer::Clear() {
  m_files.RemoveAll();
  m_fileMarks.clear();
  RemoveAll();
}

void CAirspaceContainer::SetModified(bool flag) {
  CItfContainer::SetModified(flag);
  if (!flag) std::fill(m_fileMarks.begin(), m_fileMarks.end(), 0);
}

void CAirspaceContainer::SetFileModified(int index, bool flag) {
  if (index < 0 || index >= static_cast<int>(m_fileMarks.size())) return;
  m_fileMarks[static_cast<size_t>(index)] = flag ? 1 : 0;
  // Clearing one mark leaves the container's own flag as it is, because other files may still be
  // marked.
  if (flag) SetModified(true);
}

bool CAirspaceContainer::IsFileModified(int index) const {
  return index >= 0 && index < static_cast<int>(m_fileMarks.size()) && m_fileMarks[static_cast<size_t>(index)];
}

int CAirspaceContainer::FindFile(const std::wstring& path) const { return m_files.FindNoCase(path); }

std::wstring DescribeIgnoredBytes(const std::wstring& path, size_t textEnd, size_t ignored) {
  return L"the airspace file " + path + L" ends its text with a NUL byte at byte " + std::to_wstring(textEnd) +
         L": the " + std::to_wstring(ignored) + L" bytes from there on were not read";
}

std::wstring DescribePointLimit(const std::wstring& path, int limit, int line) {
  return L"the airspace file " + path + L" gives more than " + std::to_wstring(limit) +
         L" outline points, all a file of its size may give: its airspaces from line " + std::to_wstring(line) +
         L" on were not loaded";
}

bool CAirspaceContainer::LoadFile(const std::wstring& path, int& error, bool append, bool loadAirspace,
                                  bool loadNotams) {
  // Preset for both early returns below: the missing file, and the path already listed, which
  // returns true with this code still set.
  error = kLoadOpenFailed;
  m_loadErrorLines.clear();
  SetLoadPointLimit(0, 0);
  SetLoadIgnoredBytes(0, 0);
  // Comes before the existence check, so without append even a missing file leaves the database
  // empty.
  if (!append) Clear();
  if (!FileExists(path)) return false;
  if (FindFile(path) >= 0) return true;
  const int index = m_files.Add(path);
  m_fileMarks.push_back(0);
  const std::wstring userFile = GetUserAirspaceFileName(path);
  if (FileExists(userFile)) {
    auto* records = new CItfContainer();
    records->Unlock(ITF_LOCK_EXCLUSIVE);
    ReadUserAirspaceFile(*records, userFile);
    // SetUserRecords takes its own reference, so the Release below gives up just the one from
    // creation. The records then live until SetUserRecords(nullptr) at the end of the load.
    SetUserRecords(records);
    records->Release();
  }
  error = kLoadInvalidFormat;
  const bool ok = GetAirspaceFileKind(path) == 3
                      ? ReadOpenAirFile(*this, path, error, index, loadAirspace, loadNotams)
                      : ReadBinaryAirspaceFile(*this, path, error, index, loadAirspace, loadNotams);
  SetFileModified(index, false);
  SetUserRecords(nullptr);
  return ok;
}

int CAirspaceContainer::AddItem(CAirspaceItem* item) {
  if (item->frequency != kNoValueInt && (item->frequency < kFrequencyMin || item->frequency > kFrequencyMax))
    item->frequency = kNoValueInt;
  // Must stand between the frequency check and ApplyTo: the values saved are then the file's own,
  // without an out-of-range frequency and without the user's changes.
  item->SaveSourceValues();
  if (m_userRecords) {
    if (CUserAirspaceRecord* record = FindUserAirspaceRecord(*m_userRecords, *item)) {
      record->ApplyTo(*item);
      record->Release();
    }
  }
  return Add(item);
}

void CAirspaceContainer::SetUserRecords(CItfContainer* records) {
  // Adding before releasing keeps the object alive when the records already held are passed in
  // again.
  if (records) records->AddRef();
  ItfSafeRelease(m_userRecords);
  m_userRecords = records;
}

void CAirspaceContainer::CountNotams() {
  // Works on a snapshot of references, each of which has to be released in the loop.
  std::vector<CItfBase*> items;
  CopyReferences(&items);
  int count = 0;
  for (CItfBase* base : items) {
    if (static_cast<CAirspaceItem*>(base)->type == kTypeNotam) ++count;
    base->Release();
  }
  m_notamCount = count;
}

void CAirspaceContainer::UnloadFile(int index) {
  if (index < 0 || index >= m_files.GetSize()) return;
  LockArray();
  // Runs backwards because a removal moves later items down; going up, the item after a removed
  // one would be skipped.
  for (int i = GetCount() - 1; i >= 0; --i) {
    auto* item = static_cast<CAirspaceItem*>(GetData()[i]);
    if (item && item->fileIndex == index) RemoveAt(i);
  }
  // Keeps fileIndex equal to the list position after the entry goes: with files 0, 1 and 2 loaded,
  // unloading 1 turns the items of file 2 into items of file 1.
  for (int i = GetCount() - 1; i >= 0; --i) {
    auto* item = static_cast<CAirspaceItem*>(GetData()[i]);
    if (item && item->fileIndex > index) --item->fileIndex;
  }
  UnlockArray();
  m_files.RemoveAt(index);
  m_fileMarks.erase(m_fileMarks.begin() + index);
}

void CAirspaceContainer::ClearMarks(uint8_t mask) {
  std::vector<CItfBase*> items;
  CopyReferences(&items);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    static_cast<CAirspaceItem*>(*it)->enumMarks &= static_cast<uint8_t>(~mask);
    (*it)->Release();
  }
}

CAirspaceContainer& GetAirspaceDatabase() {
  // Created on first use and never deleted, so no destructor runs at exit while other code may
  // still hold the reference.
  static CAirspaceContainer* database = [] { return new CAirspaceContainer(); }();
  return *database;
}
