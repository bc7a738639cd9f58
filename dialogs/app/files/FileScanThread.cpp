/*
 * Scans folders on a worker thread and fills the shared row list, posting a message to the list
 * window for each change. Step walks the tree with SearchFolder, Takes filters the files, and the
 * insert methods place each row by its key. In logbook mode a file gives one row per take-off and
 * landing pair, and SecondPass afterwards works out the flights whose summary was not final. The
 * rows are shared and touched under their lock, whereas the sorted keys serve the scan alone and
 * must match the rows it added. Messages are posted after the lock is released.
 */
#include "dialogs/app/files/FileScanThread.h"

#include <algorithm>
#include <cwctype>

#include "core/geo/UnitConverter.h"
#include "core/lists/StrList.h"
#include "core/text/DayNumber.h"
#include "dialogs/app/files/FileRowText.h"
#include "igc/DateTimeStamp.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "igc/IgcFileName.h"
#include "igc/IgcFlight.h"
#include "igc/postprocess/TakeoffLandingRecords.h"
#include "platform/os/system/recorder_serial.h"
#include "platform/ui/message/message_queue.h"

using namespace plat;

namespace {

constexpr const wchar_t* kTransferFolder = L"\\SDMMC\\Transfer";
constexpr int kMaxDepth = 64;  // a folder loop through links ends here

std::wstring FileScanThreadUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

bool FileScanThreadSameNoCase(const std::wstring& a, const std::wstring& b) { return FileScanThreadUpper(a) == FileScanThreadUpper(b); }

std::wstring Extension(const std::wstring& name) {
  // The dot stays in the result: "a.b.igc" gives ".igc".
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

// The flight's header and summary into a new flight entry template.
struct SSummary {
  CFlightInfo info;
  CFlightStats stats;
  bool read = false;
};

// The key, take-off and landing are left for the caller to set. A negative state marks the entry
// for SecondPass.
std::unique_ptr<CFlightListEntry> FlightEntry(const CFileListEntry& file, const CFlightInfo& info, int state,
                                              double upload) {
  auto entry = std::make_unique<CFlightListEntry>();
  entry->find = file.find;
  entry->found = true;
  entry->localTime = file.localTime;
  entry->pilot = info.pilot;
  entry->copilot = info.secondCrew;
  entry->gliderType = info.gliderType;
  entry->gliderId = info.gliderId;
  entry->competitionId = info.competitionId;
  entry->timeZone = info.timeZone;
  entry->state = state;
  entry->upload = upload;
  return entry;
}

// A file written in the last minutes may be the flight being logged: it is
// left alone, since replacing it would take it from under the logger.
bool MayRewrite(const plat::FindData& find, double localOffset) {
  // Five minutes as a fraction of a day. A write time in the future gives a negative age, so such
  // a file is left alone too.
  constexpr double kQuietDays = 5.0 / 1440.0;
  return NowLocal() - FileTimeToLocalDays(find.writeTime, localOffset) > kQuietDays;
}

}  // namespace

bool FileMatchesPattern(const std::wstring& pattern, const std::wstring& name) {
  if (name.empty() || name[0] == L'.') return false;
  if (pattern == L"*.*") return true;
  // Only a leading '*' works as a wildcard, and it stands for everything before the last dot:
  // "*.igc" equals "*" + ".igc" for "a.b.IGC". A lone "*" therefore matches just names without an
  // extension.
  if (!pattern.empty() && pattern[0] == L'*') return FileScanThreadSameNoCase(pattern, L"*" + Extension(name));
  return FileScanThreadSameNoCase(pattern, name);
}

// Needs an upper-case name and a three-character code, since both comparisons have fixed widths.
// The long form has ten characters before "-XQW-", as in "2024-05-03-XQW-QVM-01.IGC"; the short
// form has three before the "X".
bool IsOwnFlightName(const std::wstring& upperName, const std::wstring& serialCode) {
  for (const std::wstring& code : {std::wstring(L"QVM"), serialCode})
    if ((upperName.size() >= 7 && upperName.compare(3, 4, L"X" + code) == 0) ||
        (upperName.size() >= 19 && upperName.compare(10, 9, L"-XQW-" + code + L"-") == 0))
      return true;
  return false;
}

std::wstring OwnSerialCode() {
  uint32_t serial = 0;
  return plat::GetRecorderSerial(serial) ? FormatIgcSerial(serial) : std::wstring(L"QVM");
}

// The rows are held by reference and must outlive the thread.
CFileScanThread::CFileScanThread(SFileRows& rows, HWND list, SFileScanSetup setup)
    : CWorkerThread(L"File", 0, 3), m_rows(rows), m_list(list), m_setup(std::move(setup)) {}

// Stops here because the members the scan uses are destroyed before the base class destructor
// runs.
CFileScanThread::~CFileScanThread() { Stop(); }

void CFileScanThread::Post(WPARAM wParam, LPARAM lParam) {
  if (m_list) plat::PostMessage(m_list, WM_MV_FILE_ROW, wParam, lParam);
}

// Does the whole scan in one call, then clears the run flag so that it isn't repeated. The done
// message is posted even when the scan was stopped early.
void CFileScanThread::Step() {
  m_keys.clear();
  m_seen.clear();
  // Taken once, so all file times of a scan are shifted alike.
  m_localOffset = NowLocal() - NowUtc();
  {
    CCritSecLock lock(m_rows.lock);
    // Rows already present stay in front; the scan's own rows start at this index.
    m_base = m_rows.Count();
  }
  SearchFolder(m_setup.mode == kFileTransfer ? std::wstring(kTransferFolder) : m_setup.root, 0);
  if (m_setup.mode == kFileLogbook)
    while (IsRunning() && SecondPass()) {
    }
  Post(kFileSearchDone, 0);
  m_keys.clear();
  m_seen.clear();
  SetRun(false);
}

void CFileScanThread::SearchFolder(const std::wstring& folder, int depth) {
  std::wstring base = folder;
  if (base.empty() || base.back() != L'\\') base += L'\\';
  std::vector<FindData> found;
  if (FindFiles(base + L"*.*", found) < 0) return;
  std::vector<SFound> flights;
  for (const FindData& find : found) {
    if (!IsRunning()) return;
    if (find.name.empty() || find.name[0] == L'.') continue;
    if (find.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (m_setup.mode == kFileTransfer || depth >= kMaxDepth) continue;
      // Has no trailing slash, so an excluded folder must be given without one to match.
      const std::wstring path = base + find.name;
      const bool excluded = std::any_of(m_setup.excluded.begin(), m_setup.excluded.end(),
                                        [&](const std::wstring& e) { return FileScanThreadSameNoCase(e, path); });
      if (!excluded) SearchFolder(path, depth + 1);
      continue;
    }
    if (!Takes(base, find)) continue;
    if (m_setup.mode == kFileLogbook) flights.push_back(SFound{find.name, base + find.name, find});
    else InsertFile(base, find);
  }
  // Logbook files wait until the sub-folders have been searched, then are read from the highest
  // name down.
  std::sort(flights.begin(), flights.end(), [](const SFound& a, const SFound& b) { return a.name < b.name; });
  for (auto it = flights.rbegin(); it != flights.rend() && IsRunning(); ++it) InsertLogbookFile(*it);
}

bool CFileScanThread::Takes(const std::wstring& folder, const FindData& find) {
  const bool matches = std::any_of(m_setup.patterns.begin(), m_setup.patterns.end(),
                                   [&](const std::wstring& p) { return FileMatchesPattern(p, find.name); });
  if (!matches) return false;
  const std::wstring path = folder + find.name;
  {
    CCritSecLock lock(m_rows.lock);
    for (const std::wstring& initial : m_setup.initial)
      if (FileScanThreadSameNoCase(initial, path)) return false;
  }
  if (m_setup.mode == kFileLogbook) {
    const std::wstring upper = FileScanThreadUpper(find.name);
    if (m_setup.ownFlightsOnly && !IsOwnFlightName(upper, m_setup.serialCode)) return false;
    // A flight name counts once per scan, whatever its folder: a second copy elsewhere is dropped.
    // Inserting it is a side effect, so this must come after the pattern and own-flight tests, or
    // names they refuse would be recorded too.
    if (!m_seen.insert(upper).second) return false;
  }
  // The filter gets -1 for a size above 2147483647 bytes.
  const int64_t size = find.size > 0x7FFFFFFFull ? -1 : static_cast<int64_t>(find.size);
  return !m_setup.filter || m_setup.filter(path, size);
}

// Keeps the keys sorted and unique, which the binary search relies on. Returns the key's position,
// or -1 for a duplicate, whose row the callers then skip.
int CFileScanThread::AddKey(const std::wstring& key) {
  const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key);
  if (at != m_keys.end() && *at == key) return -1;
  // Worked out before the insert, which invalidates the iterator.
  const auto index = at - m_keys.begin();
  m_keys.insert(at, key);
  return static_cast<int>(index);
}

