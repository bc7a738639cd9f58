/*
 * Builds the list of usable driver libraries by loading each candidate file and copying what its
 * Version answer gave. ScanAll collects into local vectors and moves them into the members under
 * m_lock once it ends, and readers take copies under the same lock. In the background the scan
 * runs as a CScanJob on m_job, while m_filesLooked, m_loaded and m_scanned tell WaitLoaded how far
 * it has come. Each library that loads is also entered in m_cache with its size, from which
 * ScanAll finally preloads one.
 */
#include "drivers/host/DeviceDllList.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/io/PathText.h"
#include "core/thread/JobThread.h"
#include "core/thread/LogFile.h"
#include "core/thread/TickCount.h"
#include "drivers/host/DeviceDll.h"
#include "drivers/host/DriverFileCheck.h"
#include "drivers/host/DriverMessageBox.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/fs.h"
#include "platform/os/system/library.h"
#include "platform/os/text/text.h"
#include "platform/os/thread/sync.h"

namespace {
const wchar_t* const kPatterns[] = {L"*.dll", L"*.so"};

class CScanJob : public CThreadJob {
 public:
  explicit CScanJob(CDeviceDllList& list) : m_list(list) {}
  void Run() override {
    // The job's stop flag is asked between files only, so a stop does not interrupt a library that
    // is being loaded.
    m_list.ScanAll([this] { return IsStopRequested(); });
  }

 private:
  CDeviceDllList& m_list;
};

// Scan appends file names straight to the folder, so the separator has to be there already.
std::wstring WithSeparator(std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}

// The files of a device folder matching the pattern, or of a host folder
// (a path beginning with '/') with the pattern's extension.
std::vector<plat::FindData> ListFolder(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<plat::FindData> found;
  if (folder.empty() || folder[0] != L'/') {
    plat::FindFiles(folder + pattern, found);
    return found;
  }
  // L"*.so" becomes ".so", the form path::extension() returns; the comparison is case-sensitive.
  const std::string extension = plat::WideToUtf8(pattern).substr(1);
  std::error_code error;
  // With the error code, a folder that is missing or cannot be opened gives an empty result
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(plat::WideToUtf8(folder), error)) {
    if (entry.path().extension() != extension || !entry.is_regular_file(error)) continue;
    plat::FindData file;
    file.name = plat::Utf8ToWide(entry.path().filename().string());
    file.size = entry.file_size(error);
    found.push_back(file);
  }
  // Directory iteration has no defined order; sorting by name keeps the list the same from run to
  // run.
  std::sort(found.begin(), found.end(), [](const plat::FindData& a, const plat::FindData& b) { return a.name < b.name; });
  return found;
}
}  // namespace

CDeviceDllList::CDeviceDllList() = default;

CDeviceDllList::~CDeviceDllList() {
  // The job goes first: CScanJob holds a reference to this list, and a running scan would refill
  // what RemoveAll empties.
  StopAndFreeJobThread(m_job);
  RemoveAll();
}

std::vector<SDeviceDllEntry> CDeviceDllList::Scan(const std::wstring& folder, const std::function<bool()>& stop,
                                                   bool& stopped, std::vector<std::wstring>& refused) {
  std::vector<SDeviceDllEntry> entries;
  CDeviceDll probe;
  stopped = false;
  for (const wchar_t* pattern : kPatterns) {
    for (const plat::FindData& file : ListFolder(folder, pattern)) {
      if (stop && stop()) {
        stopped = true;
        // Leaves this pattern's loop only; the next pattern asks stop again before its first file.
        break;
      }
      if (file.name.empty() || file.name[0] == L'.') continue;
      // Counted before the check and the load, so a waiter's time starts afresh with each file,
      // however that file turns out.
      m_filesLooked.fetch_add(1);
      m_scanned.notify_all();
      const std::wstring path = folder + file.name;
      std::wstring reason;
      // Has to come before Load: once a library is loaded, its initialisers have already run.
      if (!IsTrustedDriverFile(path, reason)) {
        refused.push_back(path + L": " + reason);
        LogWrite(L"Driver library " + path + L" refused: " + reason);
        continue;
      }
      // A file that fails to load is left out without a trace; refused names only those the check
      // turned down.
      if (!probe.Load(nullptr, path)) continue;
      entries.push_back({probe.GetDescription(), probe.GetInterfaces(), probe.GetParameters(), path,
                         probe.GetOperations()});
      m_cache.Add({path, file.size});
    }
  }
  probe.Unload();
  return entries;
}

