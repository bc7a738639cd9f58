/*
 * Carries the user's airspace changes between the loaded items and their ".user" text files. On
 * saving, each modified airspace file gets a temporary container of records, one per item that
 * differs from its source values, which is turned into text and replaces the old user file. On
 * loading, the text becomes records again, and a lookup finds the one that matches an item. Lists
 * copied from a container hold a reference per element, so every loop here has to release what it
 * does not pass on.
 */
#include <cmath>
#include <string>
#include <vector>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/database/AirspaceFolders.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "airspace/user/UserAirspaces.h"
#include "core/lists/StrList.h"
#include "core/objects/ItfArray.h"
#include "core/objects/ItfContainer.h"
#include "core/text/Utf8.h"
#include "core/thread/LogFile.h"
#include "platform/os/fs/fs.h"
#include "platform/os/fs/mapped_file.h"

using namespace airspace;

// In the cloud folder the part from the last underscore to the last dot is cut, so files differing
// only there share one user file: "DE_12.txt" and "DE_13.txt" both give "DE.txt.user". An
// underscore in a folder name or at the very start of the file name does not count. Elsewhere
// ".user" is simply appended.
std::wstring GetUserAirspaceFileName(const std::wstring& path) {
  const std::wstring cloud = GetCloudAirspaceFolder();
  const size_t slash = path.find_last_of(L'\\');
  const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
  const size_t underscore = path.find_last_of(L'_');
  const size_t dot = path.find_last_of(L'.');
  if (path.compare(0, cloud.size(), cloud) == 0 && underscore != std::wstring::npos && underscore > nameStart &&
      dot != std::wstring::npos && dot > nameStart)
    return path.substr(0, underscore) + path.substr(dot) + L".user";
  return path + L".user";
}

void ReadUserAirspaces(CItfContainer& container, const char* bytes, size_t length) {
  CStrList reader;
  CConverterBase converter;
  if (!reader.OpenBuffer(bytes, length)) return;
  std::wstring line;
  int number = 0;
  while (reader.ReadLine(converter, line)) {
    ++number;
    if (line.empty() || line[0] == L'#') continue;
    auto* record = new CUserAirspaceRecord();
    // The first character is the blank that WriteUserAirspaces puts before each record. A refused
    // number is only logged; the record is added all the same.
    if (!record->FromText(line.substr(1)))
      LogWrite(L"Airspace: a value of line " + std::to_wstring(number) + L" of the user changes is out of range");
    // The record is filled before it is added; only then are its exclusive lock and this
    // function's own reference given up, after which it must not be touched here.
    container.Add(record);
    record->Unlock(ITF_LOCK_EXCLUSIVE);
    record->Release();
  }
  reader.CloseRead();
}

bool ReadUserAirspaceFile(CItfContainer& container, const std::wstring& path) {
  plat::MappedFile view;
  if (view.Open(path) != 0) return false;
  // The records are built straight from the mapped bytes, so the view has to stay open until this
  // call returns.
  ReadUserAirspaces(container, reinterpret_cast<const char*>(view.Data()), static_cast<size_t>(view.Size()));
  return true;
}

std::string WriteUserAirspaces(CItfContainer& container) {
  std::vector<CItfBase*> records;
  container.CopyReferences(&records);
  std::string out;
  CConverterBase converter;
  for (CItfBase* base : records) {
    // The leading blank is needed: the reader drops the first character of a line, which would
    // otherwise be the first letter of the name.
    const std::wstring line = L" " + static_cast<CUserAirspaceRecord*>(base)->ToText() + L"\r\n";
    out += converter.WideToUtf8(line);
    base->Release();
  }
  return out;
}

CUserAirspaceRecord* FindUserAirspaceRecord(CItfContainer& container, const CAirspaceItem& item) {
  std::vector<CItfBase*> records;
  container.CopyReferences(&records);
  CUserAirspaceRecord* found = nullptr;
  // The loop runs on after a hit because the remaining copied references still have to be
  // released.
  for (CItfBase* base : records) {
    auto* record = static_cast<CUserAirspaceRecord*>(base);
    if (!found && record->Matches(item)) {
      found = record;
      continue;  // keeps its reference for the caller
    }
    base->Release();
  }
  return found;
}