void CFileScanThread::InsertFile(const std::wstring& folder, const FindData& find) {
  // With the name first, rows sort by name and then by folder, and equal names in different
  // folders remain distinct.
  const std::wstring key = FileScanThreadUpper(find.name + folder);
  const int f = AddKey(key);
  if (f < 0) return;
  auto entry = std::make_unique<CFileListEntry>();
  entry->find = find;
  entry->found = true;
  entry->localTime = FileTimeToLocalDays(find.writeTime, m_localOffset);
  entry->key = key;
  const int count = static_cast<int>(m_keys.size());
  // Transfer rows run in descending key order, the others ascending. With m_base 2 and three keys
  // after the insert, position 0 goes to row 4, the end, and position 2 to row 2.
  const int row = m_setup.mode == kFileTransfer ? count + m_base - f - 1 : m_base + f;
  // Fetched before the move below; the row list owns the entry and the message only carries its
  // address.
  CFileListEntry* posted = entry.get();
  {
    CCritSecLock lock(m_rows.lock);
    // Paths and entries are matched by index, so both change under one lock.
    m_rows.paths.insert(m_rows.paths.begin() + row, folder + find.name);
    m_rows.entries.insert(m_rows.entries.begin() + row, std::move(entry));
  }
  Post(static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(posted));
}