void CDeviceDllList::ScanAll(const std::function<bool()>& stop) {
  const CDriverBoxesUnshown unshown;
  // Scan adds to the cache as it goes, so without this a second scan would enter each library
  // twice.
  m_cache.RemoveAll();
  bool stopped = false;
  std::vector<std::wstring> searched{WithSeparator(GetFolderPart(plat::GetProgramFile()))};
  std::vector<std::wstring> refused;
  std::vector<SDeviceDllEntry> entries = Scan(searched[0], stop, stopped, refused);
  // The device's own libraries come first; without any, those of the
  // program's build or installation.
  if (entries.empty())
    for (const std::string& host : plat::GetHostLibraryFolders()) {
      if (stopped) break;
      searched.push_back(plat::Utf8ToWide(host));
      for (SDeviceDllEntry& entry : Scan(searched.back(), stop, stopped, refused)) entries.push_back(std::move(entry));
    }
  // Preloading loads a whole library again, which would only delay the end of a stopped scan.
  if (!stopped) m_cache.Preload();
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries = std::move(entries);
    m_refused = std::move(refused);
    m_searched = std::move(searched);
  }
  // Set after the entries are in place, so whoever sees it true finds them. A stopped scan sets it
  // too, with the entries it had so far.
  m_loaded = true;
  m_scanned.notify_all();
}

void CDeviceDllList::StartBackgroundInit() {
  m_held = false;
  m_startTick = plat::GetTickCount();
  m_job = std::make_unique<CJobThread>(L"DevicesBackgroundInit", new CScanJob(*this), true);
}

void CDeviceDllList::SuperviseBackgroundInit() {
  if (m_loaded || !m_job || TicksSince(m_startTick) <= kBoostAfterMs) return;
  // Counting starts anew, so the next boost comes after another kBoostAfterMs and not on every
  // timer call.
  m_startTick = plat::GetTickCount();
  m_job->BoostPriority();
}

bool CDeviceDllList::WaitLoaded(uint32_t ms) {
  if (m_held) StartBackgroundInit();
  // Someone waits for the list now: the scan runs at normal priority.
  if (m_job && !m_loaded) m_job->BoostPriority();
  std::unique_lock<std::mutex> guard(m_lock);
  for (;;) {
    // Sampled anew for each wait, so each further file grants the full ms again. With ms 5000, ten
    // files of 4 seconds each are waited for to the end, while a single file that hangs ends the
    // wait with false after 5 seconds. The wait releases m_lock, which ScanAll needs to publish.
    const uint32_t looked = m_filesLooked.load();
    if (m_scanned.wait_for(guard, std::chrono::milliseconds(ms),
                           [this, looked] { return m_loaded.load() || m_filesLooked.load() != looked; }) &&
        !m_loaded.load())
      continue;
    return m_loaded.load();
  }
}

int CDeviceDllList::GetCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<int>(m_entries.size());
}

bool CDeviceDllList::GetAt(int index, SDeviceDllEntry& out) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return false;
  out = m_entries[static_cast<size_t>(index)];
  return true;
}

std::vector<SDeviceDllEntry> CDeviceDllList::GetEntries() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_entries;
}

void CDeviceDllList::SetAt(int index, const SDeviceDllEntry& entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  // An index the list does not have, as after a rescan that found fewer libraries, is ignored.
  if (index >= 0 && index < static_cast<int>(m_entries.size())) m_entries[static_cast<size_t>(index)] = entry;
}

void CDeviceDllList::RemoveAll() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
  }
  // Called after m_lock is released, so readers of the list do not wait while a library is
  // unloaded.
  m_cache.RemoveAll();
}

void CDeviceDllList::Shutdown() {
  m_held = false;
  StopAndFreeJobThread(m_job);
  // Switched off before the emptying: a library still handed out is then freed on its release, and
  // no other is preloaded in its place.
  m_cache.SetKeepPreloaded(false);
  RemoveAll();
}

std::vector<std::wstring> CDeviceDllList::GetRefused() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_refused;
}

std::vector<std::wstring> CDeviceDllList::GetSearchedFolders() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_searched;
}

std::wstring CDeviceDllList::DescribeNoneFound() const {
  std::wstring text = L"No driver library found in";
  const std::vector<std::wstring> folders = GetSearchedFolders();
  for (size_t i = 0; i < folders.size(); ++i) text += (i == 0 ? L" " : L", ") + folders[i];
  return text;
}

CDeviceDllList& GetDeviceDllList() {
  // Never destroyed: a scan its shutdown left running still fills it.
  static CDeviceDllList* const list = new CDeviceDllList;
  return *list;
}