bool AddUserAirspaceRecord(CItfContainer& container, const CAirspaceItem& item) {
  const int32_t pause = PauseToStored(item.warningPause);
  const CAirspaceSource source = item.Source();
  const std::wstring stationName = item.stationName.Get();
  // The limits may differ by up to one metre and still count as unchanged: a source of 300 with an
  // item at 300.6 adds no record, one at 301.5 does. The other values must be equal, and any pause
  // that is stored as nonzero is a change by itself.
  const bool unchanged = pause == 0 && item.frequency == source.frequency && stationName == source.stationName &&
                         item.type == source.type && item.airspaceClass == source.airspaceClass &&
                         item.lowerRef == source.lowerRef && item.upperRef == source.upperRef &&
                         std::fabs(source.lower - item.lower) <= 1.0 && std::fabs(source.upper - item.upper) <= 1.0;
  if (unchanged) return false;
  auto* record = new CUserAirspaceRecord();
  // The name and the source values are the key that Matches compares on the next load; the fields
  // from type on are the user's values.
  record->name = item.name.Get();
  record->sourceType = source.type;
  record->sourceClass = source.airspaceClass;
  record->sourceLowerRef = source.lowerRef;
  record->sourceLower = source.lower;
  record->sourceUpperRef = source.upperRef;
  record->sourceUpper = source.upper;
  record->sourceFrequency = source.frequency;
  record->sourceStationName = source.stationName;
  record->type = item.type;
  record->airspaceClass = item.airspaceClass;
  record->lowerRef = item.lowerRef;
  record->lower = item.lower;
  record->upperRef = item.upperRef;
  record->upper = item.upper;
  record->frequency = item.frequency;
  record->stationName = stationName;
  record->warningPause = pause;
  container.Add(record);
  record->Unlock(ITF_LOCK_EXCLUSIVE);
  record->Release();
  return true;
}

namespace {
constexpr uint32_t kItemLockMs = 1000;

// The item is read under its shared lock: the "Target" thread's warning pass
// changes its pause while the exit saves. False when the lock was not had.
bool AddLockedRecord(CItfContainer& records, CAirspaceItem& item) {
  item.AddRef();
  if (!ItfLockReferenced(&item, ITF_LOCK_SHARED, kItemLockMs, "CAirspaceContainer")) return false;
  AddUserAirspaceRecord(records, item);
  item.Unlock(ITF_LOCK_SHARED);
  item.Release();
  return true;
}
}  // namespace

bool CAirspaceContainer::SaveUserChanges() {
  if (!IsModified()) return true;
  bool ok = true;
  std::vector<CItfBase*> items;
  CopyReferences(&items);
  for (int file = GetFileCount() - 1; file >= 0; --file) {
    if (!IsFileModified(file)) continue;
    CItfContainer records;
    // The container is unlocked right after its construction, as the new records are, before
    // anything is added to it.
    records.Unlock(ITF_LOCK_EXCLUSIVE);
    bool complete = true;
    for (CItfBase* base : items) {
      auto* item = static_cast<CAirspaceItem*>(base);
      // The call stands before the && so that it runs for every item of the file; one failure
      // keeps complete false.
      if (item->fileIndex == file) complete = AddLockedRecord(records, *item) && complete;
    }
    const std::wstring userFile = GetUserAirspaceFileName(GetFilePath(file));
    int result;
    if (!complete) {
      // Written without an item it would lose that item's change: the file keeps its mark.
      result = -1;
    } else if (records.GetCount() == 0) {
      // No records means every item is back at its source values. The old user file has to go, or
      // its changes would return at the next load; a file that was not there counts as deleted.
      result = plat::DeleteFile(userFile);
      if (result == plat::kFsNotFound) result = 0;
    } else {
      const std::string text = WriteUserAirspaces(records);
      result = plat::ReplaceFileContent(userFile, text.data(), text.size());
    }
    if (result == 0) {
      SetFileModified(file, false);
    } else {
      ok = false;
      LogWrite(L"Airspace: could not write " + userFile + L" (" + std::to_wstring(result) + L")");
    }
  }
  for (CItfBase* base : items) base->Release();
  // A file that could not be written keeps its mark, so the changes are not forgotten.
  if (ok) SetModified(false);
  return ok;
}