void CFileScanThread::InsertLogbookFile(const SFound& file) {
  CFileListEntry fileEntry;
  fileEntry.find = file.find;
  fileEntry.localTime = FileTimeToLocalDays(file.find.writeTime, m_localOffset);
  auto summary = std::make_unique<SSummary>();
  summary->info.Unlock(ITF_LOCK_EXCLUSIVE);
  CUnitConverter units;
  CStrList& stamps = summary->stats.timeStamps;
  {
    // The inner block ends the flight object before the file may be rewritten below.
    CIgcFlight flight(&summary->info, nullptr);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    bool hasStats = false;
    summary->read = flight.ReadSummary(file.path, units, summary->stats, hasStats);
  }
  int version = summary->stats.version;
  if (!summary->read) {
    // A file whose summary can't be read gets no row.
    stamps.RemoveAll();
    if (MayRewrite(file.find, m_localOffset)) WriteTakeoffLandingRecords(file.path, stamps);
    return;
  }
  if (version < 1) {
    // Not final yet: at most the first pair is kept as a provisional row, and SecondPass replaces
    // its times and adds the further flights.
    version = -1;
    while (stamps.GetSize() > 2) stamps.RemoveAt(2);
  }
  const double upload = summary->stats.GetLastCloudUpload();
  // Stamps alternate between take-off and landing; four give pairs 0 and 1, and a last one without
  // a partner is ignored.
  for (int k = 0; k + 1 < stamps.GetSize(); k += 2) {
    auto entry = FlightEntry(fileEntry, summary->info, version, upload);
    entry->takeoff = ParseDateTimeStamp(stamps.GetAt(k));
    entry->landing = ParseDateTimeStamp(stamps.GetAt(k + 1));
    InsertFlight(std::move(entry), file.path, k / 2);
  }
}

void CFileScanThread::InsertFlight(std::unique_ptr<CFlightListEntry> entry, const std::wstring& path, int pair) {
  int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
  const double time = entry->RowTime();
  SplitDate(time, year, month, day);
  SplitTimeRounded(DayFraction(time), hours, minutes, seconds);
  wchar_t stamp[40];
  // Zero-padded fields make text order equal time order: pair 1 at 14:05:09 on 3 May 2024 gives
  // "2024050314050901". The pair number and the path keep flights with the same time apart.
  std::swprintf(stamp, 40, L"%04d%02d%02d%02d%02d%02d%02d", year, month, day, hours, minutes, seconds, pair);
  entry->key = FileScanThreadUpper(stamp + path);
  const int f = AddKey(entry->key);
  if (f < 0) return;
  // The order is reversed: the highest key, the latest time, lands on row m_base.
  const int row = static_cast<int>(m_keys.size()) + m_base - f - 1;
  CFileListEntry* posted = entry.get();
  {
    CCritSecLock lock(m_rows.lock);
    m_rows.paths.insert(m_rows.paths.begin() + row, path);
    m_rows.entries.insert(m_rows.entries.begin() + row, std::move(entry));
  }
  Post(static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(posted));
}

void CFileScanThread::RemoveRow(int row) {
  // Declared outside the lock so that the entry outlives it: its key is still needed, and it is
  // destroyed after the lock is released.
  std::unique_ptr<CFileListEntry> gone;
  {
    CCritSecLock lock(m_rows.lock);
    if (row < 0 || row >= m_rows.Count()) return;
    gone = std::move(m_rows.entries[static_cast<size_t>(row)]);
    m_rows.paths.erase(m_rows.paths.begin() + row);
    m_rows.entries.erase(m_rows.entries.begin() + row);
  }
  // The key must go with its row, because the number of keys enters the row calculation of later
  // inserts.
  if (gone) std::erase(m_keys, gone->key);
  // A zero lParam tells a removed row from an inserted one, which carries its entry.
  Post(static_cast<WPARAM>(row), 0);
}

// Handles one unfinished flight per call and returns false when none is left. The row is either
// removed or given state 1, so the loop in Step comes to an end.
bool CFileScanThread::SecondPass() {
  int row = -1;
  std::wstring path;
  std::unique_ptr<CFlightListEntry> copy;
  {
    CCritSecLock lock(m_rows.lock);
    for (int i = 0; i < m_rows.Count() && row < 0; ++i) {
      const auto* flight = dynamic_cast<const CFlightListEntry*>(m_rows.entries[static_cast<size_t>(i)].get());
      if (!flight || flight->state >= 0) continue;
      row = i;
      path = m_rows.paths[static_cast<size_t>(i)];
      // Copied under the lock so that the slow file work can run without it.
      copy = std::make_unique<CFlightListEntry>(*flight);
    }
  }
  if (row < 0) return false;
  CStrList stamps;
  bool read = false;
  {
    CFlightInfo info;
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    CIgcFlight flight(&info, nullptr);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
    int reserved = 0;
    read = flight.ReadTaskFromFile(path, reserved) == 1;
    if (read) flight.PostProcess(stamps);
  }
  // Without a complete pair there is no flight to show, so the provisional row goes.
  if (!read || stamps.GetSize() < 2) {
    RemoveRow(row);
    return true;
  }
  // The program's own file keeps what was found for the next listing.
  if (MayRewrite(copy->find, m_localOffset)) WriteTakeoffLandingRecords(path, stamps);
  {
    CCritSecLock lock(m_rows.lock);
    if (auto* flight = dynamic_cast<CFlightListEntry*>(m_rows.entries[static_cast<size_t>(row)].get())) {
      // The key is not rebuilt: it still has to match the one in m_keys, and the row keeps its
      // place.
      flight->takeoff = ParseDateTimeStamp(stamps.GetAt(0));
      flight->landing = ParseDateTimeStamp(stamps.GetAt(1));
      flight->state = 1;
    }
  }
  // The first pair went into the existing row; each further one starts from the copy and gets its
  // own key in InsertFlight.
  for (int k = 2; k + 1 < stamps.GetSize(); k += 2) {
    auto entry = std::make_unique<CFlightListEntry>(*copy);
    entry->takeoff = ParseDateTimeStamp(stamps.GetAt(k));
    entry->landing = ParseDateTimeStamp(stamps.GetAt(k + 1));
    entry->state = 1;
    InsertFlight(std::move(entry), path, k / 2);
  }
  Post(kFileTimesKnown, static_cast<LPARAM>(row));
  return true;
}
